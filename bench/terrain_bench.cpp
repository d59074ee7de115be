// Terrain benchmarks: the whole large village's ground, its heaviest chunk, a one-cell change,
// one chunk's grass, and the whole build with the web's halved subdivision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace {

using vellmar::Cell;
using vellmar::Land;
using vellmar::RecordingTerrainStage;
using vellmar::Terrain;
using vellmar::Village;

// The large village, built once for every benchmark.
Village& large_village() {
  static vellmar::testing::VillageScope config;
  static Village* village = [] {
    auto* v = new Village(5);
    vellmar::testing::build_large_village(*v);
    return v;
  }();
  return *village;
}

void whole_build(benchmark::State& state, bool web) {
  Village& v = large_village();
  for (auto _ : state) {
    RecordingTerrainStage stage;
    Terrain t;
    t.stage = &stage;
    t.web_mesh = web;
    t.rebuild(v.land, {});
    benchmark::DoNotOptimize(stage.grounds.size());
  }
}

void BM_TerrainWholeVillage(benchmark::State& state) { whole_build(state, false); }
BENCHMARK(BM_TerrainWholeVillage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TerrainWholeVillageWeb(benchmark::State& state) { whole_build(state, true); }
BENCHMARK(BM_TerrainWholeVillageWeb)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every chunk timed on its own with fresh caches; the slowest is reported.
void BM_TerrainHeaviestChunk(benchmark::State& state) {
  Village& v = large_village();
  RecordingTerrainStage stage;
  Terrain t;
  t.stage = &stage;
  t.land = &v.land;
  t.update_road_mask();
  double heaviest = 0.0, total = 0.0;
  Cell worst;
  for (auto _ : state) {
    heaviest = 0.0;
    total = 0.0;
    for (const Cell c : t.apron_chunks()) {
      t.finish_rebuild();
      const auto start = std::chrono::steady_clock::now();
      t.update_chunk(c);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      total += ms;
      if (ms > heaviest) {
        heaviest = ms;
        worst = c;
      }
    }
  }
  state.counters["heaviest_ms"] = heaviest;
  state.counters["chunk_x"] = worst.x;
  state.counters["chunk_z"] = worst.y;
  state.counters["all_chunks_ms"] = total;
}
BENCHMARK(BM_TerrainHeaviestChunk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The heaviest chunk, the river's branches at (1, 3), alone and many times with fresh caches: its
// mean is steadier than one pass's slowest chunk on a busy machine.
void BM_TerrainRiverChunk(benchmark::State& state) {
  Village& v = large_village();
  RecordingTerrainStage stage;
  Terrain t;
  t.stage = &stage;
  t.land = &v.land;
  t.update_road_mask();
  for (auto _ : state) {
    t.finish_rebuild();
    t.update_chunk({1, 3});
  }
}
BENCHMARK(BM_TerrainRiverChunk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One cell of grass by the river turned to water and back: the chunks within two cells.
void BM_TerrainOneCellRebuild(benchmark::State& state) {
  Village& v = large_village();
  Land land = v.land;
  RecordingTerrainStage stage;
  Terrain t;
  t.stage = &stage;
  t.rebuild(land, {});
  const int cell = Land::index({11, 12});
  const int kind = land.ground[cell];
  bool wet = false;
  for (auto _ : state) {
    const std::vector<int> previous(land.ground.begin(), land.ground.end());
    wet = !wet;
    land.ground[cell] = wet ? Land::WATER : kind;
    land.refresh();
    t.rebuild(land, previous);
  }
}
BENCHMARK(BM_TerrainOneCellRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The grass of a chunk across the river, with fresh caches each time.
void BM_TerrainSampleChunk(benchmark::State& state) {
  Village& v = large_village();
  Terrain t;
  t.land = &v.land;
  for (auto _ : state) {
    t.finish_rebuild();
    benchmark::DoNotOptimize(t.flora->sample_chunk(t, {0, 1}).poses.size());
  }
}
BENCHMARK(BM_TerrainSampleChunk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
