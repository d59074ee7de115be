// Visitors benchmarks: the steps of a traveller day's inn guests (two rooms, the shelf, a
// restaurant and the dock market) from 7:00 to 20:00, and of a town diner's evening, each timed
// per fixed step of 0.05 s; and the morning draw over many days.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Land;
using vellmar::Village;

struct Visited {
  vellmar::testing::VillageScope config{vellmar::testing::all_of(
      {vellmar::testing::set_global("land_first_day", 4),
       vellmar::testing::set_global("land_interval_days", 4)})};
  Village v{5};
  const int inn = Land::index({2, 10});
  const int restaurant = Land::index({2, 14});
  Visited() {
    v.day = 4;
    v.add_house(inn, "inn");
    v.add_house(restaurant, "restaurant");
    v.add_house(Land::index({9, 13}), "market");
    (*v.house(inn))["level"] = 2;
    (*v.house(inn))["shop_open"] = true;
  }
  // A fresh traveller day from `hour`: the shelves filled again and the rooms to roll.
  void morning(double hour) {
    vellmar::Inn::clear(v);
    vellmar::Visits::clear(v);
    v.journeys.clear();
    (*v.house(inn)).erase("stay");
    (*v.house(inn))["grid"] = Value::object();
    vellmar::store_batch(v, *v.house(inn), "wheat_bun", Value::object(), 2);
    vellmar::store_batch(v, *v.house(inn), "cloth", Value::object(), 2);
    (*v.house(restaurant))["grid"] = Value::object();
    vellmar::store_batch(v, *v.house(restaurant), "steamed_rice", Value::object(), 6);
    v.player["day_trip"] = {{"day", v.day}, {"npc", "home05_1"}, {"site", v.manor_site},
                            {"booked", false}};
    v.clock = hour / 24.0;
  }
};

void BM_TravellerDaySteps(benchmark::State& state) {
  Visited s;
  s.morning(7.0);
  for (auto _ : state) {
    s.v.clock += 0.05 / vellmar::Calendar::DAY;
    vellmar::Inn::advance(s.v, 0.05);
    vellmar::Visits::advance(s.v, 0.05);
    if (s.v.clock >= 20.0 / 24.0) {
      state.PauseTiming();
      s.morning(7.0);
      state.ResumeTiming();
    }
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TravellerDaySteps)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MorningDraw(benchmark::State& state) {
  Visited s;
  for (auto _ : state) {
    s.v.day += 1;
    s.v.player.erase("table_order");
    s.v.player.erase("day_trip");
    vellmar::Visits::plan(s.v);
  }
}
BENCHMARK(BM_MorningDraw)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
