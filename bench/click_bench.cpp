// The click controller's cost per frame on the large test village: one frame of a walk job
// (`tick`: the arrival test, the way ahead, a running step and the marker placed), the marker's
// draw list, and the resolve a hovering pointer asks for on every motion. Together they stay far
// under the village view's 4 ms frame budget.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/mounted_scene.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/scene/click/tests/click_fixture.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::VillageClick;

// The large village's scene, its player on open ground at one end of a long clear walk.
struct ClickScene {
  bench::MountedScene mounted{[](vellmar::VillageScene& s) {
    bench::install_large_village(s, "free");
    s.stage_initial_terrain = false;
  }};
  vellmar::VillageScene& scene = *mounted.scene;
  MapPoint from, to;

  ClickScene() {
    from = scene.pioneer._free_near({6.0, 20.0});
    to = scene.pioneer._free_near({24.0, 30.0});
  }
  // Back at the start with the walk begun again.
  void restart() {
    scene.village_click.cancel();
    scene.sim().player["x"] = from.x;
    scene.sim().player["y"] = from.y;
    scene.village_click.begin(VillageClick::target("walk", -1, to, engine::tr("CLICK_WALK"), 0.12));
  }
};

void BM_ClickWalkTick(benchmark::State& state) {
  ClickScene c;
  c.restart();
  const bool walking = c.scene.village_click.has_pending();
  int restarts = 0;
  for (auto _ : state) {
    if (!c.scene.village_click.has_pending()) {
      state.PauseTiming();
      c.restart();
      ++restarts;
      state.ResumeTiming();
    }
    c.scene.village_click.tick(1.0 / 60.0);
  }
  state.SetLabel(walking ? "walking, " + std::to_string(restarts) + " restarts" : "no walk");
}
BENCHMARK(BM_ClickWalkTick)->Unit(benchmark::kMicrosecond);

void BM_ClickMarkerDraw(benchmark::State& state) {
  vellmar::DestinationMarker marker;
  marker.fishing = state.range(0) == 1;
  engine::DrawList list;
  for (auto _ : state) {
    list.clear();
    engine::ui::Canvas canvas(list);
    marker.draw_tree(canvas);
    benchmark::DoNotOptimize(list.commands().size());
  }
  state.SetLabel(marker.fishing ? "rings" : "footprints");
}
BENCHMARK(BM_ClickMarkerDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ClickHoverResolve(benchmark::State& state) {
  ClickScene c;
  vellmar::testing::FlatClickView view;
  c.scene.village_click.view = &view;
  view.look_at(c.from);
  vellmar::ClickTargetRecord got;
  for (auto _ : state) {
    got = c.scene.village_click.resolve({640.0f, 360.0f});
    benchmark::DoNotOptimize(got);
  }
  c.scene.village_click.view = nullptr;
  state.SetLabel(engine::get_text(got, "kind"));
}
BENCHMARK(BM_ClickHoverResolve)->Unit(benchmark::kMicrosecond);

}  // namespace
