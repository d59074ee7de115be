// Looks and figures: repairing a look against the catalogue, and one actor's frame on the CPU
// (clips, pose hooks and skinning of every shown part).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/appearance.hpp"

namespace {

using engine::Value;

std::vector<Value> looks() {
  std::vector<Value> out;
  for (int i = 0; i < 64; ++i) out.push_back(vellmar::Appearance::random_for_seed(i));
  out.push_back({{"sex", "m"}, {"hair", "Hair_M04"}, {"palette", 7.9}, {"skin_color", "#A0B1C2"}});
  out.push_back(
      {{"sex", "M"}, {"outfit", "Outfit_M03"}, {"headwear", "Headwear_H02"}, {"iris", 2}});
  out.push_back(Value::object());
  return out;
}

void BM_NormalizeLook(benchmark::State& state) {
  const std::vector<Value> in = looks();
  vellmar::Appearance::catalog();  // read once before timing
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vellmar::Appearance::normalize(in[i]));
    i = (i + 1) % in.size();
  }
}
BENCHMARK(BM_NormalizeLook);

void BM_ActorFrame(benchmark::State& state) {
  engine::World world;
  vellmar::Actor actor;
  actor.apply_appearance({{"sex", "M"}, {"headwear", "Headwear_H01"}});
  actor.scale = vellmar::Stature::WORLD_SCALE;
  actor.enter(world);
  actor.play_travel(false);
  actor.glance_at({0.5f, 1.0f}, 0.016f);
  for (auto _ : state) {
    actor.process(1.0f / 60.0f);
    actor.sync_footfalls();
  }
}
BENCHMARK(BM_ActorFrame);

}  // namespace
