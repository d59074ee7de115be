// The expedition's fixed-rate step on a busy floor: 22 raiders with their health bars, 24
// projectiles in flight and 30 finds lying about, the hero walking, the floor's world moved on
// with the step as in play (the figures posed and skinned, the effects run). The whole floor's
// frame (this step, the display and the 3D frame plan) is measured in range_expedition_frame_bench
// against the 4 ms of a 3D frame; the parts of the step below show where its time goes: the
// raiders' figures, the animals', and the world's bursts and timed animations. Also the HUD
// refresh that runs ten times a second on the same floor, with the status card's every row
// showing (the bow drawn, enemies left) and the prompt changing each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bench/expedition_floor.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::RangeExpedition;

using bench::BusyFloor;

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
    floor.keep_fighting();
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

// What the step spends on the floor's world three seconds into the fight: 0 the raiders'
// figures (their graphs, poses and skins), 1 the animals' clips and skins, 2 the world's bursts
// and timed animations; with the raiders started round the floor's middle (second argument 0,
// mostly out of view) or round the hero (1, all in view).
void BM_BusyFloorWorldParts(benchmark::State& state) {
  BusyFloor floor(state.range(1) == 1, state.range(1) == 1 ? 3.0 : 6.0);
  RangeExpedition& screen = *floor.screen;
  for (int i = 0; i < 180; ++i) {
    floor.keep_fighting();
    screen.step(1.0 / 60.0);
    floor.top_up();
  }
  const int part = int(state.range(0));
  for (auto _ : state) {
    if (part == 0) screen.animate_raiders(1.0 / 60.0);
    if (part == 1) screen.effects->advance_animals(1.0f / 60.0f);
    if (part == 2) screen.viewport3->world.update(1.0f / 60.0f);
  }
  state.counters["raiders"] = double(screen.raiders.size());
}
BENCHMARK(BM_BusyFloorWorldParts)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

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
