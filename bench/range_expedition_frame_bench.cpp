// The expedition screen's whole frame as the game runs it: the screen's own step with the floor's
// world moved on (figures posed and skinned on the CPU, effects run), the whole window's draw list
// (display, overlays) and the field's frame plan from the combat camera. The busy floor is the
// first floor with 22 raiders fighting, 24 projectiles in flight and 30 finds;
// floor 10 is a raider camp with its fire and floor 65 a reed floor with ponds, both on the large
// test village with six animals walking ahead of the hero. Budget: the frame <= 4 ms on one
// core, <= 150 colour draw calls and <= 250k colour triangles, as the village view's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/expedition_floor.hpp"
#include "bench/fixtures/frame_counts.hpp"
#include "bench/mounted_scene.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// One frame of the screen in `gui`: its step, the window's draw list, the field's frame plan.
void frame(vellmar::RangeExpedition& screen, engine::ui::Gui& gui, engine::DrawList& list,
           engine::FramePlan& plan) {
  screen.step(FRAME);
  list.clear();
  gui.draw(list);
  engine::build_frame_plan(screen.viewport3->world, screen.camera, 1280.0f / 720.0f, plan);
}

struct Trip {
  bench::MountedScene mounted{[](vellmar::VillageScene& s) { bench::install_large_village(s, "done"); }};
  vellmar::RangeExpedition* screen = nullptr;

  explicit Trip(int station) {
    mounted.drop_view();
    vellmar::VillageScene& s = *mounted.scene;
    s.sim().player["range_survey"] = {{"day", s.sim().day}, {"deepest", station}};
    screen = s.add_child(std::make_unique<vellmar::RangeExpedition>());
    s.village_book = screen;
    s.expedition = screen;
    screen->open(s, "井下", station);
    screen->set_physics_process(false);
    mounted.gui.layout();
    if (!open()) return;
    // Six animals ahead of the hero, walking, as a populated floor has them.
    for (int i = 0; i < 6; ++i) {
      engine::Node3D spot;
      spot.parent = screen->world;
      const vellmar::MapPoint at{screen->pos.x - 1.5 + 0.6 * i, screen->pos.y - 2.5};
      spot.transform = engine::translation(screen->floor_point(at, 0.0));
      const engine::NodeId holder = screen->viewport3->world.add(std::move(spot));
      screen->effects->animate(screen->effects->animal(holder, i % 4, i == 5), "Walk");
    }
  }
  bool open() const { return screen && screen->depth > 0; }
  void keep_going() {
    vellmar::Village& v = mounted.scene->sim();
    v.player["stamina"] = 100.0;
    v.clock = 0.5;
  }
};

void BM_RangeExpeditionFrame(benchmark::State& state) {
  Trip trip(int(state.range(0)));
  if (!trip.open()) return state.SkipWithError("the expedition did not open");
  engine::DrawList list;
  engine::FramePlan plan;
  for (auto _ : state) {
    trip.keep_going();
    frame(*trip.screen, trip.mounted.gui, list, plan);
  }
  bench::count_frame(state, plan);
  state.counters["ui_commands"] = double(list.commands().size());
}
BENCHMARK(BM_RangeExpeditionFrame)->Arg(10)->Arg(65)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The busy floor three seconds into the fight: 0 the raiders started round the floor's middle
// and are closing in, 1 they started round the hero and all fight in view.
void BM_RangeExpeditionBusyFrame(benchmark::State& state) {
  bench::BusyFloor floor(state.range(0) == 1, state.range(0) == 1 ? 3.0 : 6.0);
  vellmar::RangeExpedition& screen = *floor.screen;
  engine::DrawList list;
  engine::FramePlan plan;
  for (int i = 0; i < 180; ++i) {
    floor.keep_fighting();
    frame(screen, floor.mounted.gui, list, plan);
    floor.top_up();
  }
  // The fight moves the raiders in and out of view, so the last frame's calls are one sample:
  // the most of any timed frame is kept too.
  int peak_calls = 0;
  for (auto _ : state) {
    floor.keep_fighting();
    frame(screen, floor.mounted.gui, list, plan);
    floor.top_up();
    peak_calls = std::max(peak_calls, plan.color.stats.draw_calls);
  }
  bench::count_frame(state, plan);
  state.counters["peak_color_calls"] = peak_calls;
  state.counters["ui_commands"] = double(list.commands().size());
  state.counters["enemies"] = double(screen.tracks.size());
  state.counters["projectiles"] = double(screen.arrows.size());
}
BENCHMARK(BM_RangeExpeditionBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RangeAnimalsPosed(benchmark::State& state) {
  Trip trip(10);
  if (!trip.open()) return state.SkipWithError("the expedition did not open");
  for (auto _ : state) trip.screen->effects->advance_animals(float(FRAME));
}
BENCHMARK(BM_RangeAnimalsPosed)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
