// The book pages "设置" and "退出" and the title's settings card, laid out by the settings body.
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/slider.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/frontend/settings_pickers.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/settings/settings_ui.hpp"

namespace vellmar {

namespace ui = engine::ui;
using framework::FrameworkSettings;
namespace MenuSettings = framework::MenuSettings;

namespace {

// Builds the book's settings and exit pages and refits the title's settings card. The two settings
// views differ in where the controls come from: populate creates them from the stored values,
// while title_layout collects those the menu shell already has. Both then hand them to _layout,
// which moves them into the tabs. On the book page, the handlers share one set of weak control
// references, so an answer that comes late finds either the live control or nothing. The exit page
// stands apart and only passes its buttons on to the host.
std::string failed(engine::Error e) {
  return engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)});
}

// A text the page writes itself (already translated or a number): never looked up again.
void set_plain(ui::Label* label, std::string text) {
  label->set_auto_translate(false);
  label->set_text(std::move(text));
}

// Cuts the fraction instead of rounding: 79.9 shows as 79%.
void show_percent(ui::Label* label, double value) {
  set_plain(label, engine::format("%d%%", {int(value)}));
}

ui::Label* ink_label(ui::Control* parent, const char* name, std::string text) {
  auto* label = parent->add_child(std::make_unique<ui::Label>(name, std::move(text)));
  label->add_theme_color_override("font_color", HudArt::INK);
  label->add_theme_font_size_override("font_size", 15);
  return label;
}

ui::CheckBox* toggle(ui::Control* parent, const char* name, const char* key, bool on) {
  auto* box = parent->add_child(std::make_unique<ui::CheckBox>(name, key));
  box->set_pressed(on, true);
  return box;
}

// The page's controls, held weakly: a write's answer may come after the book was rebuilt.
struct PageRefs {
  // `apply` is kept out of `inputs` and switched separately in set_enabled. `mute` is held by
  // itself as well, because its own failed write has to put it back.
  ui::ControlRef message, mute, apply;
  std::vector<ui::ControlRef> inputs;
};

// Disables the page's inputs while a write runs (sliders stop taking the pointer).
void set_enabled(const PageRefs& refs, bool on) {
  // A control that no longer exists gives null from get(), fails both tests and is skipped.
  // Buttons and pickers are disabled; other controls have their input switched off instead.
  for (const ui::ControlRef& c : refs.inputs) {
    if (auto* b = dynamic_cast<ui::BaseButton*>(c.get()))
      b->set_disabled(!on);
    else if (ui::Control* other = c.get())
      other->set_input_enabled(on);
  }
  if (auto* b = dynamic_cast<ui::Button*>(refs.apply.get())) b->set_disabled(!on);
}

}  // namespace

