// Screenshots of the village scene's interaction in the real renderer: the dock merchant's first
// greeting, the fatigue tip in the village and in the town, and the ground highlight of the tool
// in front of the player, valid and refused; one PNG each into the folder given.
//
//   interaction_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShot;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

using nlohmann::json;
using vellmar::Land;
using vellmar::Village;
using vellmar::VillageScene;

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

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "interaction_shots") {
    late_frames = 60;
    settle_frames = 30;
    mount_outdoor_village();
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
    // Tiredness told in the market town: on the town's own belt, with the town's rest hint
    // (last, so that the player comes to it rested).
    shots_.push_back({"town_fatigue_tip",
                      [](VillageScene& s) {
                        vellmar::Quests::mark_story_seen(s.sim(), "first_meal_tip");
                        s.VillageScene::enter_town(false);
                        s.sim().player["stamina"] = vellmar::Homestead::tired_stamina() - 1.0;
                      },
                      [](VillageScene& s) {
                        s.sim().player["stamina"] = 100.0;
                        s.return_from_town();
                      },
                      nullptr, 60});
  }

 protected:
  void before_picture(const SceneShot& shot) override {
    std::fprintf(stderr, "interaction_shots: %s at (%.2f, %.2f), aiming at %d (%s)\n",
                 shot.name.c_str(), scene_->pioneer.point().x, scene_->pioneer.point().y,
                 scene_->world->tool_target, scene_->world->tool_valid ? "valid" : "refused");
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "interaction_shots", argc, argv, 1500,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
