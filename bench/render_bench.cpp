// Draw-list building for a stand-in of the large village (bench/render_standin.hpp) at the
// default zoom and the widest: CPU time a frame on one core, colour-pass draw calls, shadow
// passes and triangles, and the village view's render-target pixels and multisampling at the
// level, at "high" and "low". Budget: <= 4 ms, <= 150 draw calls, <= 250k
// triangles at high and <= 60k at low.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/render_standin.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace {

void plan(benchmark::State& state, bench::Quality q, float zoom) {
  auto s = bench::make_standin(q);
  bench::set_zoom(*s, zoom);
  engine::FramePlan p;
  for (auto _ : state) {
    engine::build_frame_plan(s->world, s->camera, 1280.0f / 720.0f, p);
    benchmark::DoNotOptimize(p.color.items.data());
  }
  state.counters["draw_calls"] = p.color.stats.draw_calls;
  state.counters["triangles"] = static_cast<double>(p.color.stats.triangles);
  state.counters["shadow_calls"] =
      p.shadows[0].pass.stats.draw_calls + p.shadows[1].pass.stats.draw_calls;
  state.counters["shadow_tris"] =
      static_cast<double>(p.shadows[0].pass.stats.triangles + p.shadows[1].pass.stats.triangles);
  // The view's render target at this level, as the village view sets it: the 3D pixels drawn
  // a frame at 1280 x 720 and the multisampling.
  const game::ViewportQuality quality =
      q == bench::Quality::WEB ? game::viewport_quality(framework::HostPlatform::WEB, "medium")
                               : game::viewport_quality(framework::HostPlatform::DESKTOP,
                                                        q == bench::Quality::LOW ? "low" : "high");
  const engine::RenderTargetSettings target =
      game::with_quality({1280, 720, 1.0f, 0, true, engine::TargetUpdate::ALWAYS}, quality);
  state.counters["scene_pixels"] =
      std::round(target.width * target.scale_3d) * std::round(target.height * target.scale_3d);
  state.counters["msaa"] = target.msaa;
}

// The stand-in's zoom is the village layer's scale. The widest is the scene's least zoom fitted
// to a 1280 x 720 window as the scene fits the map (about 1.28). Zoom 1, the stand-in's default
// and its budget test's, is wider still: more than any 16:9 window is shown, so it stays the
// busier case (the scene's own default fits at about 2.5).
float widest_zoom() {
  vellmar::World world;
  world.zoom = vellmar::VillageScene::MIN_ZOOM;
  world.fit({1280.0, 720.0});
  return float(world.scale);
}

void BM_PlanHigh(benchmark::State& s) { plan(s, bench::Quality::HIGH, 1.0f); }
void BM_PlanLow(benchmark::State& s) { plan(s, bench::Quality::LOW, 1.0f); }
void BM_PlanHighWidest(benchmark::State& s) { plan(s, bench::Quality::HIGH, widest_zoom()); }
void BM_PlanLowWidest(benchmark::State& s) { plan(s, bench::Quality::LOW, widest_zoom()); }
void BM_PlanWeb(benchmark::State& s) { plan(s, bench::Quality::WEB, 1.0f); }
BENCHMARK(BM_PlanHigh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanLow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanHighWidest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanLowWidest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanWeb)->Unit(benchmark::kMillisecond);

}  // namespace
