// The work overlay on the large village at work: one sample of bars, speech, dry fields and
// bubbles, one drawing pass, and an average frame (sampled every 0.075 s, drawn every frame).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/render/draw_list.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace {

using vellmar::Village;

Village& busy_village() {
  static vellmar::testing::VillageScope config;
  static Village* village = [] {
    auto* v = new Village(5);
    vellmar::testing::build_large_village(*v);
    v->clock = 0.42;
    // Every resident signed to a workplace with room, then a few minutes of the working day.
    std::vector<int> sites;
    for (const auto& [key, house] : v->houses.items())
      if (vellmar::Residents::job_capacity(*v, std::stoi(key)) > 0) sites.push_back(std::stoi(key));
    for (engine::Value& person : v->people)
      for (int site : sites) {
        vellmar::Economy::sign(*v, person, site);
        if (engine::get_int(person, "contract", -1) == site) break;
      }
    for (int i = 0; i < 2400; ++i) vellmar::update(*v, 0.05);  // everyone about their work
    for (int site : v->sites("farm")) {
      engine::Value& field = *v->house(site);
      field["crop"] = "rice";
      field["growth"] = 0.4;
      field["moisture"] = 0;
    }
    return v;
  }();
  return *village;
}

struct Stage {
  vellmar::World world;
  vellmar::VillageView view;
  Stage() {
    world.setup(busy_village());
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.work_progress->set_size({1280.0f, 720.0f});
    world.scale = 0.7;  // most of the village in view
    view.sync(0.0);
  }
};

void BM_WorkOverlaySample(benchmark::State& state) {
  Stage stage;
  vellmar::WorkProgress& overlay = *stage.view.work_progress;
  for (auto _ : state) {
    overlay.sample_in = 0.0;
    overlay.sync(stage.view, 0.016);
    benchmark::DoNotOptimize(overlay.intents.size());
  }
  state.counters["bars"] = double(overlay.bars.size());
  state.counters["bubbles"] = double(overlay.intents.size());
  state.counters["dry"] = double(overlay.dry_crops.size());
}
BENCHMARK(BM_WorkOverlaySample)->Unit(benchmark::kMicrosecond);

void BM_WorkOverlayDraw(benchmark::State& state) {
  Stage stage;
  vellmar::WorkProgress& overlay = *stage.view.work_progress;
  engine::DrawList list;
  for (auto _ : state) {
    list.clear();
    engine::ui::Canvas canvas(list);
    overlay.draw_overlay(canvas);
    benchmark::DoNotOptimize(list.commands().size());
  }
  state.counters["commands"] = double(list.commands().size());
}
BENCHMARK(BM_WorkOverlayDraw)->Unit(benchmark::kMicrosecond);

// What the overlay adds to a 60 Hz frame: its share of the sampling plus one drawing pass.
void BM_WorkOverlayFrame(benchmark::State& state) {
  Stage stage;
  vellmar::WorkProgress& overlay = *stage.view.work_progress;
  engine::DrawList list;
  for (auto _ : state) {
    overlay.sync(stage.view, 0.016);
    list.clear();
    engine::ui::Canvas canvas(list);
    overlay.draw_overlay(canvas);
    benchmark::DoNotOptimize(list.commands().size());
  }
}
BENCHMARK(BM_WorkOverlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
