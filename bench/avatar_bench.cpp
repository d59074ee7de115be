// Avatar benchmarks on the large village: the offers around the player by the manor (asked
// several times a frame), and one frame's step with the movement held.
#include <benchmark/benchmark.h>

#include "bench/fixtures/avatar_village.hpp"

namespace {

using vellmar::MapPoint;

using Scene = bench::AvatarVillage;

void BM_AvatarTargetsLargeVillage(benchmark::State& state) {
  Scene s;
  std::size_t offers = 0;
  for (auto _ : state) {
    auto t = s.avatar.targets();
    offers = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.counters["offers"] = static_cast<double>(offers);
}
BENCHMARK(BM_AvatarTargetsLargeVillage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_AvatarStepWithInput(benchmark::State& state) {
  Scene s;
  int frame = 0;
  // Back and forth along one axis, so the avatar keeps walking, turning and colliding.
  s.avatar.movement = [&frame] {
    return (frame / 60) % 2 ? MapPoint{0.5, 0.5} : MapPoint{-0.5, -0.5};
  };
  s.avatar.sprinting = [] { return true; };
  for (auto _ : state) {
    s.avatar.step(1.0 / 60.0);
    ++frame;
  }
}
BENCHMARK(BM_AvatarStepWithInput)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