// Works on the shell's own controls, found by name, and moves them into a new body under a new
// header. Returns nullptr when there is no settings card or the card has no column, so the caller
// must check the result.
ui::Button* SettingsUI::title_layout(framework::GameMenuShell& shell) {
  auto find = [&shell](const char* name) {
    return dynamic_cast<ui::Control*>(shell.find_child(name, true));
  };
  auto* card = dynamic_cast<ui::PanelContainer*>(find("SettingsCard"));
  if (!card) return nullptr;
  HudArt::paper_card(card, {0, 0});
  ui::Control* column = nullptr;
  // Takes the first vertical box among the card's direct children; the loop stops once one is
  // found.
  for (std::size_t i = 0; i < card->child_count() && !column; ++i)
    column = dynamic_cast<ui::VBoxContainer*>(card->child(i));
  if (!column) return nullptr;
  column->add_theme_constant_override("separation", 0);
  for (const char* hidden : {"Heading", "SettingsTitle", "Rule"})
    if (ui::Control* c = dynamic_cast<ui::Control*>(card->find_child(hidden, true))) c->hide();

  CurvedModalHeader* header = HudArt::modal_header(column, "SETTINGS_TITLE");
  // Index 0 puts the header above everything the shell already had in the column.
  column->move_child(header, 0);
  if (auto* back = dynamic_cast<ui::Button*>(find("Back"))) {
    _place(header->right_slot, back);
    back->set_custom_minimum_size({96, 42});
    HudArt::dress_close_button(back, {18, 7});
    HudArt::pad_badge(back, "B");
  }
  // The column's separation is 0, so the space around the body comes from these margins alone.
  auto* margin = column->add_child(std::make_unique<ui::MarginContainer>("SettingsMargin"));
  margin->set_margins(22, 0, 22, 22);
  auto* body = margin->add_child(std::make_unique<ui::VBoxContainer>("SettingsBody"));
  body->set_custom_minimum_size({580, 0});

  std::vector<SliderRow> sliders;
  for (auto [n, s, v] : {std::tuple{"VolumeLabel", "Volume", "VolumeValue"},
                         {"MusicVolumeLabel", "MusicVolume", "MusicVolumeValue"}}) {
    SliderRow row{dynamic_cast<ui::Label*>(find(n)), dynamic_cast<ui::Slider*>(find(s)),
                  dynamic_cast<ui::Label*>(find(v))};
    // The shell's own scene names the row's caption "Caption" inside its row.
    if (!row.name && row.slider && row.slider->parent())
      row.name = dynamic_cast<ui::Label*>(row.slider->parent()->find_child("Caption", false));
    // A row without its slider is dropped whole, even if its labels were found.
    if (row.slider) sliders.push_back(row);
  }
  Options options;
  options.mute = dynamic_cast<ui::CheckBox*>(find("Mute"));
  options.fullscreen = dynamic_cast<ui::CheckBox*>(find("Fullscreen"));
  options.quality = shell.pickers.quality;
  options.resolution = shell.pickers.resolution;
  options.joystick = shell.pickers.virtual_joystick;
  options.stick_size = shell.pickers.joystick_size;
  options.language = shell.pickers.language;
  options.apply = dynamic_cast<ui::Button*>(find("Apply"));
  // With the pointer cleared, _layout neither dresses nor moves the toggle, and it stays in the
  // shell's own box.
  if (!options.resolution) options.fullscreen = nullptr;  // absent off a desktop display
  // The shell's rows that held these controls go once they are empty.
  std::vector<engine::Node*> old_rows;
  // The parents must be noted before _layout runs, because afterwards these controls have new
  // ones.
  for (ui::Control* c : std::initializer_list<ui::Control*>{options.quality, options.resolution,
                                                            options.joystick, options.language})
    if (c && c->parent()) old_rows.push_back(c->parent());
  ui::Button* sound = _layout(body, sliders, options);
  for (const char* row : {"VolumeRow", "MusicRow"})
    if (auto* c = find(row)) old_rows.push_back(c);
  // A row goes when at most one child is left in it; with two or more it still holds something and
  // stays.
  for (engine::Node* row : old_rows)
    if (row->parent() && row->child_count() <= 1 && row != body) row->queue_free();
  // The shell's own option column and button row keep only what is hidden (fullscreen off a
  // desktop display): they go out of the way.
  for (const char* left : {"Options", "Actions"}) {
    auto* box = dynamic_cast<ui::Control*>(card->find_child(left, true));
    if (!box) continue;
    bool shown = false;
    // Looks at direct children only; a single visible one keeps the whole box on screen.
    for (std::size_t i = 0; i < box->child_count(); ++i)
      if (auto* c = dynamic_cast<ui::Control*>(box->child(i)); c && c->visible()) shown = true;
    if (!shown) box->hide();
  }
  // _place appends, so doing this after _layout puts the note beneath the apply button.
  if (auto* note = find("SettingsNote")) _place(body, note);
  return sound;
}

