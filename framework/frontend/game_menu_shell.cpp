// The menu shell's screens, loading, pause, settings and save-and-return.
#include "framework/frontend/game_menu_shell.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/frontend/settings_pickers.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"

namespace framework {

using engine::Error;
using engine::ui::BaseButton;
using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::Control;
using engine::ui::ControlRef;
using engine::ui::Label;
using engine::ui::OptionButton;
using engine::ui::Slider;

// Drives the menu as a state machine over screen_: splash, title, loading, play, pause and
// settings. _show is the one place that changes screen_, and it also switches the visible pages
// and the focus. A new or continued game goes from _begin through _load_scene and the
// frame-by-frame polling in _process to _enter_game, which creates and mounts the game and stores
// it in game_. Pausing stops the tree and may lend the page to the game's own book, and _leave
// undoes both before it removes the game. Callbacks that can arrive late carry a token of alive_
// and do nothing once the shell is gone.
GameMenuShell::GameMenuShell(std::string name) : Node(std::move(name)) {
  set_process_mode(engine::ProcessMode::ALWAYS);
}

GameMenuShell::~GameMenuShell() = default;

// --- Set-up --------------------------------------------------------------------------------------

void GameMenuShell::_ready() { _setup(); }

void GameMenuShell::_setup() {
  // Without a profile there are no preferences, and later code tests this pointer: the splash is
  // skipped and the title disables its settings button.
  preferences_ = profile ? profile->menu_preferences() : nullptr;
  _place_pickers();
  _connect();
  const bool window_controls = MenuSettings::desktop_display() && !embedded;
  if (auto* full = element<CheckBox>("Fullscreen")) full->set_visible(window_controls);
  if (auto* exit = element<Button>("Exit")) exit->set_visible(MenuSettings::desktop_display());
  // Frame processing is needed only while a scene loads, so _load_scene turns it on and the end of
  // the load turns it off.
  set_process(false);
  for (const char* p : {"Pause", "Settings"})
    if (auto* page = element(p)) {
      page->hide();
      page->set_input_enabled(false);
    }
  if (splash_video && preferences_) {
    _show(Screen::SPLASH);
    const bool welcomed = std::find(start_arguments.begin(), start_arguments.end(),
                                    "--welcome-entered") != start_arguments.end();
    // Browsers commonly refuse to play video with sound before the user has acted, so on the web a
    // button supplies that first press. The start argument says the press has already happened.
    if (on_web && !welcomed) {
      auto start = std::make_unique<Button>("SplashStart");
      start->set_text(engine::tr("SPLASH_START"));
      start->set_auto_translate(false);
      start->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER);
      Button* b = element("Splash")->add_child(std::move(start));
      b->grab_focus();
      b->pressed.connect(alive_, [this, b] {
        b->hide();
        // The button is inside its own pressed signal here, so it is hidden now and freed later.
        b->queue_free();
        _play_splash();
      });
    } else {
      _play_splash();
    }
  } else {
    _title();
  }
}

void GameMenuShell::_place_pickers() {
  auto insert_after = [](Control* anchor, std::unique_ptr<Control> c) -> Control* {
    Control* parent = anchor ? anchor->parent_control() : nullptr;
    if (!parent) return nullptr;
    Control* placed = parent->add_child(std::move(c));
    // The new control is appended and then moved to the place right behind its anchor.
    parent->move_child(placed, anchor->index() + 1);
    return placed;
  };
  auto row = [](const char* name, const char* caption, std::unique_ptr<Control> control) {
    auto r = std::make_unique<engine::ui::HBoxContainer>(name);
    r->add_theme_constant_override("separation", 16);
    auto* cap = r->add_child(std::make_unique<Label>("Caption", caption));
    cap->set_theme_type("Caption");
    cap->set_custom_minimum_size({CAPTION_WIDTH, 0});
    cap->set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
    control->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
    r->add_child(std::move(control));
    return r;
  };
  auto* mute = element<CheckBox>("Mute");
  auto language = MenuSettings::language_picker();
  pickers.language = language.get();
  Control* lang_row =
      insert_after(mute, row("LanguageRow", "SETTINGS_LANGUAGE", std::move(language)));
  if (preferences_ && pickers.language)
    MenuSettings::bind_language(*pickers.language, *preferences_, element<Label>("SettingsNote"));

  auto stick = std::make_unique<engine::ui::HBoxContainer>("JoystickRow");
  stick->add_theme_constant_override("separation", 16);
  pickers.virtual_joystick =
      stick->add_child(std::make_unique<CheckBox>("VirtualJoystick", "SETTINGS_VIRTUAL_JOYSTICK"));
  pickers.virtual_joystick->set_custom_minimum_size({CAPTION_WIDTH, 0});
  auto size = MenuSettings::joystick_size_picker();
  size->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  pickers.joystick_size = stick->add_child(std::move(size));
  insert_after(lang_row, std::move(stick));

  auto* full = element<CheckBox>("Fullscreen");
  // The quality row follows the resolution row if there is one and otherwise comes directly after
  // Fullscreen.
  Control* after = full;
  if (MenuSettings::desktop_display() && !embedded) {
    auto res = MenuSettings::resolution_picker();
    pickers.resolution = res.get();
    after = insert_after(full, row("ResolutionRow", "SETTINGS_RESOLUTION", std::move(res)));
  }
  auto quality = MenuSettings::quality_picker();
  pickers.quality = quality.get();
  insert_after(after, row("QualityRow", "SETTINGS_QUALITY", std::move(quality)));
}

