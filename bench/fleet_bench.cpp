// The merchant fleet's share of a village frame: two boats rowing in with the merchant at the
// oars and one moored with its tag laid out among the display's panels (sync, the rowers' poses
// and the tags), and the rebuild when a new merchant day brings the fleet.
#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Land;

// The hud owns the map frame, which owns the fleet, so `fleet` is only a borrowed pointer. Members
// are destroyed in reverse order, so the hud takes the fleet down before the view, world and
// village it was started with.
struct Stage {
  vellmar::testing::VillageScope config;
  vellmar::Village village{5};
  vellmar::World world;
  vellmar::VillageView view;
  engine::ui::Control hud;
  vellmar::MerchantFleet* fleet = nullptr;
  Stage() {
    vellmar::testing::build_mid_village(village);
    village.clock = 0.42;
    // Matches the voyage_day given to the boats below; BM_FleetRebuild counts on from here.
    village.merchant_day = village.day;
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    hud.set_size({1280.0f, 720.0f});
    auto frame = std::make_unique<engine::ui::Control>("MapFrame");
    frame->set_size({1280.0f, 720.0f});
    engine::ui::Control* map = hud.add_child(std::move(frame));
    // Six panels in a row, 200 apart and 180 wide: the last spans x 1020 to 1200, inside the 1280
    // width. They are siblings of the map frame, under the hud that the fleet receives in start.
    for (int i = 0; i < 6; ++i) {
      auto panel = std::make_unique<engine::ui::Control>("Panel");
      panel->set_position({20.0f + 200.0f * float(i), 16.0f});
      panel->set_size({180.0f, 70.0f});
      hud.add_child(std::move(panel));
    }
    fleet = map->add_child(std::make_unique<vellmar::MerchantFleet>());
    fleet->set_size({1280.0f, 720.0f});
    fleet->start(view, hud);
    // Needs at least one market in the built village, since front() on an empty list is undefined.
    const int dock = village.sites("market").front();
    const int berth = vellmar::Harbor::berth(village, dock);
    const vellmar::Cell at = Land::cell(berth);
    Value path = Value::array();
    // Nine cells in a straight row ending at the berth: for a berth at x 20 the path runs from 12
    // to 20.
    for (int k = 8; k >= 0; --k) path.push_back(Value::array({at.x - k, at.y}));
    const char* phases[] = {"inbound", "inbound", "moored"};
    // Distances come out as 2, 5 and 8, each 0.1 ahead of last_distance; the moored boat's 8
    // equals the path's eight steps, so it lies at the berth.
    for (int i = 0; i < 3; ++i) {
      village.fleet.push_back(Value{{"site", dock},
                                    {"path", path},
                                    {"phase", phases[i]},
                                    {"distance", 2.0 + 3.0 * i},
                                    {"last_distance", 1.9 + 3.0 * i},
                                    {"yaw", 0.0},
                                    {"delay", 0.0},
                                    {"held", false},
                                    {"mooring", berth},
                                    {"voyage_day", village.day}});
    }
    // Runs once the boats are in the village, keeping the first sync out of the timed loops.
    fleet->sync(true);
  }
};

void BM_FleetFrame(benchmark::State& state) {
  Stage s;
  for (auto _ : state) {
    s.fleet->sync(true, 0.5);
    s.fleet->advance(1.0 / 60.0);
    benchmark::DoNotOptimize(s.fleet->boats.size());
  }
  int tags = 0;
  for (const auto& b : s.fleet->boats) tags += b.bubble->visible();
  state.counters["boats"] = double(s.fleet->boats.size());
  state.counters["tags"] = tags;
}
BENCHMARK(BM_FleetFrame)->Unit(benchmark::kMicrosecond);

void BM_FleetRebuild(benchmark::State& state) {
  Stage s;
  for (auto _ : state) {
    // Moved on before each sync, which would otherwise meet the same merchant day again;
    // village.day stays put.
    ++s.village.merchant_day;
    s.fleet->sync(true, 0.5);
    benchmark::DoNotOptimize(s.fleet->boats.size());
  }
}
BENCHMARK(BM_FleetRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
