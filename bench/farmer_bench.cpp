// Farmer benchmark: forty farmers on shift, each on a four-lot block of its own, timed as whole
// fixed steps of 0.05 s of the village.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace {

using vellmar::Land;
using vellmar::Village;

constexpr int FARMERS = 40;

// Forty planned blocks east of the river, every other cell, with two seed stores among them.
std::unique_ptr<Village> farmed_village() {
  auto v = std::make_unique<Village>(5);
  v->copper = 1000000;
  v->clock = 8.0 / 24.0;
  const int stores[] = {Land::index({16, 24}), Land::index({16, 14})};
  for (const int store : stores) {
    v->add_house(store, "warehouse");
    vellmar::store_batch(*v, *v->house(store), "seed_wheat", engine::Value::object(), 300);
  }
  int made = 0;
  for (int y = 10; y < 40 && made < FARMERS; y += 2) {
    for (int x = 12; x < 21 && made < FARMERS; x += 2) {
      const int block = Land::index({x, y});
      if (v->building_at(block) >= 0 || v->building_at(block + 1) >= 0) continue;
      bool free = true;
      for (const int lot : vellmar::Fields::lots(block)) {
        free = free && vellmar::till_error(*v, lot).empty();
      }
      if (!free) continue;
      for (const int lot : vellmar::Fields::lots(block)) v->add_house(lot, "farm");
      vellmar::ResidentRecord farmer = v->actor(v->take_serial(), "农户", -1);
      farmer["x"] = static_cast<double>(x);
      farmer["y"] = static_cast<double>(y + 1);
      v->people.push_back(farmer);
      vellmar::Fields::configure(*v, block, "wheat", engine::get_int(farmer, "id"), false);
      ++made;
    }
  }
  return v;
}

// Keeps the farmers fed and on shift: after the shift the night passes untimed.
void keep_on_shift(Village& v) {
  if (v.clock < 17.5 / 24.0) return;
  vellmar::sleep_until_dawn(v);
  v.clock = 7.5 / 24.0;
  for (vellmar::ResidentRecord& p : v.people) p["hunger"] = 80.0;
}

void BM_FortyFarmersStep(benchmark::State& state) {
  vellmar::testing::BareLand bare;
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_arrive_min", 1000000000));
  std::unique_ptr<Village> v = farmed_village();
  for (int i = 0; i < 2000; ++i) {
    vellmar::update(*v, 0.05);
    keep_on_shift(*v);
  }
  for (auto _ : state) {
    vellmar::update(*v, 0.05);
    state.PauseTiming();
    keep_on_shift(*v);
    state.ResumeTiming();
  }
  state.counters["farmers"] = static_cast<double>(v->people.size());
}
BENCHMARK(BM_FortyFarmersStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The first 150 seconds of the same village, when every farmer is fetching, sowing and watering:
// a fresh village is founded (untimed) every 3,000 steps.
void BM_FortyFarmersSowing(benchmark::State& state) {
  vellmar::testing::BareLand bare;
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_arrive_min", 1000000000));
  std::unique_ptr<Village> v = farmed_village();
  int steps = 0;
  for (auto _ : state) {
    vellmar::update(*v, 0.05);
    if (++steps == 3000) {
      state.PauseTiming();
      v = farmed_village();
      steps = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FortyFarmersSowing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
