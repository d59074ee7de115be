// The controller of the main scene: splash, title, loading, the running game, pause and
// settings. Everything game-specific goes through a MenuGameProfile; the screens are the named
// elements of the menu scene under the shell.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/gui.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "framework/frontend/scene_library.hpp"

namespace engine::ui {
class BaseButton;
class Button;
class CheckBox;
class Control;
class Label;
class OptionButton;
class Slider;
}  // namespace engine::ui

namespace framework {

class FrameworkSettings;
class MenuGameProfile;

// A splash video the shell plays; the program supplies one where it packages a video.
class SplashVideo {
 public:
  virtual ~SplashVideo() = default;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool is_playing() const = 0;
  // The video's sound level in decibels (a title fades it out while it skips).
  virtual void set_volume_db(double db) { (void)db; }
  engine::Signal<> finished;
};

class GameMenuShell : public engine::Node {
 public:
  enum class Screen { SPLASH, TITLE, LOADING, PLAY, PAUSE, SETTINGS };

  // Settings given by the main scene before the shell enters the tree.
  MenuGameProfile* profile = nullptr;
  SplashVideo* splash_video = nullptr;
  float splash_aspect = 16.0f / 9.0f;
  // Where scenes come from (the program's shared library when null).
  SceneLibrary* scenes = nullptr;
  // The program's start arguments ("--welcome-entered"), whether it runs in a web browser and
  // whether it runs embedded in its editor.
  std::vector<std::string> start_arguments;
  bool on_web = false;
  bool embedded = false;
  // The pause screen shows the game's own book (MenuGameHooks) in place of the pause card; the
  // game's title screen turns it on.
  bool lend_game_book = false;
  // On the web, when the browser keeps no files (no IndexedDB, a private window): the title
  // refuses new games, which could never be saved, and says why ("WEB_SAVE_VOLATILE").
  bool volatile_storage = false;

  explicit GameMenuShell(std::string name = "MenuShell");
  ~GameMenuShell() override;

  Screen screen() const { return screen_; }
  // The loading screen has begun its load (after any cover it draws first): the frames from here
  // until play are as many as the machine needs, not a set number.
  bool load_underway() const { return screen_ == Screen::LOADING && _frames_before_load == 0; }
  FrameworkSettings* preferences() const { return preferences_; }
  engine::Node* game() const { return game_; }
  // Takes in a game scene that was started without the menu and shows play.
  void adopt_running_game(engine::Node* instance);

  // --- Steps (a title screen built on the shell replaces the virtual ones) -----------------
  virtual void _show(Screen next, engine::ui::Control* focus = nullptr);
  virtual void _title();
  virtual void _skip_splash();
  virtual void _begin(bool continuing);
  virtual void _load_scene(const std::string& path,
                           std::function<void(const PackedSceneRef&)> destination,
                           const std::string& caption);
  void _finish_load(const PackedSceneRef& packed);
  void _enter_game(const PackedSceneRef& packed);
  virtual void _load_failed(engine::Error error);
  virtual void _pause();
  virtual void _resume();
  virtual void _settings();
  virtual void _apply_settings();
  virtual void _back();
  void _save_return();
  virtual void _leave();

  // State a title screen reads.
  Screen _settings_origin = Screen::TITLE;
  engine::ui::ControlRef _play_focus;
  std::string _scene_path;
  int _frames_before_load = 0;
  bool _requested = false;
  bool _splash_fading = false;
  bool _continuing = false;
  struct Pickers {
    engine::ui::OptionButton* language = nullptr;
    engine::ui::CheckBox* virtual_joystick = nullptr;
    engine::ui::OptionButton* joystick_size = nullptr;
    engine::ui::OptionButton* quality = nullptr;
    engine::ui::OptionButton* resolution = nullptr;
  } pickers;

 protected:
  void _ready() override;
  void _exit_tree() override;
  // The per-frame step: polls a pending load while on LOADING.
  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;
  // Hands the running game the answers its book asks for (resume, leave); a title screen gives
  // answers of its own.
  virtual void _bind_book();
  // An element of the menu scene by name, or nullptr. The game mounted in the world is not
  // searched: its own nodes may share a page's name ("Title") and come first.
  template <class T = engine::ui::Control>
  T* element(std::string_view name) const {
    return dynamic_cast<T*>(_element(name));
  }

 private:
  engine::Node* _element(std::string_view name) const;
  void _setup();
  void _connect();
  // Lends the game's book to the pause screen in place of the pause card, or takes it back.
  void _lend_book(bool lend);
  void _place_pickers();
  void _play_splash();
  void _on_splash_input(const engine::InputEvent& event);
  void _on_backdrop(engine::ui::Control* page, const engine::InputEvent& event);
  engine::ui::Control* _card(engine::ui::Control* page) const;
  void _save_mute(bool on);
  void _slider_label(engine::ui::Slider* slider, engine::ui::Label* label);
  void _set_note(const char* element, const std::string& text);
  std::string _failed(const char* key, engine::Error error) const;
  PanelMotion& _motion(engine::ui::Control* page);

  Screen screen_ = Screen::SPLASH;
  FrameworkSettings* preferences_ = nullptr;
  engine::Node* game_ = nullptr;
  bool paused_by_shell_ = false;
  std::function<void(const PackedSceneRef&)> destination_;
  std::map<const engine::ui::Control*, std::unique_ptr<PanelMotion>> motions_;
  engine::Tracker alive_;
};

}  // namespace framework
