// Pictures of the hero's fighting on floor 1 in the real renderer: each cut's arc at the moment it
// lands, the finisher's cleave with its ground arc, a dash strike, a steel blade's cut with the
// hit star on a wolf, a charged shot's sparks, and an empty quiver's note, one PNG each into the
// folder given.
//
//   range_combat_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <memory>
#include <string>

#include "engine/render/camera.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::MapPoint;
using vellmar::RangeExpedition;

// A new screen as the village book, on floor 1, the camera over the hero.
RangeExpedition& floor_one(vellmar::VillageScene& s) {
  if (s.expedition) s.close_village_book();
  vellmar::Village& v = s.sim();
  v.weather_seed = 20270103;
  v.player["range_survey"] = {{"day", v.day}, {"deepest", 1}, {"layout_seed", 20270103}};
  auto* screen = s.add_child(std::make_unique<RangeExpedition>());
  s.village_book = screen;
  s.expedition = screen;
  screen->open(s, "", 1);
  const engine::Vec3 aim = screen->floor_point({screen->pos.x, screen->pos.y - 0.8}, 0.0);
  screen->camera.target = aim;
  screen->camera.position = aim + engine::Vec3{18.0f, 18.0f, 18.0f};
  return *screen;
}

// Lands a cut of the step as the hand starts it, facing `face`.
void cut(RangeExpedition& x, int step, bool dash, MapPoint face, const std::string& weapon,
         double lean = 0.0) {
  x.weapon = weapon;
  x.face = face;
  x.chain = step;
  x.finisher = step == 3;
  x.dash_strike_active = dash;
  const RangeExpedition::CutRecord& c = RangeExpedition::CUTS[std::size_t(step - 1)];
  x.cut_phase = {c.windup, c.active, c.recovery};
  x.attack = c.attack();
  x.cut_clip = std::string(dash ? RangeExpedition::DASH_STRIKE_CLIP : c.clip);
  x.cut_age = 0.0;
  x.cut_hit = false;
  x.cut_lean = lean;
  x.pose_cut(c.windup + 0.001);
  // A little way into the trail's life, as the eye catches it.
  x.viewport3->world.update(0.04f);
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "range_combat_shots") {
    mount_outdoor_village();
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    shots_.push_back({"cut_1", [](vellmar::VillageScene& s) {
                        cut(floor_one(s), 1, false, {0.0, -1.0}, "sword");
                      }});
    shots_.push_back({"cut_2", [](vellmar::VillageScene& s) {
                        cut(floor_one(s), 2, false, {0.0, -1.0}, "sword");
                      }});
    shots_.push_back({"cut_3_cleave", [](vellmar::VillageScene& s) {
                        cut(floor_one(s), 3, false, {0.0, -1.0}, "sword");
                      }});
    shots_.push_back({"dash_strike", [](vellmar::VillageScene& s) {
                        cut(floor_one(s), 1, true, {0.7071, -0.7071}, "bronze_blade");
                      }});
    shots_.push_back({"steel_hit_star", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = floor_one(s);
                        cut(x, 2, false, {-0.7071, -0.7071}, "steel_blade", 1.0);
                        const MapPoint at{x.pos.x - 0.8, x.pos.y - 0.8};
                        vellmar::Slash::impact(x.viewport3->world, x.world, x.floor_point(at, 0.5),
                                               1, true, vellmar::Slash::impact_roll(2),
                                               &x.camera);
                      }});
    shots_.push_back({"charged_shot", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = floor_one(s);
                        vellmar::player_add_item(s.sim(), "fang_arrow");
                        x.face = {0.0, -1.0};
                        x.draw_time = RangeExpedition::FULL_DRAW;
                        x.release_bow({0.0, -1.0});
                        x.viewport3->world.update(0.06f);
                      }});
    shots_.push_back({"no_arrows", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = floor_one(s);
                        x.draw_time = 0.5;
                        x.release_bow();
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "range_combat_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