void GameMenuShell::_connect() {
  auto on_press = [this](const char* name, std::function<void()> fn) {
    // A name the scene does not contain is skipped, so a menu may leave out any of these buttons.
    if (auto* b = element<BaseButton>(name)) b->pressed.connect(alive_, std::move(fn));
  };
  on_press("New", [this] { _begin(false); });
  on_press("Continue", [this] { _begin(true); });
  on_press("TitleSettings", [this] { _settings(); });
  on_press("Exit", [this] {
    if (tree()) tree()->quit();
  });
  on_press("PauseButton", [this] { _pause(); });
  on_press("Resume", [this] { _resume(); });
  on_press("PauseSettings", [this] { _settings(); });
  on_press("SaveReturn", [this] { _save_return(); });
  on_press("Leave", [this] { _leave(); });
  on_press("Apply", [this] { _apply_settings(); });
  on_press("Back", [this] { _back(); });
  if (auto* mute = element<CheckBox>("Mute"))
    mute->toggled.connect(alive_, [this](bool on) { _save_mute(on); });
  for (auto [s, l] : {std::pair{"Volume", "VolumeValue"}, {"MusicVolume", "MusicVolumeValue"}}) {
    auto* slider = element<Slider>(s);
    auto* label = element<Label>(l);
    if (!slider) continue;
    slider->value_changed.connect(alive_,
                                  [this, slider, label](double) { _slider_label(slider, label); });
  }
  if (auto* splash = element("Splash"))
    splash->gui_input.connect(alive_, [this](const engine::InputEvent& e) { _on_splash_input(e); });
  if (splash_video)
    splash_video->finished.connect(alive_, [this] {
      // During a skip the fade's own callback opens the title; a video that ends meanwhile must
      // not cut the fade short.
      if (!_splash_fading) _title();
    });
  for (const char* p : {"Pause", "Settings"})
    if (auto* page = element(p))
      page->gui_input.connect(alive_,
                              [this, page](const engine::InputEvent& e) { _on_backdrop(page, e); });
}

// --- Splash and title ----------------------------------------------------------------------------

void GameMenuShell::_play_splash() {
  if (!splash_video) return _title();
  splash_video->play();
  // If playback did not start, no finished signal can be relied on to leave the splash, so the
  // title opens directly.
  if (!splash_video->is_playing()) _title();
}

void GameMenuShell::_on_splash_input(const engine::InputEvent& e) {
  if (!splash_video || !splash_video->is_playing()) return;
  const bool left = e.type == engine::InputType::MOUSE_BUTTON && e.pressed &&
                    e.button == engine::MOUSE_BUTTON_LEFT;
  const bool touch = e.type == engine::InputType::SCREEN_TOUCH && e.pressed;
  if (left || touch) _skip_splash();
}

void GameMenuShell::_skip_splash() {
  // Repeated clicks or keys during the fade would otherwise start further tweens, each calling
  // _title at its end.
  if (screen_ != Screen::SPLASH || _splash_fading) return;
  _splash_fading = true;
  auto* fade = element("SplashFade");
  if (!fade || !fade->is_inside_tree()) return _title();
  auto tween = fade->create_tween();
  tween
      ->tween_property([fade] { return double(fade->modulate().a); },
                       [fade](double a) {
                         engine::Color m = fade->modulate();
                         m.a = float(a);
                         fade->set_modulate(m);
                       },
                       1.0, 0.3)
      .set_trans(engine::TRANS_SINE)
      .set_ease(engine::EASE_IN_OUT);
  std::weak_ptr<void> alive = alive_.token();
  tween->tween_callback([this, alive] {
    if (!alive.expired()) _title();
  });
}

