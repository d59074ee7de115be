// The expedition screen's frame on the large test village, opened at a station: the floor's 3D
// world moved on a frame (the hearth's emitters, six animals walking and skinned on the CPU),
// the whole window's draw list (display, overlays) and the field's frame plan from the combat
// camera. Floor 10 is a raider camp with its fire, floor 65 a reed floor with ponds. Budget: the
// frame <= 4 ms on one core, <= 150 draw calls and <= 250k triangles, as the village view's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/fixtures/frame_counts.hpp"
#include "bench/mounted_scene.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace {

constexpr double FRAME = 1.0 / 60.0;

struct Trip {
  bench::MountedScene mounted{[](vellmar::VillageScene& s) { bench::install_large_village(s, "done"); }};
  vellmar::RangeExpedition* screen = nullptr;
  std::unique_ptr<vellmar::view::RangeEffects> herd;

  explicit Trip(int station) {
    mounted.drop_view();
    vellmar::VillageScene& s = *mounted.scene;
    s.sim().player["range_survey"] = {{"day", s.sim().day}, {"deepest", station}};
    screen = s.add_child(std::make_unique<vellmar::RangeExpedition>());
    s.village_book = screen;
    s.expedition = screen;
    screen->open(s, "井下", station);
    mounted.gui.layout();
    if (!open()) return;
    herd = std::make_unique<vellmar::view::RangeEffects>(screen->viewport3->world, *screen->materials);
    // Six animals ahead of the hero, walking, as a populated floor has them.
    for (int i = 0; i < 6; ++i) {
      engine::Node3D spot;
      spot.parent = screen->world;
      const vellmar::MapPoint at{screen->pos.x - 1.5 + 0.6 * i, screen->pos.y - 2.5};
      spot.transform = engine::translation(screen->floor_point(at, 0.0));
      const engine::NodeId holder = screen->viewport3->world.add(std::move(spot));
      herd->animate(herd->animal(holder, i % 4, i == 5), "Walk");
    }
  }
  bool open() const { return screen && screen->depth > 0; }
  void frame(engine::DrawList& list, engine::FramePlan& plan) {
    engine::World& w = screen->viewport3->world;
    w.update(float(FRAME));
    herd->advance_animals(float(FRAME));
    list.clear();
    mounted.gui.draw(list);
    engine::build_frame_plan(w, screen->camera, 1280.0f / 720.0f, plan);
  }
};

void BM_RangeExpeditionFrame(benchmark::State& state) {
  Trip trip(int(state.range(0)));
  if (!trip.open()) return state.SkipWithError("the expedition did not open");
  engine::DrawList list;
  engine::FramePlan plan;
  for (auto _ : state) trip.frame(list, plan);
  bench::count_frame(state, plan);
  state.counters["ui_commands"] = double(list.commands().size());
}
BENCHMARK(BM_RangeExpeditionFrame)->Arg(10)->Arg(65)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RangeAnimalsPosed(benchmark::State& state) {
  Trip trip(10);
  if (!trip.open()) return state.SkipWithError("the expedition did not open");
  for (auto _ : state) trip.herd->advance_animals(float(FRAME));
}
BENCHMARK(BM_RangeAnimalsPosed)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
