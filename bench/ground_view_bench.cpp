// The village view's ground layer on the large village: a frame (world layer, view sync and the
// draw-list build) with 40 crop plots, 60 goods piles, building sites and the tool grid and
// marks, the camera panning, reported per frame with the draw calls.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/frame_plan.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/ground.hpp"

namespace {

using engine::Value;
using vellmar::Land;
using vellmar::Village;

// The village is built on the first call and shared by later ones, as the benchmark library may
// call the function several times while it settles the iteration count. config is declared first,
// so it is in place before the village is made.
Village& ground_village() {
  static vellmar::testing::VillageScope config;
  static Village* village = [] {
    auto* v = new Village(5);
    vellmar::testing::build_large_village(*v);
    v->clock = 0.42;
    const char* crops[] = {"rice", "wheat", "millet", "spinach", "radish", "cucumber", "soybean"};
    int farms = 0, piles = 0, orders = 0;
    // Walks the land in index order and puts at most one thing on each free grass cell. The limits
    // and remainders scatter the objects and give the same layout each time.
    for (int c = 0; c < Land::CELL_COUNT; ++c) {
      if (v->land.ground[std::size_t(c)] != Land::GRASS || v->house(c) || v->building_at(c) >= 0)
        continue;
      // Farms are tried first: cell 38 fits both this test and the one for piles (38 % 7 = 3, 38 %
      // 11 = 5), so it becomes a farm until 40 exist and can take a pile after that.
      if (farms < 40 && c % 7 == 3) {
        // Crop, growth and moisture cycle separately to mix the looks: farm 9 gets millet, growth
        // 1.0 and moisture 1.
        v->add_house(c, "farm");
        (*v->house(c))["crop"] = crops[farms % 7];
        (*v->house(c))["growth"] = (farms % 5) * 0.25;
        (*v->house(c))["moisture"] = double(farms % 2);
        ++farms;
      } else if (piles < 60 && c % 11 == 5) {
        vellmar::drop_goods(*v, c, piles % 2 ? "wood" : "rock", 2, -1);
        ++piles;
      } else if (orders < 6 && c % 29 == 9) {
        Value o = {{"id", 900 + orders},
                   {"kind", "home"},
                   {"anchor", c},
                   {"cells", Value::array({c})},
                   {"work", 0.0}};
        // Set after the order is built, because required_work takes the order itself. The share
        // grows by a fifth with each order, so the sites stand at different stages.
        o["work"] = 0.2 * (orders + 1) * vellmar::required_work(o);
        v->orders.push_back(o);
        ++orders;
      }
    }
    return v;
  }();
  return *village;
}

// The world is set up and displayed before the view starts on it, and one sync runs before the
// loop, which keeps the first build out of the timing.
void BM_GroundViewFrame(benchmark::State& state) {
  vellmar::World world;
  vellmar::VillageView view;
  world.setup(ground_village());
  world.display(0.0);
  view.start(world, true);
  view.set_size({1280.0f, 720.0f});
  view.sync(0.0);
  world.show_grid = true;
  world.guide_lot = 300;
  world.tool_target = 301;
  engine::FramePlan plan;
  double t = 0.0;
  int calls = 0;
  for (auto _ : state) {
    t += 0.016;
    // Time moves by a fixed 0.016 a pass, not by the clock, so the path is the same on a fast or
    // slow machine. Position circles within x -700 to -100 and y -700 to -300, one round taking
    // about 561 frames.
    world.position = {-400.0 + 300.0 * std::cos(t * 0.7), -500.0 + 200.0 * std::sin(t * 0.7)};
    world.flash_cell = 302;
    // Written again every frame so the flash never runs out: the remainder is below 0.42, which
    // keeps the time left above zero and at most 0.42.
    world.flash_left = 0.42 - std::fmod(t, 0.42);
    world.display(0.016, 0.5);
    view.sync(0.016, 0.01);
    engine::build_frame_plan(view.world3d, view.camera, 1280.0f / 720.0f, plan);
    // Assigned, not summed over frames, so the counters after the loop describe the last frame
    // only: its colour pass plus its shadow passes.
    calls = plan.color.stats.draw_calls;
    for (int s = 0; s < plan.shadow_count; ++s) calls += plan.shadows[s].pass.stats.draw_calls;
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  state.counters["draw_calls"] = calls;
  state.counters["color_calls"] = plan.color.stats.draw_calls;
  state.counters["crops"] = double(view.goods->ears.size());
  state.counters["piles"] = double(view.goods->piles.size());
  state.counters["sites"] = double(view.construction_view.active.size());
}
BENCHMARK(BM_GroundViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
