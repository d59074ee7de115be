// The draw-list budget on the large village's stand-in (bench/render_standin.hpp) at the
// default zoom: at most 150 colour-pass draw calls and 250k triangles at "high", both shadow
// passes built, the building time far inside 4 ms a frame, and once the still shadow casters
// are merged at most 150 draw calls for the colour and shadow passes together.
// (bench/render_bench.cpp reports the numbers; "low" and the widest zoom are reported there, not
// gated.)
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "bench/render_standin.hpp"
#include "engine/render/frame_plan.hpp"

namespace engine {
namespace {

TEST(RenderBudget, LargeVillageStandInAtTheDefaultZoom) {
  auto s = bench::make_standin(bench::Quality::HIGH);
  FramePlan plan;
  build_frame_plan(s->world, s->camera, 1280.0f / 720.0f, plan);
  EXPECT_LE(plan.color.stats.draw_calls, 150);
  EXPECT_LE(plan.color.stats.triangles, 250000u);
  EXPECT_EQ(plan.shadow_count, 2);
  EXPECT_GT(plan.shadows[1].pass.stats.draw_calls, 0);
  // The processor time the builds take, not the time on the wall, and the fastest of five
  // rounds: on a busy machine the wall clock also counts the time the test waits for a core, and
  // in the browser build the clock is the wall clock.
  double ms = 1e9;
  for (int round = 0; round < 5; ++round) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < 20; ++i) build_frame_plan(s->world, s->camera, 1280.0f / 720.0f, plan);
    ms = std::min(ms, 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / 20);
  }
  EXPECT_LT(ms, 4.0);
  // Once its still casters are merged, the whole frame, both shadow passes too, fits the calls.
  for (int i = 0; i < 40; ++i) build_frame_plan(s->world, s->camera, 1280.0f / 720.0f, plan);
  EXPECT_LE(plan.color.stats.draw_calls + plan.shadows[0].pass.stats.draw_calls +
                plan.shadows[1].pass.stats.draw_calls,
            150);
}

}  // namespace
}  // namespace engine
