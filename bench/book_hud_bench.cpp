// The book's notice dots and the HUD refresh on the large village: the frame loop runs
// refresh_notices every 0.4 s and refresh_ui every 0.3 s; together they should stay within
// 0.3 ms so the frames that carry them keep their budget.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene(bench::large_village_past_intro) {}
};

void BM_NoticesAndHudRefreshLargeVillage(benchmark::State& state) {
  Mounted m;
  vellmar::VillageScene& s = *m.scene;
  for (auto _ : state) {
    s.refresh_notices();
    s.refresh_ui();
  }
  state.SetLabel(std::to_string(s.sim().people.size()) + " residents");
}
BENCHMARK(BM_NoticesAndHudRefreshLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_NoticesLargeVillage(benchmark::State& state) {
  Mounted m;
  for (auto _ : state) m.scene->refresh_notices();
}
BENCHMARK(BM_NoticesLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
