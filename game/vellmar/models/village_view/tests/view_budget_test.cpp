// The village view's draw-call budget over the large test village: a full circle of camera pan
// by day, every frame's colour and shadow passes together within 150 draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/frame_plan.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

int draw_calls(const engine::FramePlan& plan) {
  int calls = plan.color.stats.draw_calls;
  for (int s = 0; s < plan.shadow_count; ++s) calls += plan.shadows[s].pass.stats.draw_calls;
  return calls;
}

TEST(VillageViewBudget, APanAcrossTheLargeVillageStaysWithinTheDrawCalls) {
  testing::VillageScope config;
  Village village(5);
  testing::build_large_village(village);
  village.clock = 0.42;
  World world;
  world.setup(village);
  world.display(0.0);
  VillageView view;
  view.start(world, true);
  view.set_size({1280.0f, 720.0f});
  view.sync(0.0);
  engine::FramePlan plan;
  int most = 0, least = 1 << 30;
  // The benchmark's slow circle over the village, once round.
  for (double t = 0.0; t < 9.0; t += 0.016) {
    world.position = {-400.0 + 300.0 * std::cos(t * 0.7), -500.0 + 200.0 * std::sin(t * 0.7)};
    world.display(0.016, 0.5);
    view.sync(0.016, 0.0);
    engine::build_frame_plan(view.world3d, view.camera, 1280.0f / 720.0f, plan);
    ASSERT_EQ(plan.shadow_count, 1) << "by day only the sun casts";
    most = std::max(most, draw_calls(plan));
    least = std::min(least, plan.color.stats.draw_calls);
  }
  EXPECT_LE(most, 150);
  EXPECT_GT(least, 0) << "the village is in view all the way round";
}

}  // namespace
}  // namespace vellmar
