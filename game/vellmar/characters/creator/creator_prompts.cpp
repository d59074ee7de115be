// The creator's save prompt, deleting a look, the cancel action and leaving (asking first when
// the look was changed since it was last saved).
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/utf8.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/creator/creator.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

// False as well before the prompt has been built for the first time.
bool Creator::save_prompt_open() const { return prompt_ && prompt_->visible(); }

void Creator::show_status(std::string_view key, std::vector<std::string> args) {
  set_status(key, std::move(args));
}

// Runs once, at the first opening, and leaves the prompt hidden. Later openings reuse the same
// controls and only refill them.
void Creator::build_save_prompt() {
  auto* veil =
      add_child(std::make_unique<ui::ColorRect>("SavePromptVeil", Color{0.1f, 0.09f, 0.07f, 0.5f}));
  prompt_ = veil;
  veil->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The veil covers the whole screen and stops the mouse, so clicks beside the box do not reach
  // the form beneath. The centring container ignores the mouse and lets those clicks through to
  // the veil.
  veil->set_mouse_filter(ui::MouseFilter::STOP);
  auto* centre = veil->add_child(std::make_unique<ui::CenterContainer>("Centre"));
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* box = centre->add_child(std::make_unique<ui::PanelContainer>("SavePresetPrompt"));
  box->set_custom_minimum_size({320, 150});
  box->add_theme_stylebox_override("panel",
                                   SkinArt::sliced(SkinArt::SHEET, {14, 14, 14, 14}, {18, 14}));
  HudArt::modal_shadow(box);
  auto* column = box->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 8);
  auto* title = column->add_child(std::make_unique<ui::Label>("Title", "LOOK_SAVE_PRESET"));
  title->add_theme_font_size_override("font_size", 18);
  title->add_theme_color_override("font_color", HudArt::INK);
  prompt_field_ = column->add_child(std::make_unique<ui::LineEdit>("PresetName"));
  prompt_field_->set_placeholder("CREATOR_PRESET_NAME");
  prompt_field_->set_max_length(int(Presets::MAX_LABEL));
  prompt_field_->add_theme_stylebox_override(
      "normal", SkinArt::flat(SkinArt::IVORY, 6, {10, 6}, Color::rgb8(0xC8B48C)));
  prompt_field_->add_theme_stylebox_override("focus", SkinArt::ring(SkinArt::JADE, 6));
  prompt_field_->add_theme_color_override("font_color", HudArt::INK);
  prompt_field_->set_focus_mode(ui::FocusMode::ALL);
  // Submitting the field and pressing the save button both end in save_preset with the text as
  // typed; cleaning and checking happen there.
  prompt_field_->text_submitted.connect(tracker(),
                                        [this](const std::string& t) { save_preset(t); });
  prompt_error_ = column->add_child(std::make_unique<ui::Label>("PromptError"));
  prompt_error_->set_auto_translate(false);
  prompt_error_->add_theme_font_size_override("font_size", 13);
  prompt_error_->add_theme_color_override("font_color", Color::rgb8(0x8C443A));
  auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("Buttons"));
  row->add_theme_constant_override("separation", 10);
  row->set_alignment(ui::BoxAlign::END);
  auto* cancel = row->add_child(std::make_unique<ui::Button>("CancelSave", "DIALOG_CANCEL"));
  SkinArt::button(cancel);
  HudArt::pad_badge(cancel, "B");
  cancel->set_focus_mode(ui::FocusMode::ALL);
  cancel->pressed.connect(tracker(), [this] { close_save_prompt(); });
  auto* save = row->add_child(std::make_unique<ui::Button>("ConfirmSave", "CREATOR_SAVE"));
  SkinArt::button(save, true);
  HudArt::pad_badge(save, "A");
  save->set_focus_mode(ui::FocusMode::ALL);
  save->pressed.connect(tracker(), [this] { save_preset(prompt_field_->text()); });
  veil->hide();
}

void Creator::open_save_prompt() {
  if (!editing_) return;
  if (!prompt_) build_save_prompt();
  // Read again before a name is suggested, so that next_name works from the looks now in the
  // store.
  reread_presets();
  std::string name = label_;
  // The label of the look last saved or applied is offered first. Only with a pad and no such
  // label is a new name made up, so that confirming works without typing.
  if (name.empty() && game::Controls::mode() == game::Controls::PAD) {
    const engine::Value* looks = engine::find(presets_, "looks");
    name = Presets::next_name(looks ? *looks : engine::Value::object());
  }
  prompt_field_->set_text(name);
  prompt_error_->set_text("");
  // Input to the layout is off while the prompt is up. close_save_prompt turns it on again, so the
  // prompt should be closed through that method and not just hidden.
  layout_->set_input_enabled(false);
  prompt_->show();
  // With a pad the named look is one press away, as in the workshop's add card.
  if (game::Controls::mode() == game::Controls::PAD) {
    if (auto* save = prompt_->find_named<ui::Button>("ConfirmSave")) save->grab_focus();
  } else {
    prompt_field_->grab_focus();
  }
  // The caret waits at the end of the name.
  prompt_field_->set_caret(int(engine::utf8_to_utf32(prompt_field_->text()).size()));
}

