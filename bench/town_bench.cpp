// The town frame while the player walks the streets at the first zoom and the widest: the
// frame's own work (light, camera, hero, the ground streamed on a worker) and the draw list of
// its picture with its draw calls and triangles, the ground sampled in slices where there are
// no threads, and a spread arrival, each slice timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "bench/fixtures/frame_counts.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_ground.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

struct Scope {
  testing::ConfigScope config;
  Scope() {
    Catalog::init();
    Village::init();
  }
};

// A walk west along the gate's street and round the market, `t` seconds in.
MapPoint walk_at(double t) {
  const double x = 86.0 - std::fmod(t * 3.0, 70.0);
  return {x, 44.0 - 8.0 * std::sin(t * 0.1)};
}

double micros_since(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
}

void BM_TownFrameWalking(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool pool(1);
  TownStage town(pool);
  town.zoom = static_cast<double>(state.range(0)) / 10.0;
  town.start(village, false, false);
  engine::FramePlan plan;
  double t = 0.0, worst = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    town.position_2d = walk_at(t);
    const auto begun = std::chrono::steady_clock::now();
    town.tick(1.0 / 60.0);
    engine::build_frame_plan(town.world, town.lens(), float(town.aspect()), plan);
    benchmark::DoNotOptimize(plan.color.items.size());
    worst = std::max(worst, micros_since(begun));
    // The rest of a frame goes by for the worker.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    state.ResumeTiming();
  }
  state.counters["worst_us"] = worst;
  state.counters["chunks"] = static_cast<double>(town.terrain->banks.size());
  bench::count_frame(state, plan);
}
BENCHMARK(BM_TownFrameWalking)->Arg(104)->Arg(170)->Unit(benchmark::kMicrosecond)->Iterations(1500);

void BM_TownSlicedStreaming(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool none(0);
  TownStage town(none);
  town.zoom = static_cast<double>(state.range(0)) / 10.0;
  town.start(village, false, false);
  double t = 0.0, worst = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    town.position_2d = walk_at(t);
    const auto begun = std::chrono::steady_clock::now();
    town.stream();
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_slice_us"] = worst;
}
BENCHMARK(BM_TownSlicedStreaming)->Arg(104)->Arg(170)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_TownSpreadArrival(benchmark::State& state) {
  Scope scope;
  Village village{1};
  village.player["training"] = "skip";
  engine::ThreadPool none(0);
  double worst = 0.0, frames = 0.0;
  for (auto _ : state) {
    TownStage town(none);
    auto begun = std::chrono::steady_clock::now();
    town.start(village, true, false);
    worst = std::max(worst, micros_since(begun));
    while (town.arriving()) {
      begun = std::chrono::steady_clock::now();
      town.tick(1.0 / 60.0);
      worst = std::max(worst, micros_since(begun));
      ++frames;
    }
  }
  state.counters["worst_call_us"] = worst;
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TownSpreadArrival)->Unit(benchmark::kMillisecond)->Iterations(3);

// One slice of a chunk's sampling alone, over chunks of the town and beyond it.
void BM_TownSamplerSlice(benchmark::State& state) {
  Scope scope;
  const TownLayout layout;
  Terrain shown;
  configure_town_terrain(shown, layout);
  TerrainSampler sampler(shown);
  double worst = 0.0;
  int chunk = 0;
  for (auto _ : state) {
    const Cell c{chunk % 8 - 1, chunk / 8 % 6 - 1};
    const auto begun = std::chrono::steady_clock::now();
    if (sampler.prepare_slice(c)) ++chunk;
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_slice_us"] = worst;
}
BENCHMARK(BM_TownSamplerSlice)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A whole chunk sampled at once (the worker's task), the slowest of the town's chunks.
void BM_TownSamplerWholeChunk(benchmark::State& state) {
  Scope scope;
  const TownLayout layout;
  Terrain shown;
  configure_town_terrain(shown, layout);
  TerrainSampler sampler(shown);
  double worst = 0.0;
  int chunk = 0;
  for (auto _ : state) {
    const Cell c{chunk % 8 - 1, chunk / 8 % 6 - 1};
    ++chunk;
    const auto begun = std::chrono::steady_clock::now();
    sampler.prepare(c);
    worst = std::max(worst, micros_since(begun));
  }
  state.counters["worst_chunk_us"] = worst;
}
BENCHMARK(BM_TownSamplerWholeChunk)->Unit(benchmark::kMicrosecond)->Iterations(48);

}  // namespace
}  // namespace vellmar
