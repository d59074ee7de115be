// Pictures of the route map over the expedition screen in the real renderer: at the camp on
// floor 20 (three routes), at the first fork above floor 1 (the departure row at the foot) and
// back on a floor whose route was chosen earlier today (one card), one PNG each into the
// folder given.
//
//   trail_map_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"

#include <nlohmann/json.hpp>

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A new screen as the village book, opened at the station below `floor` and climbed to it with
// the first route at every gate, standing at the open gate of `floor`.
vellmar::RangeExpedition& climb(vellmar::VillageScene& s, int floor, int deepest) {
  if (s.expedition) s.close_village_book();
  vellmar::Village& v = s.sim();
  v.weather_seed = 20270103;
  v.player["range_survey"] = {{"day", v.day}, {"deepest", deepest}, {"layout_seed", 20270103}};
  auto* screen = s.add_child(std::make_unique<vellmar::RangeExpedition>());
  s.village_book = screen;
  s.expedition = screen;
  const int station = floor < 5 ? 1 : floor / 5 * 5;
  screen->open(s, "井下", station);
  for (int d = station; d < floor; ++d) {
    vellmar::Mining::unlock_gate(v, d);
    const engine::Value info = vellmar::Mining::route_info(v, d);
    if (!info["choices"].empty())
      vellmar::Mining::choose_route(v, d, info["choices"][0].get<std::string>());
    screen->enter_range(d + 1);
  }
  vellmar::Mining::unlock_gate(v, floor);
  // The hero at the floor's unlocked exit.
  screen->gate_unlocked = true;
  screen->pos = screen->gate;
  return *screen;
}

void open_map(vellmar::RangeExpedition& x) {
  x.trail_action->open_for_descent([] {});
}

// The first floor from 1 whose gate offers two routes or more.
int first_fork(vellmar::VillageScene& s) {
  for (int f = 1; f < 20; ++f) {
    vellmar::RangeExpedition& x = climb(s, f, 40);
    (void)x;
    if (vellmar::TrailGraph::options(vellmar::Mining::survey(s.sim()), f).size() >= 2) return f;
  }
  return 2;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "trail_map_shots") {
    mount_outdoor_village();
    shots_.push_back({"route_map_camp_20", [](vellmar::VillageScene& s) {
                        open_map(climb(s, 20, 40));
                      }});
    shots_.push_back({"route_map_first_fork", [](vellmar::VillageScene& s) {
                        const int f = first_fork(s);
                        open_map(*s.expedition);
                        (void)f;
                      }});
    shots_.push_back({"route_map_locked", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 23, 40);
                        // Back down to floor 22, whose route was chosen on the way up.
                        x.enter_range(22, true);
                        vellmar::Mining::unlock_gate(s.sim(), 22);
                        x.gate_unlocked = true;
                        x.pos = x.gate;
                        open_map(x);
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "trail_map_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
