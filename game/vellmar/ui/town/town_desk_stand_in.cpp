// The stand-in town desk: a paper card with a curved header and the copper badge over a dim
// backdrop, a hint, the page's body and a footer that ends in the close button.
#include "game/vellmar/ui/town/town_desk_stand_in.hpp"

#include <memory>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

namespace ui = engine::ui;

// Builds the whole tree once: backdrop, centring container, paper, then header and margin, with
// hint, body and footer in the column. The body is left empty for the page to fill. The parents
// own the children, so the public pointers are only borrowed. All three texts are translation
// keys, looked up here.
TownDesk::TownDesk(std::string title, std::string hint_text, std::string close_label)
    : Control("TownDesk") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The desk stops the pointer while the backdrop and the centring container ignore it, so a click
  // beside the paper lands on the desk itself.
  set_mouse_filter(ui::MouseFilter::STOP);
  set_theme(HudArt::theme());
  set_z_index(Z_INDEX);
  auto* dim =
      add_child(std::make_unique<ui::ColorRect>("Dim", engine::Color{0.08f, 0.06f, 0.05f, 0.45f}));
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* center = add_child(std::make_unique<ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  center->set_mouse_filter(ui::MouseFilter::IGNORE);
  paper = center->add_child(std::make_unique<ui::PanelContainer>("DeskPaper"));
  HudArt::paper_card(paper, {0, 0});
  auto* box = paper->add_child(std::make_unique<ui::VBoxContainer>("Box"));
  box->add_theme_constant_override("separation", 0);
  CurvedModalHeader* header = HudArt::modal_header(box, engine::tr(title), {}, 12);
  // The village is not set yet at this point, so the badge starts at a plain "0".
  money_badge = HudArt::money_badge(header->right_slot, "0", 18, 14);
  auto* margin = box->add_child(std::make_unique<ui::MarginContainer>("Margin"));
  margin->add_theme_constant_override("margin_left", 18);
  margin->add_theme_constant_override("margin_right", 18);
  margin->add_theme_constant_override("margin_top", 8);
  margin->add_theme_constant_override("margin_bottom", 12);
  auto* column = margin->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 8);
  hint = SheetKit::label(column, engine::tr(hint_text), 14, HudArt::MUTED);
  hint->set_name("Hint");
  // The text has already been through tr(), so a second, automatic lookup is switched off, as it
  // is for the close button.
  hint->set_auto_translate(false);
  hint->set_autowrap(true);
  body = column->add_child(std::make_unique<ui::VBoxContainer>("Body"));
  body->add_theme_constant_override("separation", 8);
  // A page sized taller than its content (the mine-stop picker) fills the paper's height.
  margin->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  body->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  footer = column->add_child(std::make_unique<ui::HBoxContainer>("Footer"));
  footer->add_theme_constant_override("separation", 10);
  close_btn = footer->add_child(std::make_unique<ui::Button>("Close", engine::tr(close_label)));
  close_btn->set_auto_translate(false);
  HudArt::dress_close_button(close_btn, {14, 6});
  HudArt::pad_badge(close_btn, "B");
  close_btn->pressed.connect(close_btn->tracker(), [this] { close(); });
  // stage_size() answers with the desk's own size, so a resize of the desk counts as a resize of
  // the stage.
  resized.connect(tracker(), [this] { stage_resized.emit(); });
}

void TownDesk::close() {
  // Hidden first, so listeners to closed find the desk already out of sight. It is not freed here.
  hide();
  closed.emit();
}

void TownDesk::_gui_input(engine::InputEvent& event) {
  // While the travel transition shows, cancel is neither acted on nor accepted here. With no
  // travel_fan set this test is false.
  if (travel_showing()) return;
  if (engine::Input::current().map().event_is_action_pressed(event, "ui_cancel", true)) {
    close();
    // Accepted only when it was the cancel action; other input is left unaccepted.
    accept_event();
  }
}

}  // namespace vellmar