std::string GameMenuShell::_failed(const char* key, Error error) const {
  return engine::format(engine::tr(key), {engine::error_name(error)});
}

void GameMenuShell::_set_note(const char* name, const std::string& text) {
  if (auto* l = element<Label>(name)) l->set_text(text);
}

void GameMenuShell::_title() {
  if (splash_video) splash_video->stop();
  _set_note("TitleNote", "");
  auto* new_game = element<BaseButton>("New");
  auto* cont = element<BaseButton>("Continue");
  auto* settings = element<BaseButton>("TitleSettings");
  bool continue_ok = false;
  // Nothing can be started without preferences, a profile and a first scene. Settings depend on
  // the preferences alone, so that button may stay usable.
  if (!preferences_ || !profile || profile->first_scene.empty()) {
    if (new_game) new_game->set_disabled(true);
    if (cont) cont->set_disabled(true);
    if (settings) settings->set_disabled(!preferences_);
    _set_note("TitleNote", engine::tr("MENU_START_FAILED"));
  } else {
    if (new_game) new_game->set_disabled(false);
    if (settings) settings->set_disabled(false);
    const Error status = profile->continue_status();
    continue_ok = status == Error::OK;
    if (cont) cont->set_disabled(!continue_ok);
    // A missing save is the ordinary state before the first game: Continue is disabled without a
    // message. Other errors are shown.
    if (status != Error::OK && status != Error::ERR_FILE_NOT_FOUND)
      _set_note("TitleNote", _failed("SAVE_READ_FAILED", status));
  }
  auto* note = element<Label>("TitleNote");
  // The recovery notice appears only if the note is still empty, so it cannot hide a start or save
  // error.
  if (preferences_ && preferences_->recovery_error() != Error::OK && note && note->text().empty())
    note->set_text(engine::tr("SETTINGS_RECOVERED"));
  Control* focus = continue_ok ? cont : new_game;
  // With volatile storage a new game is refused, while Continue keeps the state found above. The
  // reason is added below an existing note, and if Continue is unavailable the focus goes to the
  // settings button, as New is disabled.
  if (on_web && volatile_storage) {
    const std::string why = engine::tr("WEB_SAVE_VOLATILE");
    if (new_game) {
      new_game->set_disabled(true);
      new_game->set_tooltip_text(why);
    }
    if (note) note->set_text(note->text().empty() ? why : note->text() + "\n" + why);
    if (!continue_ok) focus = settings;
  }
  _show(Screen::TITLE, focus);
}

namespace {

// Depth first like find_child, but past the world's own node into none of the game's.
engine::Node* find_outside_world(const engine::Node& at, std::string_view name) {
  for (std::size_t i = 0; i < at.child_count(); ++i) {
    engine::Node* c = at.child(i);
    // The name is compared before the World test, so a search for "World" still finds that node
    // itself.
    if (c->name() == name) return c;
    if (c->name() == "World") continue;
    if (engine::Node* found = find_outside_world(*c, name)) return found;
  }
  return nullptr;
}

}  // namespace

engine::Node* GameMenuShell::_element(std::string_view name) const {
  return find_outside_world(*this, name);
}

// --- Screens -------------------------------------------------------------------------------------

PanelMotion& GameMenuShell::_motion(Control* page) {
  // Each page gets one motion object on first use and keeps it, so entering and leaving the same
  // page work on the same state.
  auto& m = motions_[page];
  if (!m) m = std::make_unique<PanelMotion>();
  return *m;
}

// Tells which control counts as the page's card, for the motion and for clicks beside it. While
// the game's book serves as the pause it is the book's drawer; otherwise it is the page's named
// card, with Center/Menu as the fallback.
Control* GameMenuShell::_card(Control* page) const {
  if (!page) return nullptr;
  if (page->name() == "Pause") {
    if (auto* hooks = dynamic_cast<MenuGameHooks*>(game_); hooks && hooks->book_is_pause())
      return hooks->drawer();
    if (auto* c = page->find<Control>("Center/PauseCard")) return c;
  } else if (auto* c = page->find<Control>("Center/SettingsCard")) {
    return c;
  }
  return page->find<Control>("Center/Menu");
}

