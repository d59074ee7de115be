// Navigation benchmarks: a rebuild of the large village's walk surface, a road-preferring route
// across it, and grid plans over a 40 by 40 floor.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/fixtures/avatar_village.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/avatar/village_navigation.hpp"
#include "game/vellmar/player/walk_path.hpp"

namespace {

using vellmar::MapPoint;

struct Scene : bench::AvatarVillage {
  vellmar::VillageNavigation navigation;
  MapPoint goal;
  Scene() {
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

// A plan from corner to corner of a 40 by 40 floor set with pillars every 4 units, as the staged
// scenes' floors are: the search follows the diagonal.
void BM_WalkPathPlanFortyByForty(benchmark::State& state) {
  auto walkable = [](MapPoint p) {
    if (p.x < 0 || p.x > 40 || p.y < 0 || p.y > 40) return false;
    const double dx = p.x - 4.0 * std::round(p.x / 4.0), dy = p.y - 4.0 * std::round(p.y / 4.0);
    return dx * dx + dy * dy > 0.6 * 0.6;
  };
  vellmar::WalkPath path;
  bool planned = false;
  for (auto _ : state) {
    planned = path.plan({2, 2}, {38, 37}, walkable, {}, 1.0, 0.5);
    benchmark::DoNotOptimize(path.points);
  }
  state.counters["planned"] = planned ? 1 : 0;
  state.counters["points"] = static_cast<double>(path.points.size());
}
BENCHMARK(BM_WalkPathPlanFortyByForty)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The worst case on the same floor: a wall across it, open at one end only, so the search fills
// nearly the whole area before it goes round.
void BM_WalkPathPlanFortyByFortyWalled(benchmark::State& state) {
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
BENCHMARK(BM_WalkPathPlanFortyByFortyWalled)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
