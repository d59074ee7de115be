// Wiring the platform, the application shell and the menu shell into one running program.
#include "game/app/menu_program.hpp"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/timer.hpp"
#include "engine/ui/theme.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/browser_storage.hpp"
#include "game/app/app.hpp"
#include "game/app/checkpoint_record.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/audio_buses.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/silk_backdrop.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"

#if defined(__EMSCRIPTEN__)
#include "engine/platform/web.hpp"
#include "framework/storage/web_indexed_db.hpp"
#endif

namespace game {

// The design resolution the interface is laid out on.
inline constexpr framework::PixelSize DESIGN_SIZE{int(DESIGN_WIDTH), int(DESIGN_HEIGHT)};

// The display settings' view of the platform's window and of the interface's scaling.
class PlatformDisplay final : public framework::DisplayHost {
 public:
  PlatformDisplay(engine::Platform& platform, engine::ui::Gui& gui)
      : platform_(platform), gui_(gui) {}
  bool desktop_display() const override { return framework::MenuSettings::desktop_display(); }
  framework::PixelSize screen_size() const override {
    const auto s = platform_.screen_size();
    return {s.width, s.height};
  }
  framework::PixelRect usable_area() const override {
    framework::PixelRect r;
    platform_.usable_area(r.x, r.y, r.width, r.height);
    return r;
  }
  framework::PixelSize window_size() const override {
    const auto s = platform_.window_size();
    return {s.width, s.height};
  }
  framework::PixelSize decorated_size() const override {
    const auto s = platform_.decorated_size();
    return {s.width, s.height};
  }
  bool fullscreen() const override { return platform_.fullscreen(); }
  void set_fullscreen(bool on) override { platform_.set_fullscreen(on); }
  void set_window_rect(framework::PixelRect r) override {
    platform_.set_window_rect(r.x, r.y, r.width, r.height);
  }
  framework::PixelSize design_size() const override { return DESIGN_SIZE; }
  void set_interface_scaling(framework::InterfaceScaling mode, framework::PixelSize base) override {
    gui_.set_scaling(mode == framework::InterfaceScaling::FIXED ? engine::ui::ScaleMode::FIXED
                                                                : engine::ui::ScaleMode::EXPAND,
                     {float(base.width), float(base.height)});
  }

