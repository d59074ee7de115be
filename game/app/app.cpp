// Start-up and shut-down of the application shell.
#include "game/app/app.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "framework/events/framework_events.hpp"
#include "framework/frontend/debug_overlay.hpp"
#include "framework/runtime/scene_tree_clock.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/scenes/framework_scenes.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/storage/web_durability.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"

namespace game {

using engine::Error;

namespace {
App* g_current = nullptr;
}

App::App()
    : sound_scene(std::make_unique<vellmar::ViewSoundScene>()),
      sounds(std::make_unique<AppSounds>(*this, sound_scene.get())),
      events(std::make_unique<framework::FrameworkEvents>()),
      storage(std::make_unique<framework::DocumentStore>()),
      saves(std::make_unique<framework::SaveSlots>()),
      settings(
          std::make_unique<framework::FrameworkSettings>(framework::MenuSettings::defaults())) {
  g_current = this;
}

App::~App() {
  views_added_.disconnect();
  shut_down();
  // The overlay shows this shell's figures: it goes with the shell (unless the tree went first).
  if (!debug_overlay_alive_.expired() && debug_overlay_->parent())
    debug_overlay_->parent()->remove_child(debug_overlay_);
  storage.reset();  // before the durability check it may still be waiting on
  if (g_current == this) g_current = nullptr;
}

App* App::current() { return g_current; }

void App::hear_watch(vellmar::WatchPicture& board) {
  board.hear_in(*sound_scene);
  // The board's sounds go through the shell only while it runs.
  board.sound_anchor = [this, b = &board](engine::NodeId node) {
    return App::current() == this ? sound_scene->node_object(*b, node) : NO_OBJECT;
  };
}

void App::hear_view(vellmar::VillageView& view) {
  // The view outlives nothing of the shell: its sounds go through the shell only while it runs.
  vellmar::hear_view(*sound_scene, view, [this]() -> SoundsModule* {
    return App::current() == this ? sounds.get() : nullptr;
  });
}

SettingsAppliers app_settings_appliers() {
  namespace menu = framework::MenuSettings;
  return {
      [](App& app) { menu::apply_language(app.settings->effective()); },
      [](App& app) {
        if (app.audio_buses) menu::apply_audio(app.settings->effective(), *app.audio_buses);
      },
      [](App& app) {
        if (app.display) menu::apply_display(app.settings->effective(), *app.display);
      },
  };
}

void App::start_up(engine::SceneTree& tree, AppPlatform platform) {
  if (started_up_) return;
  started_up_ = true;
  audio_buses = platform.audio_buses;
  display = platform.display;

  if (framework::DebugStats::wanted(platform.debug_build, platform.android, platform.headless)) {
    debug_stats = std::make_unique<framework::DebugStats>(std::move(platform.stats));
    debug_overlay_ = framework::add_debug_overlay(*tree.root(), *debug_stats);
    if (debug_overlay_) debug_overlay_alive_ = debug_overlay_->tracker().token();
  }
  sounds->set_tree(&tree);  // clicks and dialogue blips for what joins the tree
  vellmar::VillageScene::sounds = sounds.get();  // the village's music cue and mail chime
  sound_scene->set_tree(&tree);
  views_added_ = tree.node_added.connect([this](engine::Node* node) {
    if (auto* view = dynamic_cast<vellmar::VillageView*>(node)) hear_view(*view);
    if (auto* board = dynamic_cast<vellmar::WatchPicture*>(node)) hear_watch(*board);
  });
  if (platform.browser && storage) {
    // Confirmed saves wait, frame by frame, for the browser's database.
    storage_clock_ = std::make_unique<framework::SceneTreeClock>(tree);
    durability_ = std::make_unique<framework::WebDurability>(*platform.browser, *storage_clock_);
    storage = std::make_unique<framework::DocumentStore>(storage->folder(), durability_.get());
  }
  scene_host_ = std::make_unique<framework::TreeSceneHost>(tree);
  scenes = std::make_unique<framework::FrameworkScenes>(*scene_host_);
  platform_input_ = std::make_unique<AppPlatformInput>(*tree.root());
  button_motion_ = std::make_unique<AppButtonMotion>(tree);

  // Every registration is made before any result is looked at.
  const std::array<Error, 8> registered = {
      registry.register_module("sounds", sounds.get()),
      registry.register_module("platform_input", platform_input_.get(), {"settings"}),
      registry.register_module("button_motion", button_motion_.get()),
      registry.register_module("settings", settings.get(), {"storage"}),
      registry.register_module("saves", saves.get(), {"storage"}),
      registry.register_module("storage", storage.get()),
      registry.register_module("events", events.get()),
      registry.register_module("scenes", scenes.get()),
  };
  for (Error e : registered) {
    if (e != Error::OK) {
      engine::log_error(
          engine::format("APP_REGISTER: %s. Check module ids and dependencies in game/app.",
                         {engine::error_name(e)}));
      return;
    }
  }
  if (registry.boot() != Error::OK) {
    engine::log_error(engine::format("APP_BOOT: %s", {registry.snapshot_text()}));
    return;
  }
  if (appliers.language) appliers.language(*this);
  if (appliers.audio) appliers.audio(*this);
  if (appliers.display) appliers.display(*this);
  settings_changed_ = settings->changed.connect(
      [this](const std::string& key, const engine::Value&) { _apply_changed(key); });
  // The 3D views follow the graphics quality themselves, from these settings.
  set_viewport_settings(settings.get());
}

void App::_apply_changed(const std::string& key) {
  std::function<void(App&)>* applier = nullptr;
  if (key == "language")
    applier = &appliers.language;
  else if (key == "master_volume" || key == "music_volume" || key == "muted")
    applier = &appliers.audio;
  else if (key == "fullscreen" || key == "window_width")
    applier = &appliers.display;
  // Other keys (graphics quality, the touch stick) are followed by their own users.
  if (applier && *applier) (*applier)(*this);
}

void App::shut_down() {
  settings_changed_.disconnect();
  if (vellmar::VillageScene::sounds == sounds.get()) vellmar::VillageScene::sounds = nullptr;
  if (viewport_settings() == settings.get()) set_viewport_settings(nullptr);
  registry.shutdown();
}

}  // namespace game
