// The battle report: the modal card that closes every raid, with the wave and its outcome, the
// copper and goods won or lost, the gate's durability, everyone counted with an injury label and,
// after a breach, the buildings ruined and what was carried off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/containers.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace engine::ui {
class Button;
}

namespace vellmar {

class Village;

class BattleReport : public engine::ui::Control, public game::PadContext {
 public:
  using vec2 = engine::ui::vec2;
  using Color = engine::Color;

  static constexpr Color BACKDROP = Color::rgba8(0x17292266);
  static constexpr int LAYER = 45;
  static constexpr vec2 SCREEN_MARGIN = {90, 90};
  static constexpr vec2 PAGE_MIN = {240, 180};
  static constexpr vec2 PAGE_MAX = {815, 430};
  // From this page width the people and the losses stand side by side.
  static constexpr float SIDE_BY_SIDE_WIDTH = 760;
  static constexpr float PAD_SCROLL = 48;
  static constexpr double CURTAIN_SECONDS = 0.45;
  static constexpr double CARD_FADE_SECONDS = 0.25;
  static constexpr vec2 PORTRAIT = {52, 57};
  // Injury -> label ink, in the order the people are grouped.
  static const std::vector<std::pair<std::string, Color>>& INJURY_INKS();

  // A resident's portrait for the day, sized PORTRAIT (the crowd renderer's resident preview);
  // a blank leaf frame is drawn when none is given.
  using PortraitFn = std::function<std::unique_ptr<engine::ui::Control>(
      const ResidentRecord& person, std::int64_t day)>;

  BattleReport();

  // Builds the whole card from the outcome; called once. `on_close` is the scene's closing of
  // the report (which erases the pending outcome and frees the report).
  void open(const Village& village, const engine::Value& outcome, std::function<void()> on_close,
            PortraitFn portrait = {});
  // Re-fits the page to a screen of that size and sets the sections side by side or stacked.
  void fit(vec2 screen);
  static vec2 page_size(vec2 screen);
  bool side_by_side() const { return side_by_side_; }

  // The people with a tile, in display order: (resident id, injury).
  static std::vector<std::pair<std::int64_t, std::string>> tiles(const Village& village,
                                                                 const engine::Value& outcome);
  // One item: its icon and "%s ×%d".
  static engine::ui::PanelContainer* item_card(engine::ui::Control* parent, std::string_view item,
                                               std::int64_t count);

  // The gamepad: every button is claimed while the report shows; up and down scroll, A or B
  // close.
  bool handle_pad_button(int button, bool pressed) override;
  bool pad_stick_navigation() override { return true; }

  // Closes through the scene, once.
  void request_close();
  bool closing() const { return closing_; }

  engine::ui::ScrollContainer* scroll() const { return scroll_; }
  engine::ui::PanelContainer* card() const { return card_; }
  engine::ui::Button* return_button() const { return return_; }
  // The entrance: the black curtain's and the card's opacity now.
  float curtain_alpha() const;
  float card_alpha() const;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
  void _process(double dt) override;

 private:
  void build_people(engine::ui::Control* parent, const Village& village,
                    const engine::Value& outcome);
  void build_losses(engine::ui::Control* parent, const engine::Value& outcome);

  std::function<void()> on_close_;
  PortraitFn portrait_;
  engine::ui::PanelContainer* card_ = nullptr;
  engine::ui::VBoxContainer* page_ = nullptr;
  engine::ui::ScrollContainer* scroll_ = nullptr;
  engine::ui::GridContainer* sections_ = nullptr;
  engine::ui::Button* return_ = nullptr;
  engine::ui::Control* curtain_ = nullptr;
  double elapsed_ = 0.0;
  bool side_by_side_ = true;
  bool closing_ = false;
};

}  // namespace vellmar