void GameMenuShell::_show(Screen next, Control* focus) {
  const Screen previous = screen_;
  screen_ = next;
  auto show_if = [](Control* c, bool on) {
    if (c) c->set_visible(on);
  };
  show_if(element("Splash"), next == Screen::SPLASH);
  show_if(element("Title"), next == Screen::TITLE);
  show_if(element("Loading"), next == Screen::LOADING);
  // The card is shown only around a visible, non-empty caption, so a load without a caption shows
  // no empty box.
  if (auto* card = element("LoadingCard"))
    if (auto* caption = element<Label>("LoadingCaption"))
      card->set_visible(caption->visible() && !caption->text().empty());

  auto overlay = [](Screen s) -> const char* {
    return s == Screen::PAUSE ? "Pause" : s == Screen::SETTINGS ? "Settings" : nullptr;
  };
  // Going from PAUSE to SETTINGS, the Pause page leaves and the Settings page enters. Showing the
  // same overlay again skips the leave.
  if (const char* name = overlay(previous); name && previous != next) {
    if (auto* page = element(name); page && page->visible()) {
      // Input is cut before the leave motion begins, so a page on its way out takes no more
      // clicks.
      page->set_input_enabled(false);
      _motion(page).leave(page, page->find<Control>("Center"), _card(page));
    }
  }
  if (const char* name = overlay(next)) {
    if (auto* page = element(name)) {
      page->set_input_enabled(true);
      _motion(page).enter(page, page->find<Control>("Center"), nullptr, _card(page));
    }
  }
  show_if(element("PauseButton"), next == Screen::PLAY);
  if (focus) focus->grab_focus();
}

// --- Loading -------------------------------------------------------------------------------------

void GameMenuShell::_begin(bool continuing) {
  // Only the title may start a game, so a second press after the loading screen has appeared is
  // ignored.
  if (screen_ != Screen::TITLE || !profile) return;
  _continuing = continuing;
  _load_scene(
      profile->first_scene, [this](const PackedSceneRef& p) { _enter_game(p); },
      engine::tr("LOADING_VILLAGE"));
}

void GameMenuShell::_load_scene(const std::string& path,
                                std::function<void(const PackedSceneRef&)> destination,
                                const std::string& caption) {
  _scene_path = path;
  destination_ = std::move(destination);
  if (auto* l = element<Label>("LoadingCaption")) {
    l->set_text(caption);
    l->set_visible(!caption.empty());
  }
  _requested = false;
  // The first _process call only counts this down from 1 to 0 and returns. The load begins on the
  // next call, which gives the loading screen a frame to appear before a load that may block.
  _frames_before_load = 1;
  _show(Screen::LOADING);
  set_process(true);
}

void GameMenuShell::_process(double) {
  if (screen_ != Screen::LOADING) return;
  if (_frames_before_load > 0) {
    --_frames_before_load;
    return;
  }
  SceneLibrary& lib = scenes ? *scenes : SceneLibrary::shared();
  if (!_requested) {
    if (!lib.exists(_scene_path)) return _load_failed(Error::ERR_FILE_NOT_FOUND);
    // Without threads the load runs to its end within this frame. With them the path is requested
    // once and its status is polled on each frame, starting with this one.
    if (!lib.has_threads()) return _finish_load(lib.load(_scene_path));
    const Error e = lib.request(_scene_path);
    if (e != Error::OK) return _load_failed(e);
    _requested = true;
  }
  switch (lib.status(_scene_path)) {
    case LoadStatus::IN_PROGRESS:
      return;
    case LoadStatus::LOADED:
      return _finish_load(lib.take(_scene_path));
    default:
      lib.take(_scene_path);
      return _load_failed(Error::ERR_CANT_OPEN);
  }
}

void GameMenuShell::_finish_load(const PackedSceneRef& packed) {
  // screen_ stays LOADING until the game is mounted. If processing went on, the next frame would
  // start the same load again.
  set_process(false);
  _requested = false;
  if (!packed || !packed->can_instantiate()) return _load_failed(Error::ERR_INVALID_DATA);
  if (destination_) destination_(packed);
}

