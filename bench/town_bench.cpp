// Town rules benchmarks: the layout built from the plan with every resident's timetable (budget
// 5 ms together), and the thirty residents' poses of one frame (budget 20 us).
#include <benchmark/benchmark.h>

#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"

namespace {

const vellmar::testing::VillageScope& config() {
  static const vellmar::testing::VillageScope scope;
  return scope;
}

void BM_TownLayoutAndTimetables(benchmark::State& state) {
  config();
  for (auto _ : state) {
    const vellmar::TownLayout layout;
    const vellmar::TownResidents residents(layout);
    benchmark::DoNotOptimize(residents.people.data());
  }
}
BENCHMARK(BM_TownLayoutAndTimetables)->Unit(benchmark::kMillisecond);

void BM_TownLayoutAlone(benchmark::State& state) {
  config();
  for (auto _ : state) {
    const vellmar::TownLayout layout;
    benchmark::DoNotOptimize(layout.ground.data());
  }
}
BENCHMARK(BM_TownLayoutAlone)->Unit(benchmark::kMillisecond);

// One frame's poses, at minutes spread over the day so walks, stops and homes all occur.
void BM_ThirtyPoses(benchmark::State& state) {
  config();
  static const vellmar::TownLayout layout;
  static const vellmar::TownResidents residents(layout);
  double minute = 0.0;
  for (auto _ : state) {
    for (const vellmar::TownResidentRecord& r : residents.people)
      benchmark::DoNotOptimize(vellmar::TownResidents::position(r, minute));
    minute = minute >= 1440.0 ? 0.0 : minute + 7.3;
  }
}
BENCHMARK(BM_ThirtyPoses)->Unit(benchmark::kMicrosecond);

}  // namespace
