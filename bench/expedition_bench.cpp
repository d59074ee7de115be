// Expedition benchmarks: the load-time check of a day that climbed the whole mountain with every
// floor's bits, digs, boulders, drops, victories and boons written, and the route map's rows of
// twenty floors (both are rebuilt from the record on every call).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace {

using engine::Value;
using vellmar::Village;
namespace Mining = vellmar::Mining;

// Floor 1 to the summit in one day, with full maps on every floor.
void climb_everything(Village& v) {
  Mining::survey(v);
  Mining::begin_day_trip(v, 1);
  for (int f = 1; f < 120; ++f) {
    Mining::unlock_gate(v, f);
    Mining::choose_route(v, f, vellmar::TrailGraph::options(Mining::survey(v), f).back());
    Mining::record_arrival(v, f + 1);
  }
  Value& data = Mining::survey(v);
  for (int f = 1; f <= 120; ++f) {
    const std::string floor = std::to_string(f);
    data["floors"][floor] = (std::int64_t{1} << 52) - 1;
    for (int i = 0; i < 40; ++i) {
      data["digs"][floor + "/" + std::to_string(i - 20) + "/" + std::to_string(i % 7)] = i % 2 == 0;
    }
    for (int i = 0; i < 12; ++i) {
      data["boulders"][floor + "/" + std::to_string(i) + "/-3"] = {
          {"item", "rock"}, {"x", i * 1.5}, {"z", -3.2}};
      data["loot"][floor + "/ore_" + std::to_string(i)] = {
          {"item", Mining::ORES()[std::size_t(i % 4)]}, {"x", 1.0}, {"z", 2.0}};
    }
    for (int slot = 0; slot < 23; ++slot) {
      data["loot"][floor + "/" + std::to_string(slot)] = {{"item", "fang"}, {"x", -4}, {"z", 5}};
    }
    if (f % 10 != 0) Mining::mark_victory(v, f);
  }
  int floor = 1;
  for (const auto& boon : vellmar::TrailBoons::STEP) {
    for (int r = 0; r < vellmar::TrailBoons::limit(boon.key) && floor < 120; ++r) {
      if (floor % 10 == 0) ++floor;
      data["boons"][std::to_string(floor++)] = boon.key;
    }
  }
}

void BM_ValidSurveyOfAFullDay(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  Village v(1);
  climb_everything(v);
  const Value data = Mining::survey(v);
  if (!Mining::valid_survey(data)) state.SkipWithError("the day's record does not pass");
  for (auto _ : state) benchmark::DoNotOptimize(Mining::valid_survey(data));
}
BENCHMARK(BM_ValidSurveyOfAFullDay)->Unit(benchmark::kMillisecond);

void BM_MapRowsOfTwentyFloors(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  Village v(1);
  climb_everything(v);
  for (auto _ : state) benchmark::DoNotOptimize(Mining::map_rows(v, 57, 50, 69));
}
BENCHMARK(BM_MapRowsOfTwentyFloors)->Unit(benchmark::kMicrosecond);

}  // namespace
