// Land benchmarks: a whole refresh of the walking graphs and long routes across the map.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/land/land.hpp"

namespace {

using vellmar::Cell;
using vellmar::Land;

// A village with a few buildings, walls and the main bridge's rails.
Land busy_land() {
  vellmar::LandCatalog catalog;
  catalog.lot_size = [](std::string_view, bool rotated) {
    return rotated ? Cell{3, 2} : Cell{2, 3};
  };
  catalog.ground_speed = {{0, 1.0}, {1, 0.45}, {2, 0.7}, {3, 1.25}, {4, 1.45}};  // as shipped
  Land land(catalog);
  nlohmann::json houses = nlohmann::json::object();
  for (int k = 0; k < 12; ++k) {
    const int x = 14 + (k % 3) * 4, y = 2 + (k / 3) * 8;
    houses[std::to_string(Land::index({x, y}))] = {{"kind", "house"}, {"rotated", k % 2 == 1}};
  }
  land.walls = {Land::index({2, 20}), Land::index({3, 20}), Land::index({4, 20})};
  land.register_rails({{118, 119}}, {});
  land.register_lots(houses);
  return land;
}

void BM_LandRefresh(benchmark::State& state) {
  Land land = busy_land();
  for (auto _ : state) {
    land.refresh();
    benchmark::DoNotOptimize(land.revision);
  }
}
BENCHMARK(BM_LandRefresh)->Unit(benchmark::kMicrosecond);

void BM_LandReconnectAndRefresh(benchmark::State& state) {
  Land land = busy_land();
  for (auto _ : state) {
    land.reconnect();
    land.refresh();
    benchmark::DoNotOptimize(land.revision);
  }
}
BENCHMARK(BM_LandReconnectAndRefresh)->Unit(benchmark::kMicrosecond);

// Corner to corner on dry foot: over the bridge and down the east bank.
void BM_LandLongRoute(benchmark::State& state) {
  const Land land = busy_land();
  const int from = Land::index({0, 0}), to = Land::index({31, 47});
  for (auto _ : state) {
    auto path = land.route(from, to);
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["cells"] = static_cast<double>(land.route(from, to).size());
}
BENCHMARK(BM_LandLongRoute)->Unit(benchmark::kMicrosecond);

// West bank top to south-west corner, round the houses and walls, wading allowed.
void BM_LandLongWadingRoute(benchmark::State& state) {
  const Land land = busy_land();
  const int from = Land::index({31, 0}), to = Land::index({0, 47});
  for (auto _ : state) {
    auto path = land.route_on(land.nav, from, to);
    benchmark::DoNotOptimize(path.data());
  }
}
BENCHMARK(BM_LandLongWadingRoute)->Unit(benchmark::kMicrosecond);

}  // namespace
