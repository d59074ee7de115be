// The application shell: owns the framework's services and boots them through the registry.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/signal.hpp"
#include "framework/runtime/debug_stats.hpp"
#include "framework/runtime/module_registry.hpp"
#include "game/app/app_placeholder_modules.hpp"
#include "game/vellmar/models/village_view/view_sound_scene.hpp"

namespace engine {
class SceneTree;
namespace ui {
class CanvasLayer;
}
}  // namespace engine

namespace vellmar {
class VillageView;
class WatchPicture;
}  // namespace vellmar

namespace framework {
class AudioBuses;
class BrowserStorage;
class DisplayHost;
class DocumentStore;
class FrameworkSettings;
class FrameworkEvents;
class FrameClock;
class WebDurability;
class FrameworkScenes;
class SaveSlots;
class TreeSceneHost;
}  // namespace framework

namespace game {

class App;

// What the shell needs to know of the platform it runs on.
struct AppPlatform {
#ifdef NDEBUG
  bool debug_build = false;
#else
  bool debug_build = true;
#endif
  bool android = false;
  bool headless = false;
  // Where the audio and display settings go; nullptr where there is none (headless, tests).
  framework::AudioBuses* audio_buses = nullptr;
  framework::DisplayHost* display = nullptr;
  // In a browser: its indexed database, which confirmed saves wait for; nullptr elsewhere (every
  // write is durable once it returns). Must outlive the shell.
  framework::BrowserStorage* browser = nullptr;
  // Figures for the debug overlay: the frame rate and the draw calls of the last drawn frame.
  framework::DebugStats::Source stats;
};

// The appliers that turn the player's settings into language, audio levels and the window.
struct SettingsAppliers {
  std::function<void(App&)> language;
  std::function<void(App&)> audio;
  std::function<void(App&)> display;
};
// The menu settings' appliers over the shell's settings, buses and display.
SettingsAppliers app_settings_appliers();

class App {
 public:
  // Creates every member but `scenes`, which needs the running tree.
  App();
  // Leaves the running program: shuts the registry down.
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The one shell of the running program (the most recently made one still alive), or nullptr.
  static App* current();

  // Joins the running program, once, before the main scene's menu starts: adds the debug
  // overlay (the layer "DebugStats" under the tree's root) where wanted, makes `scenes`,
  // registers the eight modules and boots them. On success applies the settings and follows
  // their changes; failures are logged ("APP_REGISTER", "APP_BOOT") and leave the registry NEW
  // or FAILED, which the menu shows.
  void start_up(engine::SceneTree& tree, AppPlatform platform = {});
  // Leaves the running program: every started module stops, last started first.
  void shut_down();
  // True exactly while the registry is READY.
  bool usable() const { return registry.phase() == framework::Phase::READY; }
  // The platform input module (null before start_up()).
  AppPlatformInput* platform_input() const { return platform_input_.get(); }

  framework::ModuleRegistry registry;
  // What the mixer asks of the tree: the village views' 3D worlds, cameras and the pause.
  std::unique_ptr<vellmar::ViewSoundScene> sound_scene;
  std::unique_ptr<AppSounds> sounds;
  std::unique_ptr<framework::FrameworkEvents> events;
  std::unique_ptr<framework::DocumentStore> storage;
  std::unique_ptr<framework::SaveSlots> saves;
  std::unique_ptr<framework::FrameworkSettings> settings;
  std::unique_ptr<framework::FrameworkScenes> scenes;
  // The overlay's figures, present in debug builds with a display, and its layer on screen.
  std::unique_ptr<framework::DebugStats> debug_stats;
  engine::ui::CanvasLayer* debug_overlay() const {
    return debug_overlay_alive_.expired() ? nullptr : debug_overlay_;
  }
  SettingsAppliers appliers = app_settings_appliers();
  // From the platform given to start_up().
  framework::AudioBuses* audio_buses = nullptr;
  framework::DisplayHost* display = nullptr;

 private:
  void _apply_changed(const std::string& key);
  // A village view joined the tree: its 3D world is heard through the shell's sounds.
  void hear_view(vellmar::VillageView& view);
  // The coastal watch's board, heard under its own camera.
  void hear_watch(vellmar::WatchPicture& board);

  std::unique_ptr<framework::TreeSceneHost> scene_host_;
  engine::Connection views_added_;  // village views joining the tree get their sounds
  std::unique_ptr<framework::FrameClock> storage_clock_;
  std::unique_ptr<framework::WebDurability> durability_;
  std::unique_ptr<AppPlatformInput> platform_input_;
  std::unique_ptr<AppButtonMotion> button_motion_;
  engine::ScopedConnection settings_changed_;
  engine::ui::CanvasLayer* debug_overlay_ = nullptr;
  std::weak_ptr<void> debug_overlay_alive_;
  bool started_up_ = false;
};

}  // namespace game
