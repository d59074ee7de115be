// Entering mountain floors on the real trip rules: a warm `enter_range` of a floor visited today
// (the trip's model and terrain caches filled), and the population alone on a floor the
// landscape has just laid (rockfall, decorations, lodes, boulders, forage, drops, enemies,
// containers); and one frame of the raiders' figures (blend graph, skins, held gear). Budgets,
// one core: the population <= 8 ms, a warm entry <= 300 ms, the raiders' share of a floor's 4 ms
// frame small.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/mounted_scene.hpp"
#include "engine/anim/blend_graph.hpp"
#include "engine/core/hash.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace {

namespace Mining = vellmar::Mining;

// A trip opened at station `station` and climbed to `floor`, the first route taken at each gate.
struct Trip {
  bench::MountedScene mounted{[](vellmar::VillageScene& s) { (void)s; }};
  vellmar::RangeExpedition* screen = nullptr;
  Trip(int station, int floor) {
    vellmar::Village& v = mounted.scene->sim();
    v.player["range_survey"] = {{"day", v.day}, {"deepest", floor}};
    screen = mounted.scene->add_child(std::make_unique<vellmar::RangeExpedition>());
    mounted.gui.layout();
    screen->open(*mounted.scene, "", station);
    for (int d = station; d < floor; ++d) {
      const engine::Value info = Mining::route_info(v, d);
      if (!info["choices"].empty()) Mining::choose_route(v, d, info["choices"][0].get<std::string>());
      screen->enter_range(d + 1);
    }
  }
};

// Back and forth between two ordinary floors visited today: every entry lays, fills and lights a
// floor.
void BM_WarmFloorEntry(benchmark::State& state) {
  const int floor = int(state.range(0));
  Trip trip(floor / 5 * 5, floor);
  if (trip.screen->depth != floor) return state.SkipWithError("the climb stopped short");
  bool down = true;
  for (auto _ : state) {
    trip.screen->enter_range(down ? floor - 1 : floor, down);
    down = !down;
  }
  state.counters["boulders"] = double(trip.screen->boulders.size());
  state.counters["enemies"] = double(trip.screen->tracks.size());
}
BENCHMARK(BM_WarmFloorEntry)->Arg(42)->Arg(52)->Arg(67)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The population alone, on the floor the entry laid: the lists emptied and filled again with
// the entry's generator.
void BM_FloorPopulation(benchmark::State& state) {
  const int floor = int(state.range(0));
  Trip trip(floor / 5 * 5, floor);
  vellmar::RangeExpedition& x = *trip.screen;
  if (x.depth != floor) return state.SkipWithError("the climb stopped short");
  const int layout = Mining::layout_depth(*x.sim, floor);
  const std::uint64_t seed = std::uint64_t(17291 + 137 * (((layout > 0 ? layout : floor) - 1) % 40));
  engine::World& w = x.viewport3->world;
  const auto empty = [&] {
    for (const auto& e : x.tracks) {
      x.raiders.erase(e.node);  // its gear follows the figure: it goes first
      if (auto f = x.figures.find(e.node); f != x.figures.end()) {
        f->second->leave();
        x.figures.erase(f);
      }
      w.remove(e.node);
      w.remove(e.warn);
    }
    for (const auto& r : x.rocks) w.remove(r.node);
    for (const auto& b : x.boulders) w.remove(b.node);
    for (const auto& c : x.containers) w.remove(c.node);
    for (const auto& f : x.finds) w.remove(f.node);
    x.tracks.clear();
    x.rocks.clear();
    x.boulders.clear();
    x.containers.clear();
    x.finds.clear();
    x.reserved = {x.cart_pos, x.driver_pos};
    x.decorations = 0;
    x.clear_fx_overlay();
  };
  for (auto _ : state) {
    state.PauseTiming();
    empty();
    state.ResumeTiming();
    engine::Rng placement(seed);
    x.populate(placement, (floor - 1) / 20, floor % 10 == 0, floor >= 5 && floor % 5 == 0);
    benchmark::DoNotOptimize(x.boulders.data());
  }
  state.counters["boulders"] = double(x.boulders.size());
  state.counters["lodes"] = double(x.rocks.size());
  state.counters["enemies"] = double(x.tracks.size());
  state.counters["decorations"] = double(x.decorations);
}
BENCHMARK(BM_FloorPopulation)->Arg(21)->Arg(41)->Arg(67)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A sixtieth of a second of every raider on a raider floor, walking, one of them striking.
void BM_RaiderFrame(benchmark::State& state) {
  const int floor = int(state.range(0));
  Trip trip(floor / 5 * 5, floor);
  vellmar::RangeExpedition& x = *trip.screen;
  if (x.depth != floor || x.raiders.empty()) return state.SkipWithError("no raiders here");
  for (auto& [root, raider] : x.raiders)
    if (raider.mixer) raider.mixer->set_blend("gait", 1.0f);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0)
      if (auto& mixer = x.raiders.begin()->second.mixer) mixer->fire("strike");
    x.animate_raiders(1.0 / 60.0);
  }
  state.counters["raiders"] = double(x.raiders.size());
}
BENCHMARK(BM_RaiderFrame)->Arg(41)->Arg(73)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
