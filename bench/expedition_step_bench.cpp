// The expedition's fixed-rate step on a busy floor: 22 raiders with their health bars, 24
// projectiles in flight and 30 finds lying about, the hero walking; budget 1 ms a step on one
// core. Also the HUD refresh that runs ten times a second on the same floor, with the status
// card's every row showing (the bow drawn, enemies left) and the prompt changing each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bench/expedition_floor.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::RangeExpedition;

struct BusyFloor : bench::ExpeditionFloor {
  BusyFloor() {
    for (int i = 0; i < 22; ++i) {
      RangeExpedition::FloorEnemyRecord e;
      e.id = 100 + i;
      e.kind = 4 + i % 4;
      e.node = screen->raider_model(e.kind);
      e.p = screen->free_site({std::sin(i * 0.7) * 6.0, std::cos(i * 0.7) * 6.0});
      e.max_hp = 12;
      e.hp = e.hp_trail = 9;
      e.hp_bar = screen->make_enemy_hp_bar();
      screen->tracks.push_back(e);
    }
    for (int i = 0; i < 30; ++i)
      screen->drop_icon(screen->free_site({std::cos(i * 1.3) * 4.0, std::sin(i * 1.3) * 4.0}),
                        "bench_" + std::to_string(i), "reed_arrow", false, false, false);
    top_up();
  }
  void top_up() {
    int i = 0;
    while (screen->arrows.size() < 24) {
      const double a = 0.26 * ++i;
      screen->launch(screen->pos, {std::cos(a), std::sin(a)}, 6.0, 2, i % 2 == 0, i % 3 == 0);
    }
  }
};

void BM_ExpeditionStepBusyFloor(benchmark::State& state) {
  BusyFloor floor;
  RangeExpedition& screen = *floor.screen;
  const MapPoint home = screen.pos;
  int n = 0;
  for (auto _ : state) {
    // The hero walks a small square, staying fresh, with the floor's lists kept full.
    if (++n % 240 == 0) {
      screen.pos = home;
      screen.click_walk.plan(home, {home.x + 1.5, home.y - 1.5},
                             [&](MapPoint p) { return screen.nav_clear(p); });
    }
    // Always midday and fresh: the night's forced rest would end the trip.
    vellmar::Village& v = floor.mounted.scene->sim();
    v.player["stamina"] = 100.0;
    // The raiders really fight now: the hero is kept standing, or the step would stop at a faint.
    v.player["hp"] = 100.0;
    v.player["passed_out"] = false;
    v.clock = 0.5;
    screen.step(1.0 / 60.0);
    floor.top_up();
  }
  state.counters["batches_per_step"] = double(screen.clock_batches) / std::max(1, n);
  state.counters["bars"] = [&] {
    int shown = 0;
    for (const auto& e : screen.tracks) shown += e.hp_bar && e.hp_bar->visible();
    return shown;
  }();
  state.counters["enemies"] = double(screen.tracks.size());
  state.counters["projectiles"] = double(screen.arrows.size());
  state.counters["finds"] = double(screen.finds.size());
}
BENCHMARK(BM_ExpeditionStepBusyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

void BM_RefreshHudWithStatusCard(benchmark::State& state) {
  BusyFloor floor;
  RangeExpedition& screen = *floor.screen;
  screen.weapon = "bow";
  const MapPoint spots[] = {screen.retreat, screen.gate, {0.0, 0.0}};
  int n = 0;
  for (auto _ : state) {
    // The draw, the place and so the prompt move on at every refresh.
    screen.draw_time = 0.1 * (n % 12);
    screen.pos = spots[n % 3];
    ++n;
    screen.refresh_hud();
  }
  state.counters["prompt_shown"] = screen.prompt->visible() ? 1.0 : 0.0;
}
BENCHMARK(BM_RefreshHudWithStatusCard)->Unit(benchmark::kMicrosecond);
