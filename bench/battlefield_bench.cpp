// Battle board benchmark: building the scene at fort level 3 the first time (the gate complex
// built) and again (the gate cached), and a frame of a full fight: the board mirrored with ten
// defenders, twelve raiders and their missiles, stepped by the combat rules, and the figures posed.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/world.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;

vellmar::testing::VillageScope& scope() {
  static vellmar::testing::VillageScope s;
  return s;
}

void build_once(benchmark::State& state) {
  scope();
  vellmar::view::ModelMaterials materials;
  for (auto _ : state) {
    engine::World world;
    vellmar::view::Battlefield field(world, materials);
    field.build(false, 3);
    benchmark::DoNotOptimize(field.fort_body);
  }
}

// Runs first: the process has not built a gate complex yet.
void BM_BattlefieldFirstBuild(benchmark::State& state) { build_once(state); }
BENCHMARK(BM_BattlefieldFirstBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BattlefieldBuildAgain(benchmark::State& state) { build_once(state); }
BENCHMARK(BM_BattlefieldBuildAgain)->Unit(benchmark::kMillisecond);

Value full_board() {
  vellmar::Village village(0);
  village.wave = 11;
  Value board = vellmar::Defense::prepare(village);
  const char* weapons[] = {"blade", "bow", "sword", "bow", "blade"};
  const int cells[] = {3, 4, 2, 5, 1, 6, 11, 12, 10, 13};
  for (int i = 0; i < 10; ++i) {
    const Value person = {{"id", 100 + i},
                          {"weapon", weapons[i % 5]},
                          {"body", i % 2 == 0 ? "armor" : ""},
                          {"head", i % 3 == 0 ? "helm" : ""}};
    board["allies"].push_back(vellmar::Defense::defender(person, cells[i]));
  }
  board["phase"] = "combat";
  board["introduced"] = true;
  return board;
}

// One frame of the watch during a fight: a combat step every frame, the board mirrored and the
// figures posed (no drawing).
void BM_BattlefieldCombatFrame(benchmark::State& state) {
  scope();
  vellmar::view::ModelMaterials materials;
  engine::World world;
  vellmar::view::Battlefield field(world, materials);
  field.build(false, 3);
  const Value slots = Value::array();
  Value start = full_board();
  Value board = start;
  double clock = 0.0;
  for (auto _ : state) {
    if (engine::get_text(board, "phase") != "combat") board = start;
    vellmar::Defense::step(board, slots);
    field.display(board, slots, 0.5f);
    field.process(1.0f / 60.0f, clock);
    world.update(1.0f / 60.0f);
    clock += 1.0 / 60.0;
  }
  state.counters["figures"] = double(field.troops.size());
  state.counters["raiders"] = double(start["foes"].size());
}
BENCHMARK(BM_BattlefieldCombatFrame)->Unit(benchmark::kMillisecond);

}  // namespace
