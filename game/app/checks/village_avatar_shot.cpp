// A look at the player's own figure in the running village: a village scene whose introduction
// is over, the player outside the manor with a wood axe on the hotbar; after a second of frames
// it swings the axe, and the frame near the swing's contact is saved.
//   village_avatar_shot --offscreen --lang=en --screenshot out.png
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/theme.hpp"
#include "game/app/app.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

constexpr int SWING_FRAME = 60;

class Shot final : public engine::FrameClient {
 public:
  Shot(engine::Platform& platform, const std::string& lang) : platform_(platform) {
    gui_.set_scaling(engine::ui::ScaleMode::EXPAND, {1280.0f, 720.0f});
    fit();
    app_ = std::make_unique<game::App>();
    game::AppPlatform host;
    host.headless = true;  // no debug overlay in the picture
    app_->start_up(tree_, host);
    game::use_figure_programs(platform.renderer());  // as the menu program does at its start
    // The settings' language would win over the command line's, as in the menu program.
    if (!lang.empty()) engine::set_locale(lang);
    auto made = std::make_unique<vellmar::VillageScene>();
    auto village = std::make_unique<vellmar::Village>(1);
    vellmar::Village& v = *village;
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["inside_manor"] = false;
    v.player["facing"] = 0.9;
    vellmar::Grid::put_at(v.player["hotbar"], "wood_axe", engine::Value::object(), 1, {0, 0}, 1);
    made->install(std::move(village));
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto frame = std::make_unique<engine::ui::Control>("Host");
    frame->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    engine::Node* placed = tree_.root()->add_child(std::move(frame));
    scene_ = placed->add_child(std::move(made));
  }
  ~Shot() override {
    tree_.root()->remove_child(scene_->parent());
    game::use_figure_programs(nullptr);
    app_.reset();
  }
  void input(engine::InputEvent&) override {}
  void frame(double dt) override {
    fit();
    ++frame_;
    if (frame_ == 2) scene_->zoom_village(10.0);  // as close as the player may come
    if (frame_ == SWING_FRAME) {
      const double length = scene_->pioneer.perform("SwordSlash", 2.2, "wood_axe");
      std::printf("swing: %.2f s%s\n", length, scene_->pioneer.body ? "" : " (no figure)");
      std::printf("player at %.2f, %.2f; zoom %.2f\n", engine::get_real(scene_->sim().player, "x"),
                  engine::get_real(scene_->sim().player, "y"), scene_->world->scale);
      if (scene_->pioneer.body)
        std::printf("contact after %.3f s\n",
                    scene_->pioneer.body->marker_time("work/SwordSlash", "Strike") / 2.2);
    }
    tree_.process_frame(dt);
  }
  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const auto offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
  }

 private:
  void fit() {
    const auto d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }
  engine::Platform& platform_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  std::unique_ptr<game::App> app_;
  vellmar::VillageScene* scene_ = nullptr;
  engine::DrawList list_;
  int frame_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("village_avatar_shot", argc, argv, start); code >= 0)
    return code;
  if (!game::load_village_rules()) return 1;
  // Fixed 1/60 s frames as fast as they draw, ending near the swing's contact.
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = start.options.frames > 0 ? start.options.frames : SWING_FRAME + 12;
  int code = 0;
  {
    Shot client(*start.platform, start.options.lang);
    code = engine::run_loop(*start.platform, client, std::move(loop));
  }
  game::finish_program(start);
  return code;
}
