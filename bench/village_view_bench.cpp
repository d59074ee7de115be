// Village view benchmarks on the large village: a stepped frame (world layer, view sync and the
// draw-list build) with the camera panning by day and at dawn, reported per frame with the draw
// calls; the same frame with the player's posed figure walking; the batched first build of
// terrain and props; and a window opening over the village, which puts the ground highlight out by
// redrawing the marks alone (arg 1) rather than by mirroring the whole village again (arg 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/platform.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace {

using vellmar::Village;

Village& large_village() {
  static vellmar::testing::VillageScope config;
  static Village* village = [] {
    auto* v = new Village(5);
    vellmar::testing::build_large_village(*v);
    v->clock = 0.42;
    return v;
  }();
  return *village;
}

struct Stage {
  vellmar::World world;
  vellmar::VillageView view;
  Stage() {
    world.setup(large_village());
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.0);
  }
};

// The large village panned in a slow circle at `clock`, as a player dragging the map would, at
// the widest the scene lets a 1280 x 720 window see (its least zoom, fitted as the scene fits
// the map): the last frame's and the worst frame's draw calls, colour and shadow passes
// together, and the worst once the view has stood a second (still shadow casters merged by
// then); the last and the worst frame's colour triangles.
void pan(benchmark::State& state, double clock) {
  large_village().clock = clock;
  Stage stage;
  stage.world.zoom = vellmar::VillageScene::MIN_ZOOM;
  stage.world.fit({1280.0, 720.0});
  const double scale = stage.world.scale;
  if (getenv("COUNT")) {
    long plain_nodes = 0, plain_tris = 0, batches = 0, batch_tris = 0, batch_inst = 0;
    stage.view.world3d.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.shadow == engine::ShadowCasting::OFF || !stage.view.world3d.visible_in_tree(id)) return;
      if (n.kind == engine::Node3D::Kind::MESH && n.mesh)
        ++plain_nodes, plain_tris += n.mesh->triangles();
      if (n.kind == engine::Node3D::Kind::MULTIMESH && n.multimesh && n.multimesh->mesh) {
        ++batches;
        batch_inst += n.multimesh->drawn_count();
        batch_tris += long(n.multimesh->mesh->triangles()) * n.multimesh->drawn_count();
      }
    });
    fprintf(stderr, "casters: %ld plain nodes %ld tris; %ld batches %ld instances %ld tris\n",
            plain_nodes, plain_tris, batches, batch_inst, batch_tris);
  }
  engine::FramePlan plan;
  double t = 0.0;
  int calls = 0, most = 0, batched = 0, settled_most = 0, frames = 0;
  std::uint64_t most_tris = 0;
  std::int64_t cutaway_us = 0;
  std::size_t most_open = 0;
  for (auto _ : state) {
    t += 0.016;
    // The screen's centre circles the same points of the map at any scale.
    const vellmar::MapPoint centre{1040.0 - 300.0 * std::cos(t * 0.7),
                                   860.0 - 200.0 * std::sin(t * 0.7)};
    stage.world.position = {640.0 - scale * centre.x, 360.0 - scale * centre.y};
    stage.world.display(0.016, 0.5);
    stage.view.sync(0.016, 0.0);
    cutaway_us += stage.view.cutaway_us;
    most_open = std::max(most_open, stage.view.occlusion.active().size());
    engine::build_frame_plan(stage.view.world3d, stage.view.camera, 1280.0f / 720.0f, plan);
    calls = plan.color.stats.draw_calls;
    most_tris = std::max<std::uint64_t>(most_tris, plan.color.stats.triangles);
    for (int s = 0; s < plan.shadow_count; ++s) calls += plan.shadows[s].pass.stats.draw_calls;
    if (calls > most) {
      most = calls;
      batched = 0;
      for (const auto& item : plan.color.items) batched += item.multimesh != nullptr;
      for (int s = 0; s < plan.shadow_count; ++s)
        for (const auto& item : plan.shadows[s].pass.items) batched += item.multimesh != nullptr;
    }
    if (++frames > 60) settled_most = std::max(settled_most, calls);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  std::uint64_t shadow_tris = 0;
  for (int s = 0; s < plan.shadow_count; ++s) shadow_tris += plan.shadows[s].pass.stats.triangles;
  state.counters["color_tris"] = double(plan.color.stats.triangles);
  state.counters["most_color_tris"] = double(most_tris);
  state.counters["scale"] = scale;
  state.counters["shadow_tris"] = double(shadow_tris);
  state.counters["draw_calls"] = calls;
  state.counters["most_calls"] = most;
  state.counters["settled_most"] = settled_most;
  state.counters["most_batched"] = batched;
  state.counters["color_calls"] = plan.color.stats.draw_calls;
  state.counters["shadow_passes"] = plan.shadow_count;
  state.counters["prop_batches"] = double(stage.view.resource_batches.groups.size());
  // The building and foliage cut-away's part of each frame, and how many buildings it opened.
  state.counters["cutaway_ms"] = double(cutaway_us) / 1000.0 / double(std::max<int>(1, frames));
  state.counters["most_cut_open"] = double(most_open);
  state.counters["blockers"] = double(stage.view.occlusion.blockers().size());
  large_village().clock = 0.42;
}

