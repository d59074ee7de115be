// Clock benchmarks: fixed steps of 0.05 s per second of real time, new and large village, the
// large village's plan at four sizes and the cost of its doubling.
#include <benchmark/benchmark.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/sha256.hpp"
#include "engine/core/value.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace {

using vellmar::Village;

// Steps the village as the scene would, going to bed once the evening is over so the steps
// stay in the day rather than on a passed-out player. The nights are not timed.
bool bedtime(const Village& v) {
  return v.clock >= 22.0 / 24.0 || engine::get_bool(v.player, "passed_out");
}

void run_steps(benchmark::State& state, Village& v) {
  for (auto _ : state) {
    vellmar::update(v, 0.05);
    if (bedtime(v)) {
      state.PauseTiming();
      vellmar::sleep_until_dawn(v, engine::get_bool(v.player, "passed_out"));
      state.ResumeTiming();
    }
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StepNewVillage(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  Village v(5);
  run_steps(state, v);
}
BENCHMARK(BM_StepNewVillage)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StepLargeVillage(benchmark::State& state) {
  // The fort's alarm would halt every step until the coastal battle: kept out of reach.
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  Village v(5);
  vellmar::testing::build_large_village(v);
  run_steps(state, v);
}
BENCHMARK(BM_StepLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The large village's plan with 10, 20, 40 and 80 residents (homes enough for a bed each), timed
// after a warm-up of 2,000 steps so every village is at work: the cost of a doubling reads off
// one run.
void BM_StepVillageByResidents(benchmark::State& state) {
  // As in the large village the alarm is kept out of reach; so are newcomers, who would fill the
  // spare beds of a count that is no multiple of a home's beds. "residents" shows the count timed.
  vellmar::testing::VillageScope config(vellmar::testing::all_of(
      {vellmar::testing::set_global("prosperity_alarm_min", 1000000000),
       vellmar::testing::set_global("prosperity_arrive_min", 1000000000)}));
  Village v(5);
  vellmar::testing::build_village_of(v, static_cast<int>(state.range(0)));
  for (int i = 0; i < 2000; ++i) {
    vellmar::update(v, 0.05);
    if (bedtime(v)) vellmar::sleep_until_dawn(v, engine::get_bool(v.player, "passed_out"));
  }
  run_steps(state, v);
  state.counters["residents"] = static_cast<double>(v.people.size());
}
BENCHMARK(BM_StepVillageByResidents)
    ->ArgName("residents")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// This thread's CPU time in seconds.
double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The cost of a doubling of the village as one figure: the 40- and the 80-resident villages of
// the plan above, warmed up alike, step in turns of 20 steps each, timed on this thread's CPU
// clock, so that the load of the machine weighs on both alike. "cost_80_over_40" is the
// 80-resident step's cost over the 40-resident one's.
void BM_StepCostOfADoubling(benchmark::State& state) {
  vellmar::testing::VillageScope config(vellmar::testing::all_of(
      {vellmar::testing::set_global("prosperity_alarm_min", 1000000000),
       vellmar::testing::set_global("prosperity_arrive_min", 1000000000)}));
  Village forty(5);
  Village eighty(5);
  vellmar::testing::build_village_of(forty, 40);
  vellmar::testing::build_village_of(eighty, 80);
  // The CPU time of the steps of one turn; the nights are not timed.
  auto turn = [](Village& v, int steps) {
    double spent = 0.0;
    double start = thread_seconds();
    for (int i = 0; i < steps; ++i) {
      vellmar::update(v, 0.05);
      if (bedtime(v)) {
        spent += thread_seconds() - start;
        vellmar::sleep_until_dawn(v, engine::get_bool(v.player, "passed_out"));
        start = thread_seconds();
      }
    }
    return spent + (thread_seconds() - start);
  };
  turn(forty, 2000);
  turn(eighty, 2000);
  double cost_forty = 0.0;
  double cost_eighty = 0.0;
  for (auto _ : state) {
    cost_forty += turn(forty, 20);
    cost_eighty += turn(eighty, 20);
  }
  state.counters["cost_80_over_40"] = cost_forty > 0.0 ? cost_eighty / cost_forty : 0.0;
}
BENCHMARK(BM_StepCostOfADoubling)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The end state of the large village after a number of steps, as a SHA-256 label: the saved data
// and the walking plans and strolls, which are not saved. A change that only makes the step
// faster must leave every label as it was.
void BM_LargeVillageEndState(benchmark::State& state) {
  vellmar::testing::VillageScope config(
      vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  std::string label;
  for (auto _ : state) {
    Village v(5);
    vellmar::testing::build_large_village(v);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      vellmar::update(v, 0.05);
      if (bedtime(v)) vellmar::sleep_until_dawn(v, engine::get_bool(v.player, "passed_out"));
    }
    engine::Value state_record = engine::Value::object();
    state_record["data"] = vellmar::Snapshot::build_data(v, {});
    engine::Value& journeys = state_record["journeys"] = engine::Value::object();
    for (const auto& [id, plan] : v.journeys) journeys[std::to_string(id)] = plan;
    engine::Value& strolls = state_record["strolls"] = engine::Value::object();
    for (const auto& [id, stroll] : vellmar::VillageLife::of(v).strolls) strolls[std::to_string(id)] = stroll;
    engine::Value& talking = state_record["talking"] = engine::Value::array();
    for (const auto& [id, partner] : vellmar::VillageLife::of(v).talking) talking.push_back({id, partner});
    label = engine::sha256_hex(engine::canonical(state_record)).substr(0, 16);
  }
  state.SetLabel(label);
}
BENCHMARK(BM_LargeVillageEndState)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
