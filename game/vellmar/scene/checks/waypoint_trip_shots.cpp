// Screenshots of the quest waypoint, a map trip and the goods receipt in the real renderer: the
// edge compass pointing at the town road from the far side of the village, kept clear of the
// sundial; the player walking a map trip; and the receipt over the belt after a gathering. One
// PNG each into the folder given.
//
//   waypoint_trip_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/quest_waypoint.hpp"
#include "game/vellmar/ui/sundial_clock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::Village;
using vellmar::VillageScene;

struct Shot {
  std::string name;
  std::function<void(VillageScene&)> set_up;
  int settle = 180;
};

// A village pin far off screen beyond the sundial, as the camera stands now: the compass heads
// for the sundial's corner and has to give way to it.
std::optional<vellmar::QuestPin> pin_beyond_sundial(VillageScene& s) {
  const engine::ui::vec2 size = s.map_frame->size();
  const engine::ui::Rect2 dial = s.sundial_hud->global_rect();
  const engine::ui::vec2 centre = size * 0.5f;
  const engine::ui::vec2 aim = centre + (dial.position + dial.size * 0.5f - centre) * 2.5f;
  vellmar::QuestPin pin;
  float best = 1e30f;
  for (int y = 0; y < vellmar::Land::H; ++y)
    for (int x = 0; x < vellmar::Land::W; ++x) {
      const auto at = s.view3d->project({double(x), 1.0, double(y)});
      if (!at) continue;
      const engine::ui::vec2 d = *at * (size / s.view3d->size()) - aim;
      if (d.x * d.x + d.y * d.y < best)
        best = d.x * d.x + d.y * d.y, pin.p = {double(x), double(y)};
    }
  const auto story = s.quest_card->rules.story("seed");
  pin.title = story ? story->title : std::string();
  return pin;
}

void stand_at(VillageScene& s, MapPoint p) {
  if (s.guide) s.guide->hide();  // the welcome card is read
  const MapPoint at = s.pioneer._free_near(p);
  s.sim().player["x"] = at.x;
  s.sim().player["y"] = at.y;
  s.world->focus = at;
  s.refit();
}

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    if (!game::load_village_rules()) failed_ = true;
    auto made = std::make_unique<VillageScene>();
    Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["inside_manor"] = false;
    v.clock = 0.4;
    made->set_process(false);
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    scene_->quest_target = [s = scene_](Village&) { return pin_beyond_sundial(*s); };
    // The quest lies far beyond the sundial's corner: the compass stands at the edge beside it.
    shots_.push_back({"waypoint_compass", [](VillageScene& s) {
                        stand_at(s, {24.0, 40.0});
                        s.quest_card->waypoint_time = 0.0;
                      }});
    // A trip picked on the map, walked without a key pressed.
    shots_.push_back({"trip_under_way",
                      [](VillageScene& s) {
                        stand_at(s, {24.0, 40.0});
                        s.start_atlas_trip("village", s.pioneer._free_near({18.0, 40.0}), true);
                      },
                      90});
    // Wood and stone gathered in one go share one receipt.
    shots_.push_back({"receipt_popup",
                      [](VillageScene& s) {
                        s.cancel_atlas_trip();
                        for (int i = 0; i < 3; ++i) vellmar::player_add_item(s.sim(), "wood");
                        for (int i = 0; i < 2; ++i) vellmar::player_add_item(s.sim(), "rock");
                      },
                      20});
  }

  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (waiting_ > 0) return;
    if (next_ >= shots_.size()) return;
    shots_[next_].set_up(*scene_);
    waiting_ = shots_[next_].settle;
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
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    std::fprintf(stderr, "waypoint_trip_shots: %s at (%.2f, %.2f), marker %s at (%.0f, %.0f)\n",
                 shots_[next_].name.c_str(), scene_->pioneer.point().x, scene_->pioneer.point().y,
                 scene_->waypoint->is_offscreen ? "compass" : "beacon",
                 scene_->waypoint->marker_pos.x, scene_->waypoint->marker_pos.y);
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "waypoint_trip_shots: cannot write %s\n", path.c_str());
      failed_ = true;
    }
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  VillageScene* scene_ = nullptr;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("waypoint_trip_shots", argc, argv, start); code >= 0)
    return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 1200;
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
