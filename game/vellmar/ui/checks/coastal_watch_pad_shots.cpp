// Pictures of the coastal watch played with a gamepad, one PNG a stage into the folder given: the
// landing with its skip button focused, the roster's hint over the dock with the selected card
// inspected, the cell cursor over a member's cell with the swap hint, and the fight's caption
// with a raider stepped to in the inspector.
//
//   coastal_watch_pad_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/keys.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/checks/raid_village.hpp"
#include "game/vellmar/ui/coastal_watch_pad.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;

// A stage: what to do when it begins, then how many frames until its picture.
struct Stage {
  std::string name;
  std::function<void(vellmar::VillageScene&)> begin;
  int frames = 20;
};

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    scene_ = &vellmar::checks::mount_raid_village(tree_);
    auto pad = [this] {
      return scene_->coastal_watch ? scene_->coastal_watch->pad_controls : nullptr;
    };
    stages_ = {
        {"pad_landing",
         [](vellmar::VillageScene& s) {
           Value& d = vellmar::Defense::state(s.sim());
           d["due"] = s.sim().day;
           vellmar::Defense::prepare(s.sim())["beacon_seen"] = true;
           s.VillageScene::open_coastal_watch(false);
           // The gamepad becomes the input: the layer follows the change of mode.
           game::Controls::state().mode = game::Controls::PAD;
           game::Controls::changed().emit();
         },
         200},
        {"pad_roster",
         [pad](vellmar::VillageScene&) {
           if (auto* p = pad()) {
             p->handle_pad_button(engine::PAD_BUTTON_A, true);  // the landing skipped
           }
         },
         120},
        {"pad_card",
         [pad](vellmar::VillageScene&) {
           if (auto* p = pad()) p->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
         },
         20},
        {"pad_swap",
         [pad](vellmar::VillageScene& s) {
           auto* p = pad();
           if (!p) return;
           p->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);
           p->handle_pad_button(engine::PAD_BUTTON_A, true);
           // Back to the first card, its cursor on, then over another member's cell.
           const Value& allies = vellmar::Defense::state(s.sim())["match"]["allies"];
           for (const Value& ally : allies)
             if (engine::get_int(ally, "id") != p->selected_id) {
               p->cell = int(engine::get_int(ally, "cell"));
               break;
             }
           p->sync();
         },
         40},
        {"pad_combat",
         [pad](vellmar::VillageScene& s) {
           auto* p = pad();
           if (!p || !s.coastal_watch) return;
           p->handle_pad_button(engine::PAD_BUTTON_B, true);
           s.coastal_watch->begin();
         },
         200},
        {"pad_inspector",
         [pad](vellmar::VillageScene&) {
           if (auto* p = pad()) p->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);
         },
         30},
    };
  }

  bool wants_quit() const override { return done_ || frames_ > 5000; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    ++frames_;
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (capture_ || next_ >= stages_.size()) return;
    Stage& stage = stages_[next_];
    if (!begun_) {
      begun_ = true;
      if (stage.begin) stage.begin(*scene_);
      left_ = stage.frames;
    }
    if (--left_ > 0) return;
    capture_ = true;
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    if (!figures_) game::use_figure_programs(&renderer), figures_ = true;
    // The software renderer is slow: between the stages' pictures only every tenth frame is
    // drawn (the pictures that stages wait for are drawn on each of their frames).
    if (!capture_ && ++skipped_ % 10 != 0 && frames_ > 5) return;
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const engine::ui::vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    if (!capture_) return;
    capture_ = false;
    const std::string path = out_ + "/" + stages_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "coastal_watch_pad_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    ++next_;
    begun_ = false;
    done_ = next_ >= stages_.size();
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  vellmar::VillageScene* scene_ = nullptr;
  std::vector<Stage> stages_;
  std::size_t next_ = 0;
  int left_ = 0, frames_ = 0;
  bool begun_ = false, capture_ = false, done_ = false, failed_ = false, figures_ = false;
  int skipped_ = 0;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("coastal_watch_pad_shots", argc, argv, start); code >= 0)
    return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 5000;
  int code = 0;
  bool failed = false;
  {
    Shots shots(*start.platform, out);
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    failed = shots.failed();
  }
  game::finish_program(start);
  return code != 0 ? code : failed ? 1 : 0;
}
