// The harbour's share of a simulation step: one ship sailing down the river while the land stays
// as it was, and the passage check after a change of the land that sends a ship round a fill or
// out of the grid by a new route over the whole river.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Land;

// The shipped village with a dock at (9, 13) on the river, on a ship day in the morning.
struct Harbour {
  vellmar::testing::VillageScope config;
  vellmar::Village village{1};
  int dock = Land::index({9, 13});
  Harbour() {
    village.add_house(dock, "market");
    while (!vellmar::Harbor::ship_day(village.day)) ++village.day;
    village.clock = 0.4;
  }
};

void BM_AdvanceOneSailingShip(benchmark::State& state) {
  Harbour h;
  vellmar::Harbor::advance(h.village, 0.05);  // sends the day's ship and checks its way
  vellmar::Harbor::advance(h.village, 0.05);
  if (h.village.fleet.size() != 1) {
    state.SkipWithError("no ship was sent");
    return;
  }
  Value& ship = h.village.fleet[0];
  const double start = engine::get_real(ship, "distance");
  int steps = 0;
  for (auto _ : state) {
    vellmar::Harbor::advance(h.village, 0.05);
    // Back up the river before it moors, so every step is one of sailing.
    if (++steps % 256 == 0) ship["distance"] = start;
  }
  state.counters["points"] = double(ship["path"].size());
}
BENCHMARK(BM_AdvanceOneSailingShip)->Unit(benchmark::kMicrosecond);

// 0: an outbound ship at the berth seeks the way out past the grid's last row; 1: an inbound
// ship below the source finds its way round a fill on one side of the river.
void BM_PassageCheckWithReRoute(benchmark::State& state) {
  Harbour h;
  const bool outbound = state.range(0) == 0;
  const int berth = vellmar::Harbor::berth(h.village, h.dock);
  Value path = Value::array();
  if (outbound) {
    path.push_back(Value::array({9, 14}));
  } else {
    for (const int c : vellmar::Harbor::river_routes(h.village.land).chain(berth)) {
      const vellmar::Cell at = Land::cell(c);
      path.push_back(Value::array({at.x, at.y}));
    }
    // The fill lies on the route where the river runs two cells wide, at row 10.
    vellmar::Cell ahead;
    for (const Value& p : path) {
      if (p[1].get<int>() == 10) ahead = {p[0].get<int>(), 10};
    }
    h.village.land.ground[Land::index(ahead)] = Land::GRASS;
    h.village.land.refresh();
  }
  const Value ship = {{"site", h.dock},
                      {"mooring", berth},
                      {"voyage_day", h.village.day},
                      {"phase", outbound ? "outbound" : "inbound"},
                      {"delay", 0.0},
                      {"path", path},
                      {"distance", outbound ? 0.0 : 1.25},
                      {"yaw", 0.0},
                      {"held", false},
                      {"revision", -1}};
  h.village.fleet = Value::array({ship});
  std::size_t points = 0;
  for (auto _ : state) {
    Value& s = h.village.fleet[0];
    s["path"] = path;
    s["distance"] = outbound ? 0.0 : 1.25;
    vellmar::Harbor::refresh_passage(h.village, s);
    points = s["path"].size();
    benchmark::DoNotOptimize(points);
  }
  state.counters["held"] = double(engine::get_bool(h.village.fleet[0], "held"));
  state.counters["points"] = double(points);
  state.counters["rerouted"] = double(h.village.fleet[0]["path"] != path);
}
BENCHMARK(BM_PassageCheckWithReRoute)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
