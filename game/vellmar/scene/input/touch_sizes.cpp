// Touch-sized targets of the dock and the drawer, what an input-mode change redraws (the welcome
// card names the new mode's controls), and the book's page turning on the pad's shoulders.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"

namespace vellmar {

// Fits the dock, the page tabs and the drawer's close button to the input mode, and lets the pad's
// shoulders turn the pages of an open book. A mode change resizes the targets first, then refits
// the guide and rebuilds the welcome card if it is showing. The sizes are set outright for both
// modes, so repeated calls do not add up. The pad control is a child of the drawer and reads the
// scene's state at each press.
void VillageScene::_sync_touch_buttons() {
  const bool touch = game::Controls::mode() == game::Controls::TOUCH;
  const engine::ui::vec2 dock_button = touch ? engine::ui::vec2{48, 44} : engine::ui::vec2{38, 36};
  for (auto& [id, b] : nav_buttons) {
    b->set_custom_minimum_size(dock_button);
    b->add_theme_constant_override("icon_max_width", touch ? 28.0f : 24.0f);
  }
  if (nav_dock) {
    // The right edge is derived from the left, so the dock grows to one side. The vertical offsets
    // mirror each other: -170 and 170 for touch.
    const float width = touch ? 58.0f : 48.0f, top = touch ? -170.0f : -150.0f;
    const float left = nav_dock->offset(engine::ui::SIDE_LEFT);
    nav_dock->set_offset(engine::ui::SIDE_RIGHT, left + width);
    nav_dock->set_offset(engine::ui::SIDE_TOP, top);
    nav_dock->set_offset(engine::ui::SIDE_BOTTOM, -top);
  }
  // A minimum width of zero leaves the width to the layout and fixes just the height.
  for (auto& [id, b] : page_tabs) b->set_custom_minimum_size({0.0f, touch ? 44.0f : 34.0f});
  if (drawer_close_button)
    drawer_close_button->set_custom_minimum_size(touch ? engine::ui::vec2{92, 44}
                                                       : engine::ui::vec2{72, 34});
}

void VillageScene::_on_input_mode_changed() {
  _sync_touch_buttons();
  fit_field_guide();
  // Cards other than the welcome stay as they are, so a change of mode does not throw the reader
  // out of them.
  if (field_guide && field_guide->visible() && field_guide->current_id() == "welcome") {
    guide_stage.clear();
    _show_welcome();
  }
}

// --- The book's pad context ---------------------------------------------------------------------

namespace {

// Sits inside the drawer: the shoulders turn the open book's pages.
class BookPadContext : public engine::ui::Control, public game::PadContext {
 public:
  explicit BookPadContext(VillageScene& scene) : Control("BookPadContext"), scene_(scene) {
    // The control covers the whole drawer, so it has to let the mouse through to the buttons
    // beneath it.
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    add_to_group(game::PAD_CONTEXT_GROUP);
  }

  // Returning true claims the button. With the drawer closed or no tab open everything is left to
  // other contexts.
  bool handle_pad_button(int button, bool pressed) override {
    if (!is_visible_in_tree() || !scene_.drawer_panel || !scene_.drawer_panel->opened ||
        scene_.tab.empty())
      return false;
    const bool shoulder =
        button == engine::PAD_BUTTON_LEFT_SHOULDER || button == engine::PAD_BUTTON_RIGHT_SHOULDER;
    // The guide lies over the book: shoulders are swallowed so the pages behind it do not turn,
    // and other buttons pass on.
    if (scene_.control_guide && scene_.control_guide->opened) return shoulder;
    // An active tutorial claims every button, not just the shoulders.
    if (scene_.hotbar_tutorial && scene_.hotbar_tutorial->is_active()) return true;
    if (!shoulder) return false;
    // Pages turn on the press, while the release is claimed without effect, so one push moves one
    // page.
    if (pressed) scene_.cycle_book_tab(button == engine::PAD_BUTTON_RIGHT_SHOULDER ? 1 : -1);
    return true;
  }

 private:
  VillageScene& scene_;
};

}  // namespace

// The drawer panel must exist by now. It owns the new control, and the caller gets a pointer it
// must not delete.
engine::ui::Control* make_book_pad_context(VillageScene& scene) {
  return scene.drawer_panel->add_child(std::make_unique<BookPadContext>(scene));
}

}  // namespace vellmar
