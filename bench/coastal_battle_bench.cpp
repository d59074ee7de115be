// Coastal battle frame at the frame cap: five combat steps of the rules on a full board (ten
// militia, twelve raiders, three devices, 64 missiles in the air, ten dust puffs, fort level 3),
// each followed by the watch's sounds and effects of the step (`battle_beat`, with the missiles'
// arrivals), the board mirrored at the banked fraction, the figures animated and the draw list
// built from the watch's wide camera. Budget: <= 4 ms on one core, <= 150 draw calls, <= 250k
// triangles. The pieces are drawn by the crowd's instanced part batches, posed in its shader; their
// actors only play the clips. The GpuSkinned case builds the figure library with a GL ES context as
// the game does. The figure library is made once a process, so run each case alone
// (--benchmark_filter=Headless or =GpuSkinned).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/fixtures/frame_counts.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// The watch's wide shot and daylight.
namespace BV = vellmar::view::BattleView;

using engine::Value;
namespace Defense = vellmar::Defense;

constexpr int STEPS = 5;  // 0.25 s banked at 0.05 s a step
constexpr float FRAME = 1.0f / 60.0f;

vellmar::testing::VillageScope& scope() {
  static vellmar::testing::VillageScope s;
  return s;
}

Value device_slots() {
  Value slots = Value::array();
  for (const std::string& d : Defense::DEVICES()) slots.push_back(d);
  return slots;
}

// Ten militia of mixed gear on the front rows against the twelve raiders of a late raid, and every
// missile entry a board may hold in the air on a long flight (the fight's own shots find no room
// until one lands).
Value full_board() {
  vellmar::Village village(0);
  village.wave = 11;
  Value board = Defense::prepare(village);
  const char* weapons[] = {"blade", "bow", "sword", "bow", "blade"};
  const int cells[] = {3, 4, 2, 5, 1, 6, 11, 12, 10, 13};
  for (int i = 0; i < 10; ++i) {
    const Value person = {{"id", 100 + i},
                          {"weapon", weapons[i % 5]},
                          {"body", i % 2 == 0 ? "armor" : ""},
                          {"head", i % 3 == 0 ? "helm" : ""}};
    board["allies"].push_back(Defense::defender(person, cells[i]));
  }
  board["phase"] = "combat";
  board["introduced"] = true;
  board["missiles"] = Value::array();
  for (std::size_t i = 0; i < Defense::MAX_MISSILES; ++i) {
    const double x = double(i % 8), tz = 3.0 + double(i % 5);
    board["missiles"].push_back(Value{{"active", true},
                                      {"device_slot", std::int64_t(i % 4) - 1},
                                      {"enemy", false},
                                      {"x", x},
                                      {"z", 0.5},
                                      {"tx", x},
                                      {"tz", tz},
                                      {"age", std::int64_t(i % 7)},
                                      {"duration", 60},
                                      {"target", -1},
                                      {"power", 0},
                                      {"splash", 0}});
  }
  return board;
}

void combat_frame(benchmark::State& state) {
  scope();
  // The watch's own world and board, so that each step's sounds and effects (`battle_beat`) and
  // the missiles' arrivals are made as in the game; no sounds module plays them here.
  vellmar::CoastalWatch watch;
  engine::World& world = watch.world3d;
  BV::light(world);
  watch.field = std::make_unique<vellmar::view::Battlefield>(world, watch.materials);
  vellmar::view::Battlefield& field = *watch.field;
  field.build(false, 3);
  const Value slots = device_slots();
  const Value start = full_board();
  Value board = start;
  const engine::Camera camera = BV::wide_camera();
  engine::FramePlan plan;
  double clock = 0.0;
  int frames = 0;
  int most_missiles = 0;
  long sounds = 0;
  const Defense::ArrivalFn arrived = [&watch, &slots](const Value& shot) {
    watch.missile_arrived(shot, slots);
  };
  // The board is drawn once first so every figure and mount exists, as in a running fight.
  field.display(board, slots, 0.0f);
  for (auto _ : state) {
    // A fresh board every few frames keeps the missiles in the air and everyone standing.
    if (++frames % 4 == 0 || engine::get_text(board, "phase") != "combat") {
      state.PauseTiming();
      board = start;
      state.ResumeTiming();
    }
    for (int s = 0; s < STEPS && engine::get_text(board, "phase") == "combat"; ++s) {
      const std::int64_t gate_before = engine::get_int(board, "gate");
      Defense::step(board, slots, arrived);
      watch.battle_beat(board, slots, gate_before);
    }
    sounds += int(watch.sounds_played.size());
    watch.sounds_played.clear();
    // Ten puffs alive, as at the cap.
    while (field.puff_count < 10)
      field.combat_puff({float(field.puff_count % 8), 0.48f, 2.0f}, engine::Color::rgb8(0xB09B83),
                        field.puff_count % 3 == 0);
    field.display(board, slots, 0.4f);
    field.process(FRAME, clock);
    world.update(FRAME);
    engine::build_frame_plan(world, camera, 1280.0f / 720.0f, plan);
    clock += FRAME;
    int live = 0;
    for (const Value& m : board["missiles"]) live += engine::get_bool(m, "active") ? 1 : 0;
    most_missiles = std::max(most_missiles, live);
  }
  bench::count_frame(state, plan);
  state.counters["figures"] = double(field.troops.size());
  state.counters["missiles"] = most_missiles;
  state.counters["puffs"] = field.puff_count;
  state.counters["sounds_per_frame"] = double(sounds) / double(std::max(1, frames));
}

void BM_CoastalBattleFrameHeadless(benchmark::State& state) { combat_frame(state); }
BENCHMARK(BM_CoastalBattleFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CoastalBattleFrameGpuSkinned(benchmark::State& state) {
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = 1280;
  config.height = 720;
  auto platform = engine::make_platform(config);
  std::string error;
  if (!platform->start(&error)) {
    state.SkipWithError(("no GL ES 3 context: " + error).c_str());
    return;
  }
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(*platform->renderer()));
  combat_frame(state);
  vellmar::FigureLibrary::use_gpu(vellmar::FigureGpu{});
}
BENCHMARK(BM_CoastalBattleFrameGpuSkinned)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