void GameMenuShell::_enter_game(const PackedSceneRef& packed) {
  std::weak_ptr<void> alive = alive_.token();
  profile->create_game(*packed, _continuing, [this, alive](GameSessionRecord record) {
    // Creating and mounting both answer through callbacks, so each checks the token before it
    // touches the shell.
    if (alive.expired()) return;
    if (record.error != Error::OK || !record.game) {
      // A record without an error but also without a game is reported as invalid data.
      _load_failed(record.error != Error::OK ? record.error : Error::ERR_INVALID_DATA);
      return;
    }
    Control* world = element("World");
    profile->mount(std::move(record.game), world, [this, alive](engine::Node* placed) {
      if (alive.expired()) return;
      // game_ is set first because _bind_book looks for the hooks on it.
      game_ = placed;
      _bind_book();
      _show(Screen::PLAY);
    });
  });
}

void GameMenuShell::adopt_running_game(engine::Node* instance) {
  if (!instance) return;
  if (splash_video) splash_video->stop();
  Control* world = element("World");
  engine::Node* parent = instance->parent();
  if (world && parent != world) {
    // Ownership passes from the old parent to World. An instance without a parent has no owner to
    // take it from, so it is adopted where it is.
    std::unique_ptr<engine::Node> owned = parent ? parent->remove_child(instance) : nullptr;
    if (owned) world->add_child(std::move(owned));
  }
  game_ = instance;
  _bind_book();
  _show(Screen::PLAY);
}

void GameMenuShell::_bind_book() {
  auto* hooks = dynamic_cast<MenuGameHooks*>(game_);
  if (!hooks) return;
  std::weak_ptr<void> alive = alive_.token();
  MenuGameHooks::BookAnswers answers;
  answers.resume = [this, alive] {
    if (!alive.expired()) _resume();
  };
  answers.leave = [this, alive](bool save_first, std::function<void(const std::string&)> fail) {
    if (alive.expired()) return;
    // Leaving without a save, or with nothing to save, happens at once. Otherwise the game is left
    // only after a confirmed save; a failed one hands its message to the book and the game stays.
    if (!save_first || !profile || !game_) return _leave();
    profile->save_confirmed(game_, [this, alive, fail](Error e) {
      if (alive.expired()) return;
      if (e != Error::OK) {
        if (fail) fail(_failed("SAVE_FAILED", e));
        return;
      }
      _leave();
    });
  };
  hooks->bind_book(std::move(answers));
}

void GameMenuShell::_lend_book(bool lend) {
  auto* hooks = dynamic_cast<MenuGameHooks*>(game_);
  if (!hooks || !lend_game_book) return;
  // The book fills the whole page: the page's centring box would squeeze it to its smallest
  // size, so that box (with the card in it) is hidden while the book is lent.
  Control* page = element("Pause");
  Control* center = page ? page->find<Control>("Center") : nullptr;
  Control* card = center ? center->find<Control>("PauseCard") : nullptr;
  if (lend) {
    // If the book does not open, the page's own card stays visible and the ordinary pause menu is
    // used.
    if (!hooks->open_pause_book(page)) return;
    for (Control* c : {center, card})
      if (c) c->hide();
  } else if (hooks->book_is_pause()) {
    hooks->close_pause_book();
    for (Control* c : {center, card})
      if (c) c->show();
  }
}

void GameMenuShell::_load_failed(Error error) {
  set_process(false);
  _requested = false;
  // _title clears TitleNote, so the failure text has to be written after it.
  _title();
  _set_note("TitleNote", _failed("MENU_LOAD_FAILED", error));
  engine::log_warning(engine::format("MENU_LOAD %s: %s", {_scene_path, engine::error_name(error)}));
}

// --- Pause and settings --------------------------------------------------------------------------

void GameMenuShell::_pause() {
  if (screen_ != Screen::PLAY) return;
  if (auto* blocker = dynamic_cast<MenuGameHooks*>(game_); blocker && blocker->pause_blocked())
    return;
  // With the game's book already open the pause key only turns it to its settings.
  auto* hooks = lend_game_book ? dynamic_cast<MenuGameHooks*>(game_) : nullptr;
  if (hooks && hooks->book_open() && !hooks->book_is_pause()) {
    hooks->change_book_page("设置");
    return;
  }
  engine::ui::Gui* gui = engine::ui::Gui::of(tree());
  // The focus is remembered before _show moves it to Resume, and _resume hands it back.
  _play_focus = gui ? gui->focus_owner() : nullptr;
  if (tree()) tree()->set_paused(true);
  paused_by_shell_ = true;
  _set_note("PauseNote", "");
  _show(Screen::PAUSE, element("Resume"));
  _lend_book(true);
}

