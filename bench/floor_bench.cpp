// Mountain floor benchmarks: a cave map generated past its cache, a floor's terrain set up with
// its 36 chunks, and the collision, sight and passage tests with a floor's most barriers (12).
#include <benchmark/benchmark.h>

#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/terrain/range_terrain.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace {

using namespace vellmar;

// The ordinary floors in turn.
int next_floor(int& i) {
  do {
    i = i % 120 + 1;
  } while (i % 10 == 0);
  return i;
}

void BM_UncachedMapBuild(benchmark::State& state) {
  int depth = 0;
  for (auto _ : state) {
    const int d = next_floor(depth);
    benchmark::DoNotOptimize(MapGen::generate(d, (d - 1) / 20, false));
  }
}
BENCHMARK(BM_UncachedMapBuild)->Unit(benchmark::kMicrosecond);

void BM_FloorTerrainSetUp(benchmark::State& state) {
  RangeLandscape floor;
  int depth = 0;
  for (auto _ : state) {
    floor.lay(next_floor(depth));
    RecordingTerrainStage stage;
    benchmark::DoNotOptimize(set_up_floor_terrain(floor, 1, stage));
  }
}
BENCHMARK(BM_FloorTerrainSetUp)->Unit(benchmark::kMillisecond);

// Floor 41 with twelve barriers spread over its halls and routes.
RangeLandscape barred_floor() {
  RangeLandscape floor;
  floor.lay(41);
  const auto& m = *floor.map_data;
  const MapPoint points[] = {m.mid_a, m.mid_b, m.alcove_a, m.alcove_b, m.core, m.alcove_necks[0],
                             m.alcove_necks[1], {0, 10}, {-6, -6}, {6, 6}, {-10, 12}, {12, -12}};
  for (const MapPoint p : points) floor.barrier({p.x - 1.72, p.y}, {p.x + 1.72, p.y}, 0.29);
  return floor;
}

void BM_Blocked(benchmark::State& state) {
  const RangeLandscape floor = barred_floor();
  double x = 0.0;
  for (auto _ : state) {
    x = x > 8.0 ? -8.0 : x + 0.37;
    benchmark::DoNotOptimize(floor.blocked({x, 0.4 * x}, 0.23));
  }
}
BENCHMARK(BM_Blocked);

void BM_Occludes20(benchmark::State& state) {
  // A clear line along walkable cells, so every sample and every barrier is tested.
  RangeLandscape floor = barred_floor();
  floor.cover.clear();
  const MapPoint points[12] = {{-9, -2}, {-7, 2}, {-5, -2}, {-3, 2}, {-1, -2}, {1, 2},
                               {3, -2},  {5, 2},  {7, -2},  {9, 2},  {0, 3},   {0, -3}};
  for (const MapPoint p : points) floor.barrier(p, {p.x + 0.5, p.y}, 0.29);
  for (int x = -10; x <= 10; ++x) floor.set_trail({x, 0}, true);
  for (auto _ : state) benchmark::DoNotOptimize(floor.occludes({-10, 0}, {10, 0}));
}
BENCHMARK(BM_Occludes20);

void BM_PassageOpen(benchmark::State& state) {
  const RangeLandscape floor = barred_floor();
  for (auto _ : state) benchmark::DoNotOptimize(floor._passage_open());
}
BENCHMARK(BM_PassageOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
