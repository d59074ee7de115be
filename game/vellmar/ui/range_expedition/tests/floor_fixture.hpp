// A village scene with the expedition screen climbed to a floor on the real trip rules.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

struct FloorTest : SceneTest {
  static constexpr int SEED = 20270103;  // a village whose camp at 20 offers ore, supply, forest
  RangeExpedition* screen = nullptr;
  // A fixed village: the day's layouts, routes, caches and forage follow its seed.
  void fixed_village(int deepest) {
    if (!scene) mount();
    sim().weather_seed = SEED;
    sim().player["range_survey"] = {{"day", sim().day}, {"deepest", deepest},
                                    {"landscape_seed", 7331}, {"layout_seed", SEED}};
  }
  // The day record in today's full form, as a save must hold it.
  void full_record() {
    engine::Value& record = sim().player["range_survey"];
    for (const char* map : {"floors", "routes", "gates"}) record[map] = engine::Value::object();
    record["trail_version"] = 2;
  }
  // Nothing left on the floor around the hero, who stands at `here`: no cover, stones, caches,
  // enemies or shots.
  void clear_floor(MapPoint here) {
    RangeExpedition& s = *screen;
    s.land.cover.clear();
    s.boulders.clear();
    s.rocks.clear();
    s.containers.clear();
    s.tracks.clear();
    s.arrows.clear();
    s.pos = here;
  }
  // Down to the floor below and back: the same floor entered again today.
  void reenter() {
    const int d = screen->depth;
    screen->enter_range(d > 1 ? d - 1 : 1, true);
    screen->enter_range(d);
  }
  // Opens the trip at the station below `target` (floor 1 below 5) and climbs to it, choosing
  // `route` where it may be chosen, else the first route offered.
  void climb_to(int target, const std::string& route = "") {
    if (!scene) mount();
    Village& v = sim();
    if (!v.player.contains("range_survey"))
      v.player["range_survey"] = {{"day", v.day}, {"deepest", std::max(1, target)}};
    const int anchor = target < 5 ? 1 : target / 5 * 5;
    screen = scene->add_child(std::make_unique<RangeExpedition>());
    screen->open(*scene, "", anchor);
    gui.layout();
    for (int d = anchor; d < target; ++d) {
      choose(d, route);
      screen->enter_range(d + 1);
    }
  }
  void choose(int d, const std::string& route) {
    const engine::Value info = Mining::route_info(sim(), d);
    std::string pick = route;
    bool offered = false;
    for (const auto& c : info["choices"]) offered = offered || c.get<std::string>() == route;
    if (!offered && !info["choices"].empty()) pick = info["choices"][0].get<std::string>();
    Mining::choose_route(sim(), d, pick);
  }
};

}  // namespace vellmar::testing
