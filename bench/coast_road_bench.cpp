// The coast road's frame on a visit from the large test village, the player walking up and down
// the road between the fort and the woods: the coastal watch's whole frame (`step` with the
// village advancing, the figure animated, the board's models) followed by the draw list built
// from the road's camera; and its parts alone: `step`, `steer`, `follow`, `update_hint` and the
// drawing. Budget: the frame with its draw list <= 4 ms on one core, <= 150 draw calls and
// <= 250k triangles, as the village view's (the road replaces it while the player is on the
// coast). Headless the figure is skinned on the CPU.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/fixtures/frame_counts.hpp"
#include "bench/mounted_scene.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Screen directions: up-right walks north (-z), down-left south (+z).
constexpr engine::ui::vec2 NORTH{0.70710678f, -0.70710678f}, SOUTH{-0.70710678f, 0.70710678f};
// The stretch walked: from the woods down to the fort's gate court and back.
constexpr double NORTH_TURN = -30.0, SOUTH_TURN = -9.0;

// The large village on a visit to the coast, the next raid far off, the player walking.
struct Visit {
  bench::MountedScene mounted{[](vellmar::VillageScene& s) {
    bench::install_large_village(s, "done");
    vellmar::Village& v = s.sim();
    vellmar::Defense::state(v)["due"] = v.day + 60;
    v.player["coast_position"] = engine::Value::array({3.5, -20.0});
  }};
  vellmar::CoastalWatch* watch = nullptr;
  vellmar::CoastRoad* road = nullptr;
  bool south = true;

  Visit() {
    mounted.scene->VillageScene::open_coastal_watch(true);
    watch = mounted.scene->coastal_watch;
    if (!watch || !watch->road) return;
    road = watch->road.get();
    mounted.gui.layout();
    mounted.scene->movement = [this] { return heading(); };
    for (int i = 0; i < 30; ++i) watch->frame(FRAME);
  }
  // Turns at the stretch's ends.
  engine::ui::vec2 heading() {
    if (road->position.z > SOUTH_TURN) south = false;
    if (road->position.z < NORTH_TURN) south = true;
    return south ? SOUTH : NORTH;
  }
  bool open() const { return road && mounted.scene->coastal_watch == watch; }
  void draw(engine::FramePlan& plan) {
    watch->world3d.update(float(FRAME));
    engine::build_frame_plan(watch->world3d, watch->camera, 1280.0f / 720.0f, plan);
  }
};

void BM_CoastRoadVisitFrame(benchmark::State& state) {
  Visit visit;
  if (!visit.open()) return state.SkipWithError("the coast road did not open");
  engine::FramePlan plan;
  const vellmar::Village& v = visit.mounted.scene->sim();
  const double from = double(v.day) + v.clock;
  for (auto _ : state) {
    visit.watch->frame(FRAME);
    visit.draw(plan);
  }
  if (!visit.open()) return state.SkipWithError("the visit ended during the run");
  bench::count_frame(state, plan);
  // Days the village went on by during the run (a frame's 1/60 s of game time each).
  state.counters["days_passed"] = double(v.day) + v.clock - from;
}
BENCHMARK(BM_CoastRoadVisitFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CoastRoadStep(benchmark::State& state) {
  Visit visit;
  if (!visit.open()) return state.SkipWithError("the coast road did not open");
  for (auto _ : state) visit.road->step(FRAME);
  if (!visit.open()) return state.SkipWithError("the visit ended during the run");
}
BENCHMARK(BM_CoastRoadStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_CoastRoadSteer(benchmark::State& state) {
  Visit visit;
  if (!visit.open()) return state.SkipWithError("the coast road did not open");
  for (auto _ : state) visit.road->steer(visit.heading(), FRAME, false);
}
BENCHMARK(BM_CoastRoadSteer)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_CoastRoadFollow(benchmark::State& state) {
  Visit visit;
  if (!visit.open()) return state.SkipWithError("the coast road did not open");
  for (auto _ : state) visit.road->follow();
}
BENCHMARK(BM_CoastRoadFollow)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_CoastRoadUpdateHint(benchmark::State& state) {
  Visit visit;
  if (!visit.open()) return state.SkipWithError("the coast road did not open");
  // Before the gate, where the prompt shows and is placed over the head.
  visit.road->place(3.5, -3.0);
  visit.road->steer({0.0f, 0.0f}, FRAME, false);
  for (auto _ : state) visit.road->update_hint();
  state.SetLabel(visit.road->hint);
}
BENCHMARK(BM_CoastRoadUpdateHint)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_CoastRoadVisitDraw(benchmark::State& state) {
  Visit visit;
  if (!visit.open()) return state.SkipWithError("the coast road did not open");
  engine::FramePlan plan;
  for (auto _ : state) visit.draw(plan);
  bench::count_frame(state, plan);
}
BENCHMARK(BM_CoastRoadVisitDraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
