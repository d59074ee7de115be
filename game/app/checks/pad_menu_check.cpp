// The program's menu with the input layer in front of it and a scene that is a pointer-only menu
// showing key hints: an input script plays it with a gamepad alone. Takes the program's options.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/label.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "game/app/menu_program.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/presentation/scene_controls.hpp"

namespace {

using game::Controls;

// Menus all the way: pad buttons send menu keys, the left stick moves the focus. A line at the
// foot of the screen says which keys or buttons do what in the current input mode.
class PadMenuScene final : public engine::Node, public game::SceneControls {
 public:
  PadMenuScene() : Node("PadMenuScene") {
    auto* layer = add_child(std::make_unique<engine::ui::CanvasLayer>("Hints", 105));
    hints_ = layer->add_child(std::make_unique<engine::ui::Label>("KeyHints"));
    hints_->set_auto_translate(false);
    hints_->set_theme(framework::menu_theme());
    hints_->set_theme_type("Note");
    hints_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::BOTTOM_WIDE, 18);
    hints_->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    Controls::watch(*hints_, [this] { refresh(); });
    refresh();
  }
  bool pointer_only_menu() const override { return true; }

 private:
  void refresh() {
    const std::string keyboard = Controls::key_label(engine::KEY_ENTER) + " 选择    " +
                                 Controls::key_label(engine::KEY_ESCAPE) + " 返回    Tab 切换";
    hints_->set_text(
        Controls::hint(keyboard, "A 选择    B 返回    十字键 切换    右摇杆 指针", "轻触 选择"));
  }
  engine::ui::Label* hints_ = nullptr;
};

int bad_usage(const std::string& message) {
  std::fprintf(stderr, "pad_menu_check: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  std::string error;
  if (!engine::parse_launch_options(std::vector<std::string>(argv + 1, argv + argc), options,
                                    error)) {
    return bad_usage(error);
  }
  engine::LoopSettings loop;
  if (!options.input_script.empty() &&
      !engine::load_input_script(options.input_script, loop.script, error)) {
    return bad_usage(error);
  }
  engine::set_user_data_dir(options.user_data.empty() ? engine::default_user_data_dir()
                                                      : options.user_data);
  if (engine::make_dirs(engine::user_data_dir()) != engine::Error::OK) return 1;
  engine::open_log_file();
  engine::load_translations();
  engine::set_locale(options.lang.empty() ? engine::DEFAULT_LOCALE : options.lang);

  engine::PlatformConfig config;
  config.backend = options.backend;
  config.width = options.width;
  config.height = options.height;
  std::unique_ptr<engine::Platform> platform = engine::make_platform(config);
  if (!platform->start(&error)) {
    engine::log_error("PLATFORM cannot start: " + error);
    return 1;
  }
  if (options.backend != engine::Backend::SDL) {
    loop.fixed_dt = 1.0 / 60.0;
    loop.pace = options.frames == 0;
  }
  loop.max_frames = options.frames;
  loop.screenshot = options.screenshot;

  int code = 0;
  {
    game::MenuProgram client(*platform, options.lang);
    engine::Node* root = client.tree().root();
    // The application shell's platform input module holds the input layer.
    root->add_child(std::make_unique<PadMenuScene>());
    code = engine::run_loop(*platform, client, std::move(loop));
  }
  platform.reset();
  engine::close_log_file();
  return code;
}