void GameMenuShell::_resume() {
  if (screen_ != Screen::PAUSE) return;
  // The book goes back before _show, because the leave motion asks _card for its card and would
  // still get the drawer while the book is the pause.
  _lend_book(false);
  if (tree()) tree()->set_paused(false);
  paused_by_shell_ = false;
  _show(Screen::PLAY, _play_focus.get());
}

void GameMenuShell::_slider_label(Slider* slider, Label* label) {
  // The value is cut to a whole number, so 49.9 reads as 49%.
  if (label) label->set_text(engine::format("%d%%", {int(slider->value())}));
}

void GameMenuShell::_settings() {
  if (!preferences_) return;
  FrameworkSettings& s = *preferences_;
  if (pickers.language) MenuSettings::select_language(*pickers.language, s);
  if (pickers.quality) MenuSettings::select_quality(*pickers.quality, s);
  if (pickers.joystick_size)
    pickers.joystick_size->select(MenuSettings::joystick_size_index(s.value("joystick_size")));
  if (pickers.virtual_joystick)
    pickers.virtual_joystick->set_pressed(s.value("virtual_joystick") == true, true);
  for (auto [sl, l, key] : {std::tuple{"Volume", "VolumeValue", "master_volume"},
                            {"MusicVolume", "MusicVolumeValue", "music_volume"}}) {
    if (auto* slider = element<Slider>(sl)) {
      const auto v = s.value(key);
      slider->set_value(v.is_number() ? v.get<double>() : 0.0, true);
      _slider_label(slider, element<Label>(l));
    }
  }
  if (auto* mute = element<CheckBox>("Mute")) mute->set_pressed(s.value("muted") == true, true);
  if (auto* full = element<CheckBox>("Fullscreen"))
    full->set_pressed(s.value("fullscreen") == true, true);
  if (pickers.resolution) {
    const auto w = s.value("window_width");
    MenuSettings::select_resolution(*pickers.resolution, w.is_number() ? w.get<int>() : -1);
  }
  // The origin is stored before _show overwrites screen_, since _back reads it to choose between
  // the pause page and the title.
  _settings_origin = screen_;
  _set_note("SettingsNote", embedded ? engine::tr("SETTINGS_EMBEDDED_HINT") : "");
  _show(Screen::SETTINGS, element("Volume"));
}

void GameMenuShell::_apply_settings() {
  if (!preferences_) return;
  // Only controls that are present contribute a change, so a setting without a control keeps its
  // stored value.
  SettingsChanges changes;
  if (auto* v = element<Slider>("Volume")) changes.emplace_back("master_volume", int(v->value()));
  if (auto* m = element<Slider>("MusicVolume"))
    changes.emplace_back("music_volume", int(m->value()));
  if (auto* mute = element<CheckBox>("Mute")) changes.emplace_back("muted", mute->button_pressed());
  if (pickers.joystick_size)
    changes.emplace_back("joystick_size", std::max(0, pickers.joystick_size->selected()));
  if (pickers.virtual_joystick)
    changes.emplace_back("virtual_joystick", pickers.virtual_joystick->button_pressed());
  if (pickers.quality) {
    // An index of -1, meaning no selection, becomes 0, which keeps the lookup within the three
    // levels.
    const int i = std::clamp(pickers.quality->selected(), 0, 2);
    changes.emplace_back("graphics_quality", std::string(MenuSettings::QUALITY_LEVELS[i]));
  }
  auto* full = element<CheckBox>("Fullscreen");
  // _setup hides Fullscreen where the window is not the shell's to control, and the window
  // settings are then left out of the change.
  if (full && full->visible()) {
    changes.emplace_back("fullscreen", full->button_pressed());
    if (pickers.resolution)
      changes.emplace_back("window_width", MenuSettings::selected_width(*pickers.resolution));
  }
  std::weak_ptr<void> alive = alive_.token();
  preferences_->set_values_confirmed(changes, [this, alive](Error e) {
    if (alive.expired()) return;
    if (e != Error::OK) {
      _set_note("SettingsNote", _failed("SAVE_FAILED", e));
      return;
    }
    // The page closes only after the values are confirmed. On failure it stays open with the error
    // and the user's entries.
    _back();
  });
}

