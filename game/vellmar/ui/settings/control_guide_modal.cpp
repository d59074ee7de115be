// The controls guide as the village's modal: a dimmed backdrop, a ledger panel fitted to the
// window, opening and closing with the panel motion.
#include <algorithm>
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr engine::Color BACKDROP = engine::Color::rgba8(0x302932AA);
constexpr ui::vec2 BORDER{28, 24};
constexpr ui::vec2 LARGEST{930, 545};

}  // namespace

// The lower bound of zero keeps a backdrop smaller than the border from giving a negative size. A
// backdrop of 1280 by 720 leaves 1252 by 696 and is capped at 930 by 545; 800 by 480 gives 772 by
// 456; 20 by 20 gives 0 by 0.
ui::vec2 ControlGuide::panel_size(ui::vec2 backdrop) {
  return glm::min(glm::max(backdrop - BORDER, ui::vec2(0.0f)), LARGEST);
}

// Starts hidden and without input, in step with opened being false. The children are made only in
// _enter_tree, so panel and close_button stay null until then and the other methods test them.
ControlGuide::ControlGuide() : Control("ControlGuide") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_theme(HudArt::theme());
  set_z_index(60);
  hide();
  set_input_enabled(false);
}

void ControlGuide::_enter_tree() {
  Control::_enter_tree();
  // A control can enter a tree more than once; without the flag each entry would add another
  // backdrop and panel and connect the signals again.
  if (built_) return;
  built_ = true;
  auto* dim = add_child(std::make_unique<ui::ColorRect>("Backdrop", BACKDROP));
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The backdrop and the centring container ignore the mouse, so a press beside the panel reaches
  // this control, where the dismissal is bound below.
  dim->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* centre = add_child(std::make_unique<ui::CenterContainer>("Centre"));
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  panel = centre->add_child(std::make_unique<ui::PanelContainer>("Panel"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {0, 0}));
  HudArt::modal_shadow(panel);
  auto* column = panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 14);
  CurvedModalHeader* header = HudArt::modal_header(column, "BOOK_CONTROLS_TITLE");
  close_button = header->right_slot->add_child(std::make_unique<ui::Button>("Close", "NAV_BACK"));
  HudArt::dress_close_button(close_button, {18, 7});
  HudArt::pad_badge(close_button, "B");
  close_button->pressed.connect(tracker(), [this] { dismiss(); });
  auto* scroll = column->add_child(std::make_unique<ui::FollowScrollContainer>("GuideInset"));
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  scroll->set_horizontal_enabled(false);
  scroller = scroll;
  auto* inset = scroll->add_child(std::make_unique<ui::MarginContainer>("Inset"));
  inset->set_margins(16, 0, 16, 16);
  inset->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  inset->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  populate(inset);
  resized.connect(tracker(), [this] { _fit(); });
  // The connection above covers later changes of size; this call covers the size the control
  // already has.
  _fit();
  HudArt::bind_backdrop_dismiss(
      this, panel, [this] { dismiss(); }, [this] { return opened; });
}

void ControlGuide::_fit() {
  if (panel) panel->set_custom_minimum_size(panel_size(size()));
}

void ControlGuide::open() {
  if (opened) return;
  // Set before anything else runs, so an open() called by a listener of open_changed returns at
  // once.
  opened = true;
  ui::Gui* g = gui();
  // Must be read before close_button takes the focus at the end, or dismiss would hand the focus
  // back to the guide itself.
  previous_focus = g ? g->focus_owner() : nullptr;
  set_input_enabled(true);
  _fit();
  if (panel)
    motion.enter(this, panel, panel);
  else
    show();  // not built yet (outside a tree): shown at once
  open_changed.emit();
  if (close_button && g) close_button->grab_focus();
}

// State and input are switched off before the leaving motion starts, so the panel takes no more
// input while it closes and a second call does nothing.
void ControlGuide::dismiss() {
  if (!opened) return;
  opened = false;
  set_input_enabled(false);
  if (panel)
    motion.leave(this, panel);
  else
    hide();
  open_changed.emit();
  // The reference is cleared before the focus moves, so nothing is kept over to the next opening.
  // A control that is no longer visible doesn't get the focus back.
  ui::Control* back = previous_focus.get();
  previous_focus = nullptr;
  if (back && back->is_visible_in_tree()) back->grab_focus();
}

}  // namespace vellmar
