// The field window: one block of fields over the village. It shows the block's four lots, tills
// the free ones with the hoe in hand, fills the group in, sets the crop plan, pauses the work and
// hires, replaces or releases the farmer. It keeps no game state: every page is drawn from a
// fresh group summary, and every action goes through the field rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/value.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {
class Button;
class Label;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class CurvedModalHeader;
class ResidentCards;
class VillageScene;

class FieldBook : public engine::ui::Control {
 public:
  static constexpr engine::ui::vec2 MARGIN{32, 28};     // the sheet is the window less this
  static constexpr engine::ui::vec2 MAX_SHEET{980, 600};
  static constexpr float STACK_BELOW = 820.0f;  // narrower sheets stack the two columns
  static constexpr double NEAR = 1.15;           // cells from the avatar to a listed lot

  FieldBook();

  int site = -1;                // the block shown: a land cell index
  std::vector<int> blocks;      // the blocks the player pages through
  engine::Value info;           // the group summary of `site`, fresh at every main page
  bool subpage = false;         // the worker list or a confirmation shows

  // Builds the window for the block of the site (site mod the cell count).
  void open(VillageScene& scene, const std::string& page, int at_site);
  // On a sub-page: back to the main page, true; on the main page: false.
  bool back();
  // The main page, with the message in the banner.
  void show_main(const std::string& message = {});
  void show_workers();
  // The window's plan change: asks first for several workers or a legacy group.
  void configure(const std::string& crop, std::int64_t worker, bool paused,
                 bool confirmed = false);
  void confirm(const std::string& title, const std::string& text, const std::string& label,
               std::function<void()> action);
  void fill_block(bool confirmed = false);
  void till_block();
  // Steps through `blocks` (wrapping round).
  void page_by(int step);

  // The parts of the window, for the scene and the tests.
  engine::ui::Control* sheet = nullptr;
  CurvedModalHeader* header = nullptr;
  engine::ui::Button* close_button = nullptr;  // "FieldClose"
  engine::ui::Label* banner = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;
  engine::ui::VBoxContainer* body = nullptr;
  ResidentCards* cards = nullptr;

 protected:
  void _process(double dt) override;
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  void fit();
  void clear_body();
  void list_blocks();
  void lot_tile(engine::ui::Control* grid, int lot);
  void plan_card(engine::ui::Control* column);
  void job_card(engine::ui::Control* column);
  void close_pressed();
  VillageScene* scene_ = nullptr;
  engine::ui::vec2 fitted_{0.0f};
};

}  // namespace vellmar
