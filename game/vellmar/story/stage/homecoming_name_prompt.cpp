// The name prompt's card, its picker grid for the gamepad, and accepting a trimmed name.
#include "game/vellmar/story/stage/homecoming_name_prompt.hpp"

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/line_edit.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using P = HomecomingPrologue;

NamePrompt::NamePrompt() : ui::CenterContainer("NamePrompt") {
  // The container spans the screen only to centre the card, so it ignores the mouse itself.
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  card = add_child(std::make_unique<ui::PanelContainer>("Card"));
  HudArt::paper_card(card, {24, 18});
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 10);
  auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  row->add_theme_constant_override("separation", 12);
  row->set_alignment(ui::BoxAlign::CENTER);

  field = row->add_child(std::make_unique<ui::LineEdit>("Name"));
  field->set_max_length(int(P::NAME_LIMIT));
  // Translated here because this text is what submit() reads back as the name if the player leaves
  // it alone.
  field->set_text(engine::tr("OPENING_DEFAULT_NAME"));
  field->set_placeholder("OPENING_DEFAULT_NAME");
  field->set_custom_minimum_size({200, 0});
  field->set_focus_mode(ui::FocusMode::ALL);
  field->add_theme_color_override("font_color", HudArt::INK);
  field->text_changed.connect(tracker(), [this](const std::string&) { _text_changed(); });
  field->text_submitted.connect(tracker(), [this](const std::string&) { submit(); });

  accept = row->add_child(std::make_unique<ui::Button>("Accept", "DIALOG_ACCEPT_NAME"));
  HudArt::dress_gold_button(accept);
  accept->set_focus_mode(ui::FocusMode::ALL);
  accept->pressed.connect(tracker(), [this] { submit(); });

  picker = row->add_child(std::make_unique<ui::Button>("Picker", "PAD_NAME_PICK"));
  HudArt::dress_button(picker);
  picker->set_focus_mode(ui::FocusMode::ALL);
  picker->pressed.connect(tracker(), [this] { toggle_grid(); });

  grid = column->add_child(std::make_unique<ui::GridContainer>("Letters", P::PAD_COLUMNS));
  for (const std::string& letter : P::pad_letters(engine::tr("PAD_NAME_CHARS"))) {
    auto* key = grid->add_child(std::make_unique<ui::Button>("Letter", letter));
    // The letters are already the characters to type, so they must not be looked up as translation
    // keys.
    key->set_auto_translate(false);
    key->set_custom_minimum_size({P::PAD_KEY_W, P::PAD_KEY_H});
    key->set_focus_mode(ui::FocusMode::ALL);
    HudArt::dress_button(key, false, {4, 4}, false);
    // The letter is captured by value, since the loop's list is gone by the time a key is pressed.
    key->pressed.connect(tracker(), [this, letter] { pick(letter); });
  }
  auto* rub = grid->add_child(std::make_unique<ui::Button>("Erase", "PAD_NAME_ERASE"));
  rub->set_custom_minimum_size({P::PAD_KEY_W, P::PAD_KEY_H});
  rub->set_focus_mode(ui::FocusMode::ALL);
  HudArt::dress_button(rub, true, {4, 4}, false);
  rub->pressed.connect(tracker(), [this] { erase(); });
  grid->hide();
  // Run once by hand so the accept button starts in the state that fits the offered name.
  _text_changed();
}

void NamePrompt::_ready() {
  ui::CenterContainer::_ready();
  game::Controls::changed().connect(tracker(), [this] { refresh_mode(); });
  // Must come before _first_focus(), which chooses its target by whether the picker is visible.
  refresh_mode();
  _first_focus();
}

void NamePrompt::_text_changed() { accept->set_disabled(!P::can_accept(field->text())); }

// Both the button and the field's submission end here. A name that trims to nothing leaves the
// prompt open, and done_ is set before the signal goes out, so a listener that calls back in
// cannot have the name accepted twice.
void NamePrompt::submit() {
  if (done_) return;
  const std::string name = P::trimmed(field->text());
  if (name.empty()) return;
  done_ = true;
  accepted.emit(name);
}

// Edits a copy of the text and writes it back only if the letter was taken, then refreshes the
// accept button as typing in the field does.
void NamePrompt::pick(std::string_view letter) {
  std::string text = field->text();
  if (!P::pick_letter(text, letter)) return;
  field->set_text(std::move(text));
  _text_changed();
}

void NamePrompt::erase() {
  std::string text = field->text();
  P::erase_letter(text);
  field->set_text(std::move(text));
  _text_changed();
}

// Opening the grid puts the focus on its first letter, so a gamepad can move among the keys at
// once.
void NamePrompt::toggle_grid() {
  grid->set_visible(!grid->visible());
  if (grid->visible() && grid->child_count() > 0)
    if (auto* first = dynamic_cast<ui::Control*>(grid->child(0))) first->grab_focus();
}

// The picker needs both gamepad mode and an editable field. Leaving that state also closes the
// grid, while entering it leaves the grid closed until the picker is pressed. Focus is taken only
// from the field, so a focused accept button or letter keeps it.
void NamePrompt::refresh_mode() {
  const bool pad = game::Controls::mode() == game::Controls::PAD && field->editable();
  picker->set_visible(pad);
  if (!pad) grid->hide();
  if (pad && field->has_focus()) picker->grab_focus();
}

void NamePrompt::_first_focus() {
  if (picker->visible()) {
    picker->grab_focus();
  } else {
    field->grab_focus();
    // The caret position is counted in characters, not bytes: a three-character Chinese name takes
    // nine bytes in UTF-8.
    field->set_caret(int(P::characters(field->text())));
    field->select_all();  // the offered name goes at the first letter typed
  }
}

}  // namespace vellmar
