// The expedition's fixed-rate step with a field tool in hand on a populated first floor: the
// target marker found every step over the floor's lodes, boulders and jars, a hoe digging cell
// after cell, and a pick mining a tapped boulder swing after swing. Budget: 1 ms a step on one
// core, as the busy floor's step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/expedition_floor.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::RangeExpedition;

struct ToolFloor : bench::ExpeditionFloor {
  ToolFloor() {
    screen->tracks.clear();  // nothing interrupts the work
  }
  void hold(const std::string& item) {
    engine::Value& bar = screen->sim->player["hotbar"];
    if (vellmar::ItemPieceRecord* p = vellmar::Grid::at_cell(bar, {11, 0}))
      vellmar::Grid::remove(bar, int((*p)["id"]));
    screen->sim->player["hotbar_slot"] = 11;
    vellmar::Grid::put_at(bar, item, engine::Value::object(), 1, {11, 0}, 9001);
    screen->select_hand();
  }
  void fresh() {
    vellmar::Village& v = mounted.scene->sim();
    v.player["stamina"] = 100.0;
    v.clock = 0.5;
  }
};

void BM_ExpeditionStepHoeDigging(benchmark::State& state) {
  ToolFloor floor;
  RangeExpedition& screen = *floor.screen;
  floor.hold("hoe");
  const vellmar::MapPoint home = screen.pos;
  int n = 0;
  for (auto _ : state) {
    // A new cell in front every few swings, the dug ones forgotten now and then.
    if (++n % 60 == 0) {
      screen.pos = {home.x + double(n / 60 % 7) - 3.0, home.y};
      if (screen.dug_cells.size() > 40) screen.dug_cells.clear();
    }
    floor.fresh();
    if (screen.attack <= 0.0) screen.use_hand();
    screen.step(1.0 / 60.0);
  }
  state.counters["dug"] = double(screen.dug_cells.size());
  state.counters["finds"] = double(screen.finds.size());
}
BENCHMARK(BM_ExpeditionStepHoeDigging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ExpeditionStepTapMining(benchmark::State& state) {
  ToolFloor floor;
  RangeExpedition& screen = *floor.screen;
  floor.hold("iron_pick");
  RangeExpedition::FloorBoulderRecord stone;
  stone.id = 90;
  stone.p = screen.free_site({screen.pos.x, screen.pos.y - 1.3});
  stone.hp = stone.max_hp = 1000000;
  screen.boulders.push_back(stone);
  screen.pos = {stone.p.x, stone.p.y + 1.3};
  for (auto _ : state) {
    floor.fresh();
    if (screen.tapped_stone.empty()) {
      screen.tapped_stone = {{"kind", "boulder"}, {"id", stone.id}, {"x", stone.p.x}, {"z", stone.p.y}};
      screen.tapped_slot = 11;
      screen.tapped_pick = "iron_pick";
    }
    screen.step(1.0 / 60.0);
  }
  state.counters["boulder_hp_left"] = screen.boulders.empty() ? 0.0 : double(screen.boulders.back().hp);
}
BENCHMARK(BM_ExpeditionStepTapMining)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ToolMarker(benchmark::State& state) {
  ToolFloor floor;
  RangeExpedition& screen = *floor.screen;
  floor.hold("iron_pick");
  for (auto _ : state) screen._update_tool_marker();
  state.counters["lodes"] = double(screen.rocks.size());
  state.counters["boulders"] = double(screen.boulders.size());
}
BENCHMARK(BM_ToolMarker)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