// Creates every control straight in the column first, sets its value and connects it, then lets
// _layout move it to its place. The order of creation is therefore not the order on the page.
void SettingsUI::populate(BookPageHost& game, ui::Control* body) {
  FrameworkSettings* settings = game.player_settings();
  // Without a settings module the defaults are read instead. A key missing from them gives a null
  // value, which the code below turns into unchecked, 0 or -1 rather than failing.
  auto value = [settings](const char* key) {
    return settings ? settings->value(key) : MenuSettings::DEFAULTS().value(key, nlohmann::json());
  };
  // 1.
  auto* centre = body->add_child(std::make_unique<ui::CenterContainer>("SettingsCentre"));
  centre->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  centre->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* column = centre->add_child(std::make_unique<ui::VBoxContainer>("SettingsColumn"));
  column->set_custom_minimum_size({settings_width(game.game_size().x), 0});

  // 2. The volume sliders with their value labels following them.
  std::vector<SliderRow> sliders;
  for (auto [name, caption, key] : {std::tuple{"MasterVolume", "SETTINGS_MASTER", "master_volume"},
                                    {"MusicVolume", "SETTINGS_MUSIC", "music_volume"}}) {
    SliderRow row;
    row.name = ink_label(column, "SliderName", caption);
    row.slider = column->add_child(std::make_unique<ui::Slider>(name));
    row.slider->set_range(0, 100, 1);
    const nlohmann::json v = value(key);
    row.slider->set_value(v.is_number() ? v.get<double>() : 0.0, true);
    row.value = ink_label(column, "SliderValue", {});
    // The first text is written by hand; the connection below only covers later changes.
    show_percent(row.value, row.slider->value());
    ui::Label* shown = row.value;
    row.slider->value_changed.connect(shown->tracker(),
                                      [shown](double to) { show_percent(shown, to); });
    sliders.push_back(row);
  }
  // 3. The message line and the language picker.
  ui::Label* message = game.page_text(column, {}, 14, HudArt::INK);
  message->set_name("SettingsMessage");
  message->set_auto_translate(false);
  message->set_horizontal_alignment(ui::HAlign::CENTER);
  message->set_autowrap(true);
  Options options;
  options.language = column->add_child(MenuSettings::language_picker());
  // 4. The toggles, each at its stored value.
  options.mute = toggle(column, "muted", "SETTINGS_MUTE", value("muted") == true);
  // Both window controls are made or neither is, which matches _layout and save_changes, as each
  // handles them only as a pair.
  if (game.window_rows()) {
    options.fullscreen =
        toggle(column, "fullscreen", "SETTINGS_FULLSCREEN_DISPLAY", value("fullscreen") == true);
    options.resolution = column->add_child(MenuSettings::resolution_picker());
    const nlohmann::json w = value("window_width");
    MenuSettings::select_resolution(*options.resolution, w.is_number() ? w.get<int>() : -1);
  }
  options.joystick = toggle(column, "virtual_joystick", "SETTINGS_VIRTUAL_JOYSTICK",
                            value("virtual_joystick") == true);
  // 5.
  options.stick_size = column->add_child(MenuSettings::joystick_size_picker());
  options.stick_size->select(MenuSettings::joystick_size_index(value("joystick_size")));
  options.quality = column->add_child(MenuSettings::quality_picker());
  options.quality->select(MenuSettings::quality_index(value("graphics_quality")));
  // 6.
  options.apply =
      column->add_child(std::make_unique<ui::Button>("ApplySettings", "SETTINGS_APPLY"));

  // Shared by the handlers and their pending answers, so the references outlast the page if a
  // write is still running when it is rebuilt.
  auto refs = std::make_shared<PageRefs>();
  refs->message = message;
  refs->mute = options.mute;
  refs->apply = options.apply;
  // The loop above adds exactly two rows, so index 0 is the master volume and index 1 the music
  // volume.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{sliders[0].slider, sliders[1].slider, options.mute,
                                           options.fullscreen, options.resolution, options.joystick,
                                           options.stick_size, options.quality, options.language})
    if (c) refs->inputs.emplace_back(c);
  if (settings) {
    ui::CheckBox* mute = options.mute;
    // Muting is written at once, without waiting for the apply button. If the write fails, the box
    // returns to the stored value and the message line gives the error; success shows nothing.
    mute->toggled.connect(mute->tracker(), [settings, refs](bool on) {
      settings->set_values_confirmed({{"muted", on}}, [settings, refs](engine::Error e) {
        if (e == engine::Error::OK) return;
        auto* box = dynamic_cast<ui::CheckBox*>(refs->mute.get());
        if (!box) return;  // the page was rebuilt meanwhile
        box->set_pressed(settings->value("muted") == true, true);
        if (auto* line = dynamic_cast<ui::Label*>(refs->message.get())) set_plain(line, failed(e));
      });
    });
    Options o = options;
    ui::Slider* volume = sliders[0].slider;
    ui::Slider* music = sliders[1].slider;
    options.apply->pressed.connect(options.apply->tracker(), [settings, refs, o, volume, music] {
      auto* apply = dynamic_cast<ui::Button*>(refs->apply.get());
      // Ignores a further press while a write is running, since the button stays disabled until
      // the answer comes.
      if (!apply || apply->disabled()) return;
      // Must come before save_changes: when nothing has changed, the answer arrives inside that
      // call, and disabling afterwards would leave the page locked.
      set_enabled(*refs, false);
      save_changes(*settings, volume, music, o.mute, o.quality, o.joystick, o.stick_size,
                   o.fullscreen, o.resolution, [refs](engine::Error e) {
                     // Runs on success and on failure alike, so the player can try again after an
                     // error.
                     set_enabled(*refs, true);
                     auto* line = dynamic_cast<ui::Label*>(refs->message.get());
                     if (!line) return;
                     set_plain(line,
                               e == engine::Error::OK ? engine::tr("SETTINGS_SAVED") : failed(e));
                   });
    });
  } else {
    // Without the settings module nothing can be kept: the page shows the defaults, read only.
    set_enabled(*refs, false);
    set_plain(message, engine::tr("MENU_START_FAILED"));
  }
  // 7.
  _layout(column, sliders, options);
  // The message is already in the column, but _layout has put the tabs, cards, language picker and
  // apply button after it. Placing it again moves it to the bottom.
  _place(column, message);
  // save_changes does not write the language, so the picker needs this binding of its own, which
  // in turn needs a settings module.
  if (settings) MenuSettings::bind_language(*options.language, *settings, message);
}

