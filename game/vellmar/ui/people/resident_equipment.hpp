// The equipment panel: a resident's worn gear and full-length figure beside the player's bag. In
// the fitting window it only shows; on the people book's gift page it gets a give action, and the
// player chooses a piece of the bag by pointer, keys or pad and gives it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/containers.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace engine::ui {
class Button;
class ScrollContainer;
}  // namespace engine::ui

namespace vellmar {

class Board;
class ItemDetailCard;
class ResidentPreview;
class Village;

class ResidentEquipment : public engine::ui::HBoxContainer {
 public:
  // The give action: the chosen piece's item and its id in the bag.
  using GiveAction = std::function<void(const std::string& item, int piece_id)>;
  static constexpr float CELL_MIN = 28, CELL_MAX = 52, CELL_STEP = 36;
  static constexpr float PREVIEW_MIN = 80, PREVIEW_MAX = 155;

  ResidentEquipment();

  // Builds the panel for `resident` under `host`. Without `on_give` it only shows. Hovering
  // pieces and worn items shows `card` when there is one.
  static ResidentEquipment* mount(engine::ui::Control* host, Village& sim,
                                  const ResidentRecord& resident, GiveAction on_give = {},
                                  ItemDetailCard* card = nullptr);

  // Display columns, cell size and area height for a scroll area `area_width` wide, in a window
  // `window_height` high.
  struct Fit {
    int columns = 1;
    int cell = 28;
    float area_height = 0;
  };
  static Fit fit_for(int bag_w, int bag_h, float area_width, float window_height);
  static float preview_height(float window_height);

  // Chooses a bag piece (-1: none); the give button follows.
  void _select(int id);
  // The board's own keys and pad directions (gift page only); true when used.
  bool _navigate(engine::InputEvent& event);
  // Gives the chosen piece when it is still in the bag.
  void give();
  // Sizes the board to the scroll area and the window.
  void fit();

  Village* sim = nullptr;
  ResidentRecord resident;
  GiveAction on_give;
  int selected_id = -1;
  Board* board = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;
  engine::ui::Button* give_button = nullptr;  // gift page only
  ResidentPreview* portrait = nullptr;
  engine::ui::Control* portrait_frame = nullptr;

 private:
  const ItemGridRecord& bag() const;
};

}  // namespace vellmar
