// The enemies' and projectiles' share of one expedition step on a built floor: 22 alerted enemies
// of every kind (figures, lanes and trails) chasing, winding up and attacking the hero, and 24
// arrows and stones in flight against the floor's edge, barriers, stones, caches and bodies;
// budget 0.3 ms a step on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/expedition_floor.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::RangeExpedition;

struct FightingFloor : bench::ExpeditionFloor {
  int launched = 0;

  FightingFloor() {
    for (auto& e : screen->tracks) screen->drop_enemy_marks(e);
    screen->tracks.clear();
    for (int i = 0; i < 22; ++i) {
      RangeExpedition::FloorEnemyRecord e;
      e.id = i + 1;
      e.kind = i % 8;
      e.p = screen->free_site(
          {screen->pos.x + std::sin(i * 0.7) * 5.0, screen->pos.y - 4.0 + std::cos(i * 0.7) * 3.0});
      e.node = e.kind >= 4 ? screen->raider_model(e.kind) : screen->effects->animal(screen->world, e.kind);
      e.warn = e.kind == 1 ? screen->effects->fox_trail(screen->world)
                           : screen->effects->warning(screen->world, false);
      e.alerted = true;
      // They never fall: the floor stays as busy all the way.
      e.hp = e.max_hp = 1000000;
      e.hp_trail = e.hp;
      screen->tracks.push_back(e);
    }
    top_up();
  }
  void top_up() {
    while (screen->arrows.size() < 24) {
      const int i = ++launched;
      const double a = 0.37 * i;
      const MapPoint from{screen->pos.x + std::cos(a) * 3.0, screen->pos.y + std::sin(a) * 3.0};
      // Enemies' arrows and stones, and the hero's arrows, in every direction.
      screen->launch(from, {std::cos(a * 1.7), std::sin(a * 1.7)}, 7.8 + (i % 3) * 2.0, 6,
                     i % 3 != 0, i % 3 == 1);
    }
  }
};

void BM_EnemiesAndProjectilesStep(benchmark::State& state) {
  FightingFloor floor;
  RangeExpedition& s = *floor.screen;
  vellmar::Village& v = floor.mounted.scene->sim();
  const MapPoint home = s.pos;
  const double dt = 1.0 / 60.0;
  int n = 0;
  for (auto _ : state) {
    // The hero circles slowly and never faints.
    ++n;
    s.pos = {home.x + std::cos(n * 0.01) * 1.2, home.y + std::sin(n * 0.01) * 1.2};
    v.player["hp"] = 100.0;
    v.player["passed_out"] = false;
    s.freeze = 0.0;
    // What the frame loop runs of the enemies and projectiles.
    for (std::size_t i = 0; i < s.tracks.size(); ++i) s.tick_enemy(s.tracks[i], dt);
    const std::vector<RangeExpedition::ProjectileRecord> flying = s.arrows;
    for (const auto& a : flying) s.tick_arrow(a, dt);
    state.PauseTiming();
    floor.top_up();
    s.viewport3->world.update(float(dt));
    s.safe = 0.0;
    state.ResumeTiming();
  }
  state.counters["enemies"] = double(s.tracks.size());
  state.counters["projectiles"] = double(s.arrows.size());
  state.counters["launched_per_step"] = double(floor.launched) / std::max(1, n);
}
BENCHMARK(BM_EnemiesAndProjectilesStep)->Unit(benchmark::kMicrosecond);

}  // namespace
