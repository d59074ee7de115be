// The CPU cost a frame of the interface's portraits (no GPU wait): an idle bust synced every
// frame, the player's animated portrait and a full-length preview (posing plus the draw list of
// their stage), and a bust re-dressed when its resident changes.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/render/frame_plan.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

namespace {

using engine::Value;

const Value RESIDENT = {{"id", 12},
                        {"appearance", {{"sex", "M"}, {"hair", "Hair_M03"}}},
                        {"head", "straw"},
                        {"weapon", "sword"},
                        {"young_until", 2}};

void BM_BustIdle(benchmark::State& state) {
  vellmar::ResidentPreview bust;
  bust.sync(RESIDENT, 0.016f, 5);
  for (auto _ : state) bust.sync(RESIDENT, 0.016f, 5);
  state.counters["renders"] = static_cast<double>(bust.renders());
}
BENCHMARK(BM_BustIdle)->Unit(benchmark::kMicrosecond);

void BM_BustRestamp(benchmark::State& state) {
  vellmar::ResidentPreview bust;
  Value a = RESIDENT, b = RESIDENT;
  b["head"] = "cap";
  bool flip = false;
  for (auto _ : state) {
    bust.sync(flip ? a : b, 0.016f, 5);
    flip = !flip;
  }
}
BENCHMARK(BM_BustRestamp)->Unit(benchmark::kMicrosecond);

void BM_PlayerPortraitAnimated(benchmark::State& state) {
  vellmar::PlayerPortrait portrait;
  portrait.set_size({300.0f, 520.0f});
  portrait.show_player({{"appearance", {{"sex", "F"}, {"hair", "Hair_F03"}}}, {"body", "armor"}});
  engine::FramePlan plan;
  for (auto _ : state) {
    portrait.figure()->pose(1.0f / 60.0f);
    engine::build_frame_plan(portrait.stage, portrait.camera, 300.0f / 520.0f, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  state.counters["draws"] = static_cast<double>(plan.color.stats.draw_calls);
}
BENCHMARK(BM_PlayerPortraitAnimated)->Unit(benchmark::kMicrosecond);

void BM_FullLengthAnimated(benchmark::State& state) {
  vellmar::ResidentPreview preview;
  preview.full_length = true;
  preview.sync(RESIDENT, 0.0f, 5);
  engine::FramePlan plan;
  for (auto _ : state) {
    preview.sync(RESIDENT, 1.0f / 60.0f, 5);
    engine::build_frame_plan(preview.stage, preview.camera, 360.0f / 300.0f, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
}
BENCHMARK(BM_FullLengthAnimated)->Unit(benchmark::kMicrosecond);

}  // namespace