// Three choices for leaving the book: resume, save and return, or return without saving. The page
// decides nothing itself; each button calls the host, which must outlive the page because the
// handlers keep a plain pointer to it.
void SettingsUI::populate_exit(BookPageHost& game, ui::Control* body) {
  // 1.
  auto* centre = body->add_child(std::make_unique<ui::CenterContainer>("ExitCentre"));
  centre->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  centre->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  ui::VBoxContainer* column = _card(centre);
  // _card returns the inner column, so the width is set on its parent, the panel. A view 500 wide
  // gives a card of at least 340.
  column->parent_control()->set_custom_minimum_size({exit_width(game.game_size().x), 0});
  column->add_theme_constant_override("separation", 14);
  // 2.
  ui::Label* title = game.page_text(column, "BOOK_EXIT_TITLE", 18, HudArt::INK);
  title->set_horizontal_alignment(ui::HAlign::CENTER);
  ui::Label* hint = game.page_text(column, "BOOK_EXIT_HINT", 13, HudArt::MUTED);
  hint->set_horizontal_alignment(ui::HAlign::CENTER);
  hint->set_autowrap(true);
  auto* rule =
      column->add_child(std::make_unique<ui::ColorRect>("ExitRule", engine::Color::rgb8(0xDFD3BB)));
  rule->set_custom_minimum_size({0, 1});
  // 3. The message line is made first so the buttons can name it; it is shown last.
  auto message = std::make_unique<ui::Label>("ExitMessage");
  // The label stays at the same address when its unique_ptr is moved into the column below, so the
  // pointer copied into the handlers remains valid.
  ui::Label* line = message.get();
  BookPageHost* host = &game;
  auto wide = [](ui::Button* b) {
    b->set_custom_minimum_size({220, 42});
    b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  };
  ui::Button* resume = game.page_button(column, "MENU_RESUME", [host] { host->close_book(); });
  resume->set_name("ResumePlay");
  HudArt::dress_button(resume, false, {18, 7});
  wide(resume);
  ui::Button* save =
      game.page_button(column, "BOOK_SAVE_RETURN", [host, line] { host->ask_leave(true, line); });
  save->set_name("SaveReturn");
  HudArt::dress_button(save, true, {18, 7});
  wide(save);
  ui::Button* leave =
      game.page_button(column, "BOOK_LEAVE_RETURN", [host, line] { host->ask_leave(false, line); });
  leave->set_name("Leave");
  HudArt::dress_close_button(leave, {18, 7});
  wide(leave);
  // 4.
  line = column->add_child(std::move(message));
  // Feedback arrives as finished text, so it is not looked up as a translation key.
  line->set_auto_translate(false);
  line->add_theme_color_override("font_color", HudArt::INK);
  line->add_theme_font_size_override("font_size", 14);
  line->set_horizontal_alignment(ui::HAlign::CENTER);
  line->set_autowrap(true);
}

}  // namespace vellmar