 private:
  engine::Platform& platform_;
  engine::ui::Gui& gui_;
};

MenuProgram::MenuProgram(engine::Platform& platform, const std::string& lang, bool debug_build)
    : platform_(platform) {
  engine::Input& in = engine::Input::current();
  in.set_sink([this](engine::InputEvent& e) { tree_.input(e); });
  in.set_touchscreen_available(platform.touchscreen());
  const bool headless = platform.backend() == engine::Backend::HEADLESS;
  framework::MenuSettings::set_desktop_display(!headless && framework::host_platform() ==
                                                                framework::HostPlatform::DESKTOP);
  use_game_scaling(gui_);
  Controls::drive_pointer_shape(gui_);
  _fit_window();
  // Figures get their dye and iris programs from the renderer before the first one is dressed;
  // without a renderer (headless) their materials keep every parameter and no program.
  use_figure_programs(platform.renderer());
  display_ = std::make_unique<PlatformDisplay>(platform, gui_);
  // Sound on the desktop only: runs without a display stay silent, and so repeat exactly.
  if (platform.backend() == engine::Backend::SDL)
    engine::AudioServer::shared().open_default_device();
  buses_ = std::make_unique<ServerAudioBuses>(engine::AudioServer::shared());

  app_ = std::make_unique<App>();
  AppPlatform host;
  host.debug_build = debug_build;
  host.headless = headless;
  host.android = framework::host_platform() == framework::HostPlatform::ANDROID;
  host.display = display_.get();
  host.audio_buses = buses_.get();
  host.stats = {[this] { return drawn_.frames_per_second; },
                [this] { return drawn_.render.draw_calls; }};
#if defined(__EMSCRIPTEN__)
  const bool kept = engine::user_storage() == engine::UserStorage::PERSISTENT;
  browser_ =
      std::make_unique<framework::IndexedDbStorage>(kept, [] { engine::sync_user_storage(); });
  host.browser = browser_.get();
#endif
  app_->start_up(tree_, host);
  if (!lang.empty()) engine::set_locale(lang);

  const bool on_web = framework::host_platform() == framework::HostPlatform::WEB;
  // Retries of a start wait on timers that run while paused and ignore time scaling.
  auto wait = [this](double seconds, std::function<void()> then) {
    tree_.create_timer(seconds, true, true)->timeout.connect(std::move(then));
  };
  profile_ = std::make_unique<vellmar::VillageProfile>(*app_->saves, wait, on_web);
  profile_->attach_application(&app_->registry, app_->settings.get());
  profile_->display_real = !headless;
  // Without its rules the village cannot be played; the menu then says the game cannot start.
  if (load_village_rules()) {
    register_village();
    profile_->first_scene = FIRST_SCENE;
  }
  looks_ = std::make_unique<vellmar::DocumentLooks>(*app_->storage);
  auto shell = std::make_unique<vellmar::TitleScreen>(*profile_, *looks_);
  shell->version = VILLAGE_VERSION;
  shell->android = host.android;
  shell->start_arguments = engine::start_arguments();
  shell->on_web = on_web;
  shell->volatile_storage = shell->on_web && !(browser_ && browser_->persistent());
  shell->add_child(framework::build_menu_scene());
  title_ = shell.get();
  shell_ = tree_.root()->add_child(std::move(shell));
  // A village started on its own (a check, the editor) gets a title of its own without a splash.
  vellmar::VillageScene::menu_shell_factory = [this] {
    auto standalone = std::make_unique<vellmar::TitleScreen>(*profile_, *looks_);
    standalone->version = VILLAGE_VERSION;
    standalone->add_child(framework::build_menu_scene());
    return std::unique_ptr<framework::GameMenuShell>(std::move(standalone));
  };
}

MenuProgram::~MenuProgram() {
  vellmar::VillageScene::menu_shell_factory = nullptr;
  engine::Input::current().set_sink({});
  if (shell_) tree_.root()->remove_child(shell_);
  shell_ = nullptr;
  app_.reset();
  // The programs' source is the renderer, which outlives the program only until shutdown.
  use_figure_programs(nullptr);
}

void MenuProgram::_fit_window() {
  const auto d = platform_.drawable_size();
  gui_.set_window_size({float(d.width), float(d.height)});
}

// Every event takes the input layer's path: held state and actions, window hooks, the tree.
void MenuProgram::input(engine::InputEvent& event) { engine::Input::current().dispatch(event); }

void MenuProgram::window_event(const engine::WindowEvent& event) {
  engine::Input& in = engine::Input::current();
  switch (event.kind) {
    case engine::WindowEvent::Kind::FOCUS_IN:
    case engine::WindowEvent::Kind::FOCUS_OUT:
      in.set_window_focused(event.kind == engine::WindowEvent::Kind::FOCUS_IN);
      break;
    case engine::WindowEvent::Kind::PAD_CONNECTED:
    case engine::WindowEvent::Kind::PAD_DISCONNECTED:
      in.set_pad_connected(event.device, event.kind == engine::WindowEvent::Kind::PAD_CONNECTED);
      break;
    case engine::WindowEvent::Kind::BACKGROUND:
    case engine::WindowEvent::Kind::FOREGROUND:
      if (title_) title_->application_backgrounded(event.kind == engine::WindowEvent::Kind::BACKGROUND);
      break;
    case engine::WindowEvent::Kind::RESIZED:
      break;
  }
}

void MenuProgram::frame(double dt) {
  _fit_window();
  tree_.process_frame(dt);
  engine::Input::current().end_frame();
  // After the frame's input and layout: the control under the pointer now decides its shape.
  platform_.set_cursor(gui_.cursor_shape());
  // Also while paused: the mixer, the music and the audio server move on every frame.
  if (app_ && app_->sounds) app_->sounds->frame(dt);
}

void MenuProgram::draw(engine::Renderer& renderer, int width, int height) {
  gui_.set_window_size({float(width), float(height)});
  // 3D pictures (the village view) are drawn into their targets before the interface shows them.
  render_world_pictures(tree_, renderer);
  renderer.set_viewport(0, 0, width, height);
  renderer.clear(engine::ui::ink::PAPER);
  // The silk backdrop lies behind everything the interface draws.
  if (const SilkMaterial* silk = SilkBackdrop::shown_in(tree_)) draw_silk_backdrop(renderer, *silk);
  list_.clear();
  gui_.draw(list_);
  const auto offset = gui_.canvas_offset();
  renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
  note_frame_drawn();
}

bool MenuProgram::wants_quit() const { return tree_.quit_requested(); }

bool MenuProgram::holds_script() const {
  return shell_ && shell_->load_underway();
}

void MenuProgram::checkpoint(engine::CheckpointRecord& out) {
  record_checkpoint(tree_, shell_, out);
}

}  // namespace game
