// Pictures of a raid on the coastal watch in the real renderer, one PNG a stage into the folder
// given: the beacon lit in the village, the raiders landing, the deployment dock with its cards
// and a card's inspector, the fight, the march home and the battle report back in the village.
//
//   coastal_watch_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/checks/raid_village.hpp"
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
    auto watch = [this] { return scene_->coastal_watch; };
    stages_ = {
        {"waiting", [](vellmar::VillageScene& s) { s.VillageScene::open_coastal_watch(false); },
         40},
        {"beacon",
         [](vellmar::VillageScene& s) {
           if (s.coastal_watch) s.coastal_watch->close();
           Value& d = vellmar::Defense::state(s.sim());
           d["due"] = s.sim().day;
           vellmar::Defense::prepare(s.sim());
           s.VillageScene::open_coastal_watch(false);
         },
         100},
        {"landing", nullptr, 330},
        {"deployment",
         [watch](vellmar::VillageScene&) {
           if (auto* w = watch()) w->end_intro();
         },
         90},
        {"dock_inspector",
         [watch](vellmar::VillageScene&) {
           auto* w = watch();
           if (!w) return;
           w->toggle_villager(5);
           w->toggle_villager(6);
           w->hovered_card_id = 6;
           const engine::ui::vec2 at = w->card_frame->global_position() +
                                       engine::ui::vec2{w->card_frame->size().x * 0.5f, 40.0f};
           w->pointer = [at] { return at; };
         },
         120},
        {"combat",
         [watch](vellmar::VillageScene&) {
           auto* w = watch();
           if (!w) return;
           w->hovered_card_id = -1;
           w->pointer = nullptr;
           w->hide_inspector();
           w->begin();
         },
         260},
        {"homecoming", nullptr, 1},
        {"report", nullptr, 1},
    };
  }

  bool wants_quit() const override { return done_ || frames_ > 20000; }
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
    // The fight runs to its march, and the march to the report at home.
    if (stage.name == "homecoming") {
      auto* w = scene_->coastal_watch;
      const bool marching = w && w->parade && w->curtain_alpha < 0.05 && march_frames_++ > 200;
      if (!marching) return;
    } else if (stage.name == "report") {
      if (!scene_->battle_report || scene_->travel_fan->visible()) return;
      if (++report_frames_ < 40) return;
    } else if (--left_ > 0) {
      return;
    }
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
      std::fprintf(stderr, "coastal_watch_shots: cannot write %s\n", path.c_str());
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
  int left_ = 0, frames_ = 0, march_frames_ = 0, report_frames_ = 0;
  bool begun_ = false, capture_ = false, done_ = false, failed_ = false, figures_ = false;
  int skipped_ = 0;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("coastal_watch_shots", argc, argv, start); code >= 0)
    return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 20000;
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
