// look_screens: opens the wardrobe workshop or the character creator on its own, as the title
// screen will, with the real input layer in front, so input scripts can play them and
// screenshots show them. The creator's confirmed look is written to <user data>/confirmed.json,
// where the new game would take it.
//   look_screens --offscreen --window 1280x720 --screen=workshop|creator [--show=STATE]
//                [--touch] [--seed=N] --input-script run.txt --user-data DIR
// STATE sets a screen up before the first frame for a screenshot: expression, save, manage,
// (creator) section0..3, picker, save_prompt, discard, intro.
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/files.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/theme.hpp"
#include "framework/storage/document_store.hpp"
#include "game/app/app.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "tools/look_screens/screens.hpp"

namespace {

// The screen's scene as the input layer sees it: a menu worked by focus, so pad buttons move and
// press the focus as they will when the title screen opens it.
class ScreenRoot final : public engine::ui::Control, public game::SceneControls {
 public:
  ScreenRoot() : Control("Root") {}
  bool pointer_only_menu() const override { return true; }
};

struct Options {
  std::string screen = "workshop", show;
  bool touch = false, pad = false;
  long long seed = 7;
  std::string lang;
};

class LookScreens final : public engine::FrameClient {
 public:
  LookScreens(engine::Platform& platform, Options options)
      : platform_(platform), options_(std::move(options)) {
    engine::Input& in = engine::Input::current();
    in.set_sink([this](engine::InputEvent& e) { tree_.input(e); });
    in.set_touchscreen_available(options_.touch || platform.touchscreen());
    gui_.set_scaling(engine::ui::ScaleMode::EXPAND, {1280.0f, 720.0f});
    game::Controls::drive_pointer_shape(gui_);
    fit();
    game::use_figure_programs(platform.renderer());
    app_ = std::make_unique<game::App>();
    game::AppPlatform host;
    host.headless = true;
    app_->start_up(tree_, host);
    // The shell applies the stored language; a --lang of the run wins over it.
    if (!options_.lang.empty()) engine::set_locale(options_.lang);
    // A pad in hand from the start: the screens open as they do for a pad player.
    if (options_.pad) game::Controls::state().mode = game::Controls::PAD;
    auto root = std::make_unique<ScreenRoot>();
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    root_ = tree_.root()->add_child(std::move(root));
    screen_ = open_look_screen(
        root_, *app_->storage, options_.screen, std::uint64_t(options_.seed),
        [](const std::string& look) {
          const std::string path = engine::user_data_dir() + "/confirmed.json";
          std::ofstream(path) << look << "\n";
          std::printf("look_screens: confirmed %s\n", look.c_str());
        },
        [] { std::printf("look_screens: closed\n"); });
  }
  ~LookScreens() override {
    engine::Input::current().set_sink({});
    root_ = nullptr;
    app_.reset();
    game::use_figure_programs(nullptr);
  }
  void input(engine::InputEvent& e) override { engine::Input::current().dispatch(e); }
  void frame(double dt) override {
    fit();
    if (frame_ == 1 && options_.touch) game::Controls::state().mode = game::Controls::TOUCH;
    if (frame_ == 1 && options_.touch) game::Controls::changed().emit();
    if (frame_ == 2) set_up(options_.show);
    ++frame_;
    tree_.process_frame(dt);
    engine::Input::current().end_frame();
    platform_.set_cursor(gui_.cursor_shape());
  }
  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::Color::rgb8(0x2A2723));
    list_.clear();
    gui_.draw(list_);
    const auto offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    game::note_frame_drawn();
  }

 private:
  void fit() {
    const auto d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }
  void set_up(const std::string& show) {
    if (!show.empty() && screen_.set_up) screen_.set_up(show);
  }
  engine::Platform& platform_;
  Options options_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  std::unique_ptr<game::App> app_;
  engine::ui::Control* root_ = nullptr;
  OpenedScreen screen_;
  engine::DrawList list_;
  int frame_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("look_screens", argc, argv, start); code >= 0) return code;
  Options options;
  options.lang = start.options.lang;
  for (const std::string& arg : start.options.start_arguments) {
    if (arg.rfind("--screen=", 0) == 0) options.screen = arg.substr(9);
    if (arg.rfind("--show=", 0) == 0) options.show = arg.substr(7);
    if (arg.rfind("--seed=", 0) == 0) options.seed = std::stoll(arg.substr(7));
    if (arg == "--touch") options.touch = true;
    if (arg == "--pad") options.pad = true;
  }
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.draw_only_saved = true;  // the picture is the last frame
  if (start.options.frames > 0) loop.max_frames = start.options.frames;
  int code = 0;
  {
    LookScreens client(*start.platform, options);
    code = engine::run_loop(*start.platform, client, std::move(loop));
  }
  game::finish_program(start);
  return code;
}
