// The expedition minimap on the first floor: one reveal around a hero who has moved past the
// reveal step, with its fog picture brought up to date (budget 0.25 ms on one core), and the
// expanded map's draw-list build.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/expedition_floor.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::RangeMinimap;

void BM_MinimapRevealAround(benchmark::State& state) {
  bench::ExpeditionFloor floor;
  RangeMinimap& map = *floor.screen->minimap;
  const MapPoint start = floor.screen->pos;
  int n = 0;
  for (auto _ : state) {
    // A walk around a circle, 0.24 a step: every call reveals and updates the fog.
    const double a = 0.04 * ++n;
    map.reveal_around({start.x + 6.0 * std::cos(a), start.y + 6.0 * std::sin(a)});
  }
  state.counters["percent"] = map.percent();
  state.counters["fog_updates"] = map.fog_updates;
}
BENCHMARK(BM_MinimapRevealAround)->Unit(benchmark::kMicrosecond);

struct OpenMap : RangeMinimap {
  using RangeMinimap::_draw;
};

void BM_MinimapDrawExpanded(benchmark::State& state) {
  bench::ExpeditionFloor floor;
  RangeMinimap& map = *floor.screen->minimap;
  if (!map.expanded) map.toggle_size();
  map.reveal_around(floor.screen->pos, true);
  engine::DrawList list;
  for (auto _ : state) {
    list.clear();
    engine::ui::Canvas c(list);
    static_cast<OpenMap&>(map)._draw(c);
    benchmark::DoNotOptimize(list.commands().size());
  }
  state.counters["commands"] = double(list.commands().size());
}
BENCHMARK(BM_MinimapDrawExpanded)->Unit(benchmark::kMicrosecond);

}  // namespace
