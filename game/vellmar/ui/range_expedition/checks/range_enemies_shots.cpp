// Pictures of the floor's enemies in action in the real renderer: floor 14's boss and its pack
// winding up around the hero with their warning lanes under the boss's bar, floor 81's raiders
// with the chief's gong ring widening, and a fox locked under the hero with its footprint and
// burrow trail, one PNG each into the folder given.
//
//   range_enemies_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/camera.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::MapPoint;
using vellmar::RangeExpedition;
using Enemy = RangeExpedition::FloorEnemyRecord;

// A new screen as the village book, opened at the station below `floor` and climbed to it.
RangeExpedition& climb(vellmar::VillageScene& s, int floor) {
  if (s.expedition) s.close_village_book();
  vellmar::Village& v = s.sim();
  v.weather_seed = 20270103;
  v.player["range_survey"] = {{"day", v.day}, {"deepest", floor}, {"layout_seed", 20270103}};
  auto* screen = s.add_child(std::make_unique<RangeExpedition>());
  s.village_book = screen;
  s.expedition = screen;
  const int station = floor < 5 ? 1 : floor / 5 * 5;
  screen->open(s, "", station);
  for (int d = station; d < floor; ++d) {
    const engine::Value info = vellmar::Mining::route_info(v, d);
    if (!info["choices"].empty())
      vellmar::Mining::choose_route(v, d, info["choices"][0].get<std::string>());
    screen->enter_range(d + 1);
  }
  v.player["hp"] = 100.0;
  return *screen;
}

void look_at(RangeExpedition& x, MapPoint at, float height = 0.0f) {
  const engine::Vec3 aim = x.floor_point(at, 0.0);
  x.camera.target = aim;
  x.camera.position = aim + engine::Vec3{18.0f, 18.0f, 18.0f};
  if (height > 0.0f) x.camera.ortho_height = height;
}

// Moves the floor's enemies and flights on by 60 steps a second, the hero standing still and
// beyond harm, until `done` holds or `seconds` pass.
void fight(RangeExpedition& x, double seconds, const std::function<bool()>& done = {}) {
  const double dt = 1.0 / 60.0;
  for (double t = 0.0; t < seconds; t += dt) {
    if (done && done()) return;
    x.safe = 1.0;
    for (std::size_t i = 0; i < x.tracks.size(); ++i) x.tick_enemy(x.tracks[i], dt);
    const auto flying = x.arrows;
    for (const auto& a : flying) x.tick_arrow(a, dt);
    x.tick_floor(dt);
    x.viewport3->world.update(float(dt));
  }
}

// Gathers the floor's enemies of the kinds in a ring around the hero, aware of it.
void gather(RangeExpedition& x, double radius, const std::function<bool(const Enemy&)>& which) {
  int n = 0;
  for (const Enemy& e : x.tracks) n += which(e);
  int i = 0;
  for (Enemy& e : x.tracks) {
    if (!which(e)) continue;
    const double a = 0.6 + 2.0 * 3.141592653589793 * i++ / std::max(1, n);
    e.p = x.free_site({x.pos.x + std::cos(a) * radius, x.pos.y + std::sin(a) * radius});
    e.alerted = true;
  }
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "range_enemies_shots") {
    mount_outdoor_village();
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    shots_.push_back({"floor_14_boss_lanes", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = climb(s, 14);
                        // The boss and its nearest kin, caught in their wind-ups.
                        gather(x, 1.2, [](const Enemy& e) { return e.kind <= 3; });
                        fight(x, 3.0, [&] {
                          int winding = 0;
                          for (const Enemy& e : x.tracks)
                            winding += e.state == "wind" && e.t < 0.5;
                          return winding >= 2;
                        });
                        look_at(x, x.pos, 4.2f);
                      }});
    shots_.push_back({"floor_81_gong", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = climb(s, 81);
                        gather(x, 2.4, [](const Enemy& e) { return e.kind >= 4; });
                        // The chief stands within its reach, the others further round.
                        for (Enemy& e : x.tracks)
                          if (e.kind == 7) e.p = x.free_site({x.pos.x + 2.0, x.pos.y - 0.6});
                        const int rings = x.gong_rings;
                        fight(x, 3.0, [&] { return x.gong_rings > rings; });
                        fight(x, 0.12);
                        look_at(x, x.pos, 4.6f);
                      }});
    shots_.push_back({"fox_footprint", [](vellmar::VillageScene& s) {
                        RangeExpedition& x = climb(s, 1);
                        for (Enemy& e : x.tracks) x.drop_enemy_marks(e);
                        for (Enemy& e : x.tracks)
                          if (e.node) x.viewport3->world.remove(e.node);
                        x.tracks.clear();
                        Enemy fox;
                        fox.id = 1;
                        fox.kind = 1;
                        fox.p = x.free_site({x.pos.x + 1.2, x.pos.y - 0.6});
                        fox.hp = fox.max_hp = 10;
                        fox.node = x.effects->animal(x.world, 1);
                        fox.warn = x.effects->fox_trail(x.world);
                        x.tracks.push_back(fox);
                        fight(x, 4.0, [&] {
                          return x.tracks[0].state == "lock" && x.tracks[0].t < 0.16;
                        });
                        look_at(x, x.pos, 2.0f);
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "range_enemies_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
