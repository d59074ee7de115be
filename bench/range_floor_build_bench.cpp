// The floor build on one core: a coast floor with a raider camp and a reed floor with ponds,
// built again and again by one trip (its mesh caches warm) and by a fresh trip each time
// (cold), with the draw calls and triangles of the built floor seen by the expedition's
// camera (orthographic, 5.6 high, from aim + (18, 18, 18) over the entrance) and from above.
#include <benchmark/benchmark.h>

#include "engine/render/frame_plan.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace {

using namespace vellmar;

struct Trip {
  RangeLandscape land;
  engine::World world;
  view::ModelMaterials materials;
  RecordingTerrainStage stage;
  view::RangeLandscapeBuild build{land, world, materials, stage};
  engine::NodeId root = 0;
  void enter(int depth) {
    if (root) world.remove(root);
    root = world.add(engine::Node3D{});
    engine::Rng generator(static_cast<std::uint64_t>(depth) * 7919u);
    build.surround(root, (depth - 1) / 20, generator, 1, depth % 10 == 0, depth);
  }
};

int coast_camp_floor() {
  for (int d = 41; d < 120; ++d) {
    if (d % 10 && Encounters::coast(d) && Encounters::camp(d) > 0) return d;
  }
  return 61;
}
int reed_floor() {
  for (int d = 61; d <= 80; ++d) {
    if (d % 10 && !Encounters::coast(d) && Encounters::camp(d) == 0) return d;
  }
  return 63;
}

void report(benchmark::State& state, Trip& trip) {
  engine::FramePlan plan;
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 5.6f;
  const MapPoint aim{trip.land.entry_point.x, trip.land.entry_point.y - 1.9};
  const float h = float(trip.land.elevation(aim));
  cam.target = {float(aim.x), h, float(aim.y)};
  cam.position = cam.target + engine::Vec3{18, 18, 18};
  engine::build_frame_plan(trip.world, cam, 16.0f / 9.0f, plan);
  state.counters["draws"] = plan.color.stats.draw_calls;
  state.counters["triangles"] = double(plan.color.stats.triangles);
  engine::Camera above = cam;
  above.ortho_height = 60.0f;
  above.target = {0, 0, 0};
  above.position = {0, 60, 0.01f};
  engine::build_frame_plan(trip.world, above, 1.0f, plan);
  state.counters["draws_whole"] = plan.color.stats.draw_calls;
  state.counters["triangles_whole"] = double(plan.color.stats.triangles);
}

void BM_SurroundWarm(benchmark::State& state, int depth) {
  Trip trip;
  trip.enter(depth);  // fills the trip's caches
  for (auto _ : state) trip.enter(depth);
  report(state, trip);
  state.SetLabel("floor " + std::to_string(depth));
}

void BM_SurroundCold(benchmark::State& state, int depth) {
  for (auto _ : state) {
    Trip trip;
    trip.enter(depth);
    benchmark::DoNotOptimize(trip.build.placed.size());
  }
  state.SetLabel("floor " + std::to_string(depth));
}

BENCHMARK_CAPTURE(BM_SurroundWarm, coast_camp, coast_camp_floor())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurroundWarm, reeds, reed_floor())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurroundCold, coast_camp, coast_camp_floor())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurroundCold, reeds, reed_floor())->Unit(benchmark::kMillisecond);

}  // namespace
