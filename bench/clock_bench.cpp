// Clock benchmarks: fixed steps of 0.05 s per second of real time, new and large village.
#include <benchmark/benchmark.h>

#include "engine/core/value.hpp"
#include "game/vellmar/day.hpp"
#include "game/vellmar/tests/large_village.hpp"
#include "game/vellmar/tests/village_fixture.hpp"
#include "game/vellmar/update.hpp"

namespace {

using vellmar::Village;

// Steps the village as the scene would, going to bed once the evening is over so the steps
// stay in the day rather than on a passed-out player. The nights are not timed.
void run_steps(benchmark::State& state, Village& v) {
  for (auto _ : state) {
    vellmar::update(v, 0.05);
    if (v.clock >= 22.0 / 24.0 || engine::get_bool(v.player, "passed_out")) {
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

}  // namespace
