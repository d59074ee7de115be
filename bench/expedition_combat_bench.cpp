// The hero's fighting and the floor's movement, per physics step: 23 movers (the hero and 22
// enemies) each moving one step with collision on a floor with 12 barriers, 7 caches, 12 lodes
// and 10 boulders; a cut tested against 22 enemies and 7 caches; and a finisher's trail meshes
// built, faded and freed.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/world.hpp"
#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace {

using namespace vellmar;

// Floor 41 with twelve barriers and a floor's share of caches, lodes and boulders around its core.
void furnish(RangeExpedition& x) {
  x.land.lay(41);
  const auto& m = *x.land.map_data;
  const MapPoint points[] = {m.mid_a, m.mid_b, m.alcove_a, m.alcove_b, m.core, m.alcove_necks[0],
                             m.alcove_necks[1], {0, 10}, {-6, -6}, {6, 6}, {-10, 12}, {12, -12}};
  for (const MapPoint p : points) x.land.barrier({p.x - 1.72, p.y}, {p.x + 1.72, p.y}, 0.29);
  for (int i = 0; i < 7; ++i) {
    x.containers.push_back({});
    x.containers.back().p = {-6.0 + 2.0 * i, 3.0};
  }
  for (int i = 0; i < 12; ++i) {
    x.rocks.push_back({});
    x.rocks.back().p = {-9.0 + 1.6 * i, -4.0};
  }
  for (int i = 0; i < 10; ++i) {
    x.boulders.push_back({});
    x.boulders.back().p = {-8.0 + 1.8 * i, 7.0};
  }
}

void BM_MoveTwentyThreeMovers(benchmark::State& state) {
  RangeExpedition x;
  furnish(x);
  MapPoint movers[23];
  for (int i = 0; i < 23; ++i) movers[i] = {-6.0 + 0.5 * i, 0.5 * (i % 5)};
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    for (int i = 0; i < 23; ++i) {
      // A walk or run's step at 60 steps a second, turning slowly.
      const double a = t + i;
      movers[i] = x.move_point(movers[i], {std::cos(a) * 0.04, std::sin(a) * 0.04});
    }
    benchmark::DoNotOptimize(movers);
  }
}
BENCHMARK(BM_MoveTwentyThreeMovers)->Unit(benchmark::kMicrosecond);

void BM_CutAgainstAFloor(benchmark::State& state) {
  MapPoint bodies[29];
  for (int i = 0; i < 29; ++i) bodies[i] = {std::cos(i * 0.7) * (0.5 + i * 0.08), std::sin(i * 0.7)};
  int step = 0;
  for (auto _ : state) {
    step = step % 3 + 1;
    int touched = 0;
    for (const MapPoint& b : bodies)
      touched += Slash::touches_body(b, 0.19, {0.0, -1.0}, step, false, "steel_blade", 0.3);
    benchmark::DoNotOptimize(touched);
  }
}
BENCHMARK(BM_CutAgainstAFloor)->Unit(benchmark::kMicrosecond);

void BM_FinisherTrail(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    Slash::swing(world, 0, {0.0f, 0.2f, 0.0f}, {0.6, -0.8}, 3, 1, false, "sword", 0.5);
    world.update(0.4f);  // faded and freed
  }
}
BENCHMARK(BM_FinisherTrail)->Unit(benchmark::kMicrosecond);

}  // namespace