void GameMenuShell::_save_mute(bool on) {
  if (!preferences_) return;
  // Mute is stored as soon as it is toggled, without Apply. If that fails, the box returns to the
  // stored value so that it does not show a state that was not saved.
  const Error e = preferences_->set_value("muted", on);
  if (e == Error::OK) return;
  if (auto* mute = element<CheckBox>("Mute"))
    mute->set_pressed(preferences_->value("muted") == true, true);
  _set_note("SettingsNote", _failed("SAVE_FAILED", e));
}

void GameMenuShell::_back() {
  if (_settings_origin == Screen::PAUSE)
    _show(Screen::PAUSE, element("PauseSettings"));
  else
    _show(Screen::TITLE, element("TitleSettings"));
}

void GameMenuShell::_save_return() {
  if (!profile || !game_) return;
  std::weak_ptr<void> alive = alive_.token();
  profile->save_confirmed(game_, [this, alive](Error e) {
    if (alive.expired()) return;
    if (e != Error::OK) {
      _set_note("PauseNote", _failed("SAVE_FAILED", e));
      return;
    }
    // The game is removed only after a confirmed save. A failure leaves it paused, with the reason
    // in the pause note.
    _leave();
  });
}

void GameMenuShell::_leave() {
  // The book belongs to the game, so it is taken back while game_ still exists. The pointer is
  // cleared after the removal, before _title opens.
  _lend_book(false);
  if (tree()) tree()->set_paused(false);
  paused_by_shell_ = false;
  if (game_ && game_->parent()) game_->parent()->remove_child(game_);  // frees it
  game_ = nullptr;
  _play_focus = nullptr;
  _title();
}

// --- Input ---------------------------------------------------------------------------------------

void GameMenuShell::_on_backdrop(Control* page, const engine::InputEvent& e) {
  if (e.type != engine::InputType::MOUSE_BUTTON || !e.pressed ||
      e.button != engine::MOUSE_BUTTON_LEFT)
    return;
  engine::ui::Gui* gui = engine::ui::Gui::of(tree());
  // The end of a drag that lands beside the card must not close the page.
  if (gui && gui->dragging()) return;
  Control* card = _card(page);
  // The event position is relative to the page: with the page drawn at (100, 50), a click at (20,
  // 30) lies at (120, 80) on screen and can be compared with the card's rectangle.
  const engine::ui::vec2 at = page->global_drawn_rect().position + e.position;
  if (card && card->is_visible_in_tree() && card->global_drawn_rect().has_point(at)) return;
  page->accept_event();
  // Name and screen must agree, so a click on a page that is no longer the current one closes
  // nothing.
  if (page->name() == "Pause" && screen_ == Screen::PAUSE)
    _resume();
  else if (page->name() == "Settings" && screen_ == Screen::SETTINGS)
    _back();
}

void GameMenuShell::_unhandled_input(engine::InputEvent& e) {
  // Escape, the pad's B (unless the input layer has taken it over) and the system's back key.
  const bool back =
      e.type == engine::InputType::KEY && e.pressed && !e.echo && e.keycode == engine::KEY_BACK;
  const bool cancel = e.type != engine::InputType::PAD_AXIS &&
                      engine::Input::current().map().event_is_action_pressed(e, "ui_cancel");
  // F1 in the game's pause book turns it to its controls page.
  if (screen_ == Screen::PAUSE && e.type == engine::InputType::KEY && e.pressed && !e.echo &&
      e.keycode == engine::KEY_F1) {
    if (auto* hooks = dynamic_cast<MenuGameHooks*>(game_); hooks && hooks->book_is_pause()) {
      hooks->change_book_page("操作");
      if (tree()) tree()->set_input_as_handled();
      return;
    }
  }
  // Other events pass through untouched. On the title and loading screens even back and cancel are
  // left unhandled, so they can travel on.
  if (!back && !cancel) return;
  switch (screen_) {
    case Screen::SPLASH:
      _skip_splash();
      break;
    case Screen::PLAY:
      _pause();
      break;
    case Screen::PAUSE:
      _resume();
      break;
    case Screen::SETTINGS:
      _back();
      break;
    default:
      return;
  }
  if (tree()) tree()->set_input_as_handled();
}

void GameMenuShell::_exit_tree() {
  // Only a pause set by the shell is lifted when it leaves the tree; one set elsewhere stays in
  // force.
  if (paused_by_shell_ && tree()) tree()->set_paused(false);
  paused_by_shell_ = false;
}

}  // namespace framework
