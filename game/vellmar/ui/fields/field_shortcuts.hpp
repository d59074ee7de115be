// The two field buttons beside the belt (fill in the field the player stands at, manage its
// block) and the fill-field tool they lead to: its bar text, its clicks on farm lots and each
// field it fills, counted while the tool stays chosen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {
class Button;
}

namespace vellmar {

class ShortcutBadge;
class VillageScene;

class FieldShortcut : public engine::ui::Control {
 public:
  // The scene tools in which the pointer and the bar text are this object's.
  static constexpr std::array<std::string_view, 2> MODES = {"fill_field", "demolish"};
  static constexpr double REACH = 1.15;  // cells from the avatar to a lot's centre, exclusive
  static constexpr float SLOP = 16.0f;   // pixels a press may move and still count as a click
  static constexpr float GAP = 6.0f;     // between the last slot and the buttons

  FieldShortcut();

  int count = 0;          // fields filled since the tool last changed
  int pressed_lot = -1;   // the farm under a pending left press
  engine::ui::vec2 down_at{0.0f};
  engine::ui::Button* fill = nullptr;    // "FillFieldShortcut"
  engine::ui::Button* manage = nullptr;  // "ManageFieldShortcut"
  ShortcutBadge* fill_badge = nullptr;
  ShortcutBadge* manage_badge = nullptr;

  // Builds both buttons, hidden, for the scene; the fill button begins the tool, the manage
  // button opens the field window.
  void mount(VillageScene& scene);
  // Count 0, no pending press, both buttons hidden.
  void reset();
  // Whether the buttons may show at all now.
  bool available() const;
  // The nearest farm lot whose centre lies closer than REACH to the avatar, or -1.
  int nearby() const;
  // The lot in front of a player holding a hoe when it is a field or can be tilled, or -1.
  int hoe_target() const;
  // Opens the field window for the nearby field or the hoe's lot; true when it did.
  bool open_management();
  // Shows, labels and places the buttons.
  void sync();
  // Chooses the fill-field tool on the nearby field.
  void begin();
  // The bar's title and, after a line break, the hint, in the two tools.
  std::string label() const;
  // A pointer event on the map in the two tools, `tile` the lot under it; true when taken.
  bool pointer(const engine::InputEvent& event, int tile);
  // Fills the farm at the site (the tile is the lot the player chose) and counts it.
  void finish(int tile, int site);

 private:
  bool in_modes() const;
  VillageScene* scene_ = nullptr;
};

}  // namespace vellmar
