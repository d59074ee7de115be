// Screenshots of the village scene's interaction in the real renderer: the dock merchant's first
// greeting, the fatigue tip, and the ground highlight of the tool in front of the player, valid
// and refused; one PNG each into the folder given.
//
//   interaction_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cmath>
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
#include "game/app/village_rules.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;
using vellmar::Land;
using vellmar::Village;
using vellmar::VillageScene;

struct Shot {
  std::string name;
  std::function<void(VillageScene&)> set_up;
  std::function<void(VillageScene&)> tear_down;
  // Runs a second after the set-up, once the camera has come round; the picture is taken
  // `settle` frames after that.
  std::function<void(VillageScene&)> late = nullptr;
  int settle = 30;
};

void hold(Village& v, const std::string& item) {
  json& bar = v.player["hotbar"];
  if (vellmar::ItemPieceRecord* p = vellmar::Grid::at_cell(bar, {11, 0}))
    vellmar::Grid::remove(bar, int((*p)["id"]));
  v.player["hotbar_slot"] = 11;
  if (!item.empty()) vellmar::Grid::put_at(bar, item, json::object(), 1, {11, 0}, 9001);
}

// Open grass with open grass in the next row: the player stands on the first, facing the second.
void stand_before_grass(VillageScene& s) {
  Village& v = s.sim();
  const std::string hand = s.equipped_item();
  hold(v, "hoe");
  for (int y = 16; y < 40; ++y)
    for (int x = 6; x < 26; ++x) {
      // A clearing: the cells around both are open grass without a spot to gather.
      bool clear = true;
      for (int dy = 0; dy <= 1 && clear; ++dy)
        for (int dx = -1; dx <= 1 && clear; ++dx) {
          const int c = Land::index({x + dx, y + dy});
          clear = c >= 0 && v.land.ground[c] == Land::GRASS && v.building_at(c) < 0 &&
                  s.pioneer.remaining(c) == 0 && s.pioneer.resource_tool(c).empty();
        }
      if (!clear) continue;
      v.player["x"] = double(x);
      v.player["y"] = double(y);
      v.player["facing"] = 0.0;
      if (!s.can_apply_tool(s.front_tool_target("hoe"), "hoe")) continue;  // not tillable here
      hold(v, hand);
      return;
    }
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
    // The hoe over tillable grass, and seeds over the same grass, which must be tilled first.
    shots_.push_back({"highlight_valid",
                      [](VillageScene& s) {
                        stand_before_grass(s);
                        hold(s.sim(), "hoe");
                      },
                      nullptr});
    shots_.push_back(
        {"highlight_invalid", [](VillageScene& s) { hold(s.sim(), "seed_wheat"); }, nullptr});
    // Tiredness told above the belt, with the hint to eat.
    shots_.push_back({"fatigue_tip",
                      [](VillageScene& s) {
                        vellmar::Quests::mark_story_seen(s.sim(), "first_meal_tip");
                        stand_before_grass(s);
                        s.sim().player["stamina"] = vellmar::Homestead::tired_stamina() - 1.0;
                      },
                      [](VillageScene& s) { s.sim().player["stamina"] = 100.0; }, nullptr, 60});
    // The dock merchant's first greeting beside a ship moored today.
    shots_.push_back(
        {"merchant_greeting",
         [](VillageScene& s) {
           Village& v = s.sim();
           const int dock = Land::index({9, 13});
           v.add_house(dock, "market");
           v.MARKET = dock;
           v.merchant_day = v.day;
           const int berth = vellmar::Harbor::berth(v, dock);
           const vellmar::MapPoint at = Land::lot_point(berth);
           v.fleet = json::array({json{
               {"site", dock},
               {"path", json::array({json::array({at.x - 3.0, at.y}), json::array({at.x, at.y})})},
               {"phase", "inbound"},
               {"distance", 0.5},
               {"yaw", 0.0},
               {"delay", 0.0},
               {"held", false},
               {"mooring", berth},
               {"voyage_day", v.day}}});
           vellmar::Harbor::complete_arrival(v, v.fleet[0]);
           v.player["x"] = 9.0;
           v.player["y"] = 12.2;
           hold(v, "");
         },
         [](VillageScene& s) {
           if (s.merchant_dialogue) s.merchant_dialogue->dismiss();
         },
         [](VillageScene& s) { s.talk_to_dock_merchant(s.sim().MARKET); }, 300});
  }

  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (late_ > 0 && --late_ == 0 && shots_[next_].late) shots_[next_].late(*scene_);
    if (waiting_ > 0) return;
    if (next_ >= shots_.size()) return;
    if (next_ > 0 && shots_[next_ - 1].tear_down) shots_[next_ - 1].tear_down(*scene_);
    shots_[next_].set_up(*scene_);
    late_ = 60;
    waiting_ = 60 + shots_[next_].settle;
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
    std::fprintf(stderr, "interaction_shots: %s at (%.2f, %.2f), aiming at %d (%s)\n",
                 shots_[next_].name.c_str(), scene_->pioneer.point().x, scene_->pioneer.point().y,
                 scene_->world->tool_target, scene_->world->tool_valid ? "valid" : "refused");
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "interaction_shots: cannot write %s\n", path.c_str());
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
  int waiting_ = 0, late_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("interaction_shots", argc, argv, start); code >= 0)
    return code;
  std::string out = ".";
  for (const std::string& a : start.options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = 1500;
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