void Creator::close_save_prompt() {
  // Makes a second call harmless, for instance when the player cancels before a running save
  // reports success.
  if (!save_prompt_open()) return;
  prompt_->hide();
  layout_->set_input_enabled(true);
  if (save_button_) save_button_->grab_focus();
}

// Cleans the name, hands the look to the store and finishes in the callback. The prompt closes
// only on success; a failure leaves it open with the typed name still there to correct or try
// again.
void Creator::save_preset(const std::string& text) {
  const std::string label = Presets::clean_label(text);
  // Shows the same message in the status line and inside the prompt, which lies over the form.
  auto fail = [this](std::string_view key, std::vector<std::string> args) {
    set_status(key, std::move(args));
    if (prompt_error_) prompt_error_->set_text(status());
  };
  if (label.empty()) {
    fail("CREATOR_INVALID_NAME", {});
    return;
  }
  // The callback may run after the creator is gone, so it asks this reference first and touches no
  // member if the creator no longer exists.
  ui::ControlRef self(this);
  Presets::save(store_, label, appearance_, false, [this, self, label, fail](engine::Error e) {
    if (!self.get()) return;
    if (e == engine::Error::OK) {
      // From here on close() compares against this look and leaves without asking until something
      // changes.
      saved_look_ = appearance_;
      label_ = label;
      // The new list must be read before the rebuild below, or the cards would not include the
      // look just saved. Only section 3 shows cards, so the others need no rebuild.
      reread_presets();
      set_status("CREATOR_SAVED", {label});
      close_save_prompt();
      if (section_ == 3) rebuild_options();
    } else if (e == engine::Error::ERR_INVALID_PARAMETER) {
      fail("CREATOR_INVALID_NAME", {});
    } else {
      fail("SAVE_FAILED", {std::string(engine::error_name(e))});
    }
  });
}

// Works like save_preset, with the result handled in a callback that first checks the creator
// still exists. On failure the cards stay as they are and only the status changes.
void Creator::delete_look(const std::string& label) {
  ui::ControlRef self(this);
  Presets::remove(store_, label, [this, self, label](engine::Error e) {
    if (!self.get()) return;
    if (e == engine::Error::OK) {
      reread_presets();
      // Forgets the name if it was the current one, so the save prompt does not offer a look that
      // was just deleted. The look on the figure is not touched.
      if (label_ == label) label_.clear();
      set_status("CREATOR_DELETED", {label});
      rebuild_options();
    } else {
      set_status("SAVE_DELETE_FAILED", {std::string(engine::error_name(e))});
    }
  });
}

void Creator::close() {
  // Leaves at once before editing has begun or when the look equals the last saved one. Listeners
  // on closed take precedence, and leave_to_menu is used only when there are none.
  if (!editing_ || appearance_ == saved_look_) {
    if (closed.size() > 0)
      closed.emit();
    else if (leave_to_menu)
      leave_to_menu();
    return;
  }
  // The dialog is made once and its handler connected with it; connecting on each call would make
  // one confirmation leave several times.
  if (!discard_) {
    discard_ = HudArt::confirm_dialog(this, "LOOK_DISCARD_PROMPT", "LOOK_DISCARD", "LOOK_KEEP",
                                      "CREATOR_BACK");
    discard_->confirmed.connect(tracker(), [this] {
      if (closed.size() > 0)
        closed.emit();
      else if (leave_to_menu)
        leave_to_menu();
    });
  }
  discard_->popup();
}

// Undoes one layer per press, the innermost first: the save prompt, then the picker, then the
// creator itself. True means the press was used up, even if close() only brought up the question
// about unsaved changes.
bool Creator::cancel_input() {
  if (save_prompt_open()) {
    close_save_prompt();
    return true;
  }
  if (picker_open()) {
    picker_->close();
    return true;
  }
  if (discard_ && discard_->visible()) return false;  // the dialog answers its own cancel
  close();
  return true;
}

// Puts the screen into a named state and answers false for a name it does not know. The states
// past the intro skip it first, since rebuild_options and open_save_prompt do nothing until
// editing_ is set.
bool Creator::set_up_for_check(const std::string& show) {
  if (show == "intro") return true;
  if (show.rfind("section", 0) == 0 && show.size() == 8) {
    skip_intro();
    // The eighth character is the section number: "section2" gives 2, and "section9" gives 9,
    // which select_section brings down to 3.
    select_section(show[7] - '0');
    return true;
  }
  if (show == "picker") {
    skip_intro();
    open_picker("skin_color", find_named<ui::Control>("skin_color_custom"));
    picker_->pick_sv(0.55f, 0.8f);
    return true;
  }
  if (show == "save_prompt") {
    skip_intro();
    open_save_prompt();
    return true;
  }
  if (show == "discard") {
    skip_intro();
    // Switching the sex makes the look differ from the saved one, so that close() asks instead of
    // leaving.
    pick("sex", engine::get_text(appearance_, "sex") == "M" ? "F" : "M");
    close();
    return true;
  }
  return false;
}

}  // namespace vellmar
