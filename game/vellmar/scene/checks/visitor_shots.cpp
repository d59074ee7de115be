// Screenshots of the village's visitors in the real renderer: the hunter's morning visit at the
// manor gate, the household visitor waiting with its prompt, and a building dropped on the map
// by touch waiting for the placement bar; one PNG each into the folder given.
//
//   visitor_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <any>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// Puts the player at a point with the camera over it.
void stand(vellmar::VillageScene& s, vellmar::MapPoint at, vellmar::MapPoint look = {0, 0}) {
  s.sim().player["x"] = at.x;
  s.sim().player["y"] = at.y;
  s.world->focus = {at.x + look.x, at.y + look.y};
  s.refit();
  s.world->display(0.0);
  // The view follows at once, also under a world modal that holds the frame back.
  if (s.view3d) s.view3d->sync(0.0, 0.0);
}

struct Shot {
  std::string name;
  std::function<void(vellmar::VillageScene&)> set_up;
  int frames;  // frames to settle before the picture
};

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "done";
    v.player["welcome_hint_seen"] = true;
    v.player["guide_step"] = 6;
    v.day = 5;
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    // The terrain builds over the first frames; the player waits away from the gate meanwhile.
    shots_.push_back({"", [](vellmar::VillageScene& s) { stand(s, {6.0, 12.0}); }, 300});
    // The hunter comes on the fifth day to a player by the gate.
    shots_.push_back({"hunter_visit",
                      [](vellmar::VillageScene& s) {
                        const vellmar::MapPoint g = s.manor_gate();
                        // The camera a little south, so the gate shows above the guest's box.
                        stand(s, {g.x + 1.4, g.y + 1.8}, {1.5, 1.5});
                      },
                      240});
    // The household visitor has walked in and waits; the player stands beside it.
    shots_.push_back({"visitor_prompt",
                      [](vellmar::VillageScene& s) {
                        for (int i = 0; i < 8 && s.hunter_dialogue->visible(); ++i)
                          s.hunter_dialogue->advance();
                        for (int i = 0; i < 800 && !s.household_ready(); ++i)
                          s.sync_household_visitor(0.05);
                        if (!s.household_visitor) return;
                        const vellmar::MapPoint at = s.household_visitor->point;
                        stand(s, {at.x - 0.9, at.y - 0.3});
                        s.prompt_timer = 0.0;
                      },
                      60});
    // A storehouse dragged from the catalogue and dropped by touch: the plot is chosen, the bar
    // asks.
    shots_.push_back(
        {"touch_drop",
         [](vellmar::VillageScene& s) {
           game::Controls::state().mode = game::Controls::TOUCH;
           const vellmar::MapPoint at{8.0, 14.0};
           stand(s, at);
           s.sim().copper = 5000;
           // The first plot near the middle of the map a storehouse may stand on.
           engine::ui::vec2 chosen = s.map_frame->size() * 0.5f;
           s.set_tool("warehouse");
           bool found = false;
           for (float dy = -120.0f; dy <= 160.0f && !found; dy += 40.0f) {
             for (float dx = -360.0f; dx <= 360.0f && !found; dx += 40.0f) {
               const engine::ui::vec2 p = s.map_frame->size() * 0.5f + engine::ui::vec2{dx, dy};
               s.pending_build_lot = s.pick_build_lot(p);
               if (s.pending_build_lot < 0) continue;
               found = !s.placement_bar_state().warning;
               if (found) chosen = p;
             }
           }
           s.set_tool("");
           s.pending_build_lot = -1;
           const engine::Value record = s.start_drag({0, 0}, "warehouse");
           s.drop(chosen, std::any(record));
         },
         30});
  }

  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (waiting_ > 0 || next_ >= shots_.size()) return;
    shots_[next_].set_up(*scene_);
    waiting_ = shots_[next_].frames;
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const engine::ui::vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    if (waiting_ == 0 || --waiting_ > 0) return;
    if (shots_[next_].name.empty()) return void(++next_);
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "visitor_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  vellmar::VillageScene* scene_ = nullptr;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("visitor_shots", argc, argv, start); code >= 0) return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 2000;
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