// By day: the sun's shadow pass.
void BM_VillageViewFrame(benchmark::State& state) { pan(state, 0.42); }
BENCHMARK(BM_VillageViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// At dawn, sun and moon both low and both casting: two shadow passes of long shadows.
void BM_VillageViewFrameDawn(benchmark::State& state) { pan(state, 0.25); }
BENCHMARK(BM_VillageViewFrameDawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// By day with the player's figure walking a circle at a run and its clips driven by its
// controller, as the scene drives them; the view is drawn once first so it makes the figure.
void BM_VillageViewFrameWithAvatar(benchmark::State& state) {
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
  {
    Stage stage;
    stage.view.render_picture(*platform->renderer());
    vellmar::Pioneer avatar;
    avatar.start(large_village(), &stage.world);
    avatar.body = stage.view.avatar_body();
    if (!avatar.body) {
      state.SkipWithError("the view made no figure");
      return;
    }
    double t = 0.0;
    avatar.movement = [&t] { return vellmar::MapPoint{std::cos(t), std::sin(t)}; };
    avatar.sprinting = [] { return true; };
    avatar.text_focused = [] { return false; };
    avatar.walk_height = [&stage](vellmar::MapPoint p) { return stage.view.actor_height(p); };
    avatar.refit = [] {};
    const engine::Value start = large_village().player;
    engine::FramePlan plan;
    for (auto _ : state) {
      t += 0.016;
      stage.world.display(0.016, 0.5);
      avatar.step(0.016);
      avatar.sync_figure(0.016);
      stage.view.sync(0.016, 0.0);
      engine::build_frame_plan(stage.view.world3d, stage.view.camera, 1280.0f / 720.0f, plan);
      benchmark::DoNotOptimize(plan.color.items.size());
    }
    state.counters["draw_calls"] = plan.color.stats.draw_calls;
    large_village().player = start;
  }
  vellmar::FigureLibrary::use_gpu(vellmar::FigureGpu{});
}
BENCHMARK(BM_VillageViewFrameWithAvatar)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_VillageViewFirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    Stage stage;
    benchmark::DoNotOptimize(stage.view.models.size());
  }
}
BENCHMARK(BM_VillageViewFirstBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each iteration lights a plot ahead of the player, then puts it out as a window opening does.
void BM_VillageViewHighlightOut(benchmark::State& state) {
  Stage stage;
  const bool marks_only = state.range(0) == 1;
  const int plot = vellmar::Land::index({12, 22});
  const int builds = stage.view.tools.rebuilds;
  for (auto _ : state) {
    state.PauseTiming();
    stage.world.tool_target = plot;
    stage.view.update_overlay();
    state.ResumeTiming();
    stage.world.tool_target = -1;
    if (marks_only)
      stage.view.update_overlay();
    else
      stage.view.sync(0.0, 0.0);
  }
  // Two mark meshes an iteration: the plot lit, then put out.
  state.counters["mark_builds"] =
      double(stage.view.tools.rebuilds - builds) / double(state.iterations());
  state.SetLabel(marks_only ? "marks only" : "whole sync");
}
BENCHMARK(BM_VillageViewHighlightOut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
