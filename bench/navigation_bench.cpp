// Navigation benchmarks: a rebuild of the large village's walk surface, a road-preferring route
// across it, and a grid plan round a wall over a 40 by 40 area.
#include <benchmark/benchmark.h>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/pioneer.hpp"
#include "game/vellmar/player/village_navigation.hpp"
#include "game/vellmar/player/walk_path.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;

struct Scene {
  vellmar::testing::VillageScope config{
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000)};
  vellmar::Village v{5};
  vellmar::World world;
  vellmar::Pioneer avatar;
  vellmar::VillageNavigation navigation;
  MapPoint goal;
  Scene() {
    vellmar::testing::build_large_village(v);
    world.setup(v);
    world.ensure_map_current();
    avatar.start(v, &world);
    const MapPoint manor = vellmar::Land::lot_point(v.manor_site);
    const MapPoint at = avatar._free_near({manor.x + 1.0, manor.y + 1.0});
    v.player["x"] = at.x;
    v.player["y"] = at.y;
    // A far corner of the map, so the route crosses the village.
    const bool west = at.x > vellmar::Land::W / 2;
    const bool north = at.y > vellmar::Land::H / 2;
    goal = avatar._free_near({west ? 2.0 : 29.0, north ? 3.0 : 44.0});
  }
};

void BM_NavigationRebuildLargeVillage(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.navigation.rebuild(s.avatar);
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = static_cast<double>(s.navigation.mesh().polygons().size());
}
BENCHMARK(BM_NavigationRebuildLargeVillage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_NavigationRouteLargeVillage(benchmark::State& state) {
  Scene s;
  std::size_t points = s.navigation.route(s.avatar, s.goal).size();
  for (auto _ : state) {
    auto route = s.navigation.route(s.avatar, s.goal);
    points = route.size();
    benchmark::DoNotOptimize(route);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_NavigationRouteLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_WalkPathPlanFortyByForty(benchmark::State& state) {
  // A 40 by 40 field with a long wall across it, open at one end: the plan goes round it.
  auto walkable = [](MapPoint p) {
    if (p.x < 0 || p.x > 40 || p.y < 0 || p.y > 40) return false;
    return !(p.y > 19.6 && p.y < 20.4 && p.x < 34);
  };
  vellmar::WalkPath path;
  bool planned = false;
  for (auto _ : state) {
    planned = path.plan({4, 4}, {6, 36}, walkable, {}, 1.0, 0.5);
    benchmark::DoNotOptimize(path.points);
  }
  state.counters["planned"] = planned ? 1 : 0;
  state.counters["points"] = static_cast<double>(path.points.size());
}
BENCHMARK(BM_WalkPathPlanFortyByForty)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
