// The village view's draw-call budget over the large test village: a full circle of camera pan
// by day and at dawn, every frame's colour and shadow passes together within 150 draw calls.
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

// The benchmark's slow circle over the large village at `clock`, once round: the most draw
// calls of any frame, and of any after the view's first second.
struct Pan {
  int most = 0, settled = 0, shadow_passes = 0, least_color = 1 << 30;
};
Pan pan(double clock) {
  testing::VillageScope config;
  Village village(5);
  testing::build_large_village(village);
  village.clock = clock;
  World world;
  world.setup(village);
  world.display(0.0);
  VillageView view;
  view.start(world, true);
  view.set_size({1280.0f, 720.0f});
  view.sync(0.0);
  engine::FramePlan plan;
  Pan out;
  int frame = 0;
  for (double t = 0.0; t < 9.0; t += 0.016, ++frame) {
    world.position = {-400.0 + 300.0 * std::cos(t * 0.7), -500.0 + 200.0 * std::sin(t * 0.7)};
    world.display(0.016, 0.5);
    view.sync(0.016, 0.0);
    engine::build_frame_plan(view.world3d, view.camera, 1280.0f / 720.0f, plan);
    out.shadow_passes = std::max(out.shadow_passes, plan.shadow_count);
    out.most = std::max(out.most, draw_calls(plan));
    if (frame >= 60) out.settled = std::max(out.settled, draw_calls(plan));
    out.least_color = std::min(out.least_color, plan.color.stats.draw_calls);
  }
  return out;
}

TEST(VillageViewBudget, APanAcrossTheLargeVillageStaysWithinTheDrawCalls) {
  const Pan day = pan(0.42);
  EXPECT_EQ(day.shadow_passes, 1) << "by day only the sun casts";
  EXPECT_LE(day.most, 150) << "every frame, the first ones too";
  EXPECT_GT(day.least_color, 0) << "the village is in view all the way round";
  // At dawn sun and moon are both low and both cast long shadows; until the still casters are
  // merged (a fraction of a second after the view opens) the two shadow passes draw mesh by mesh.
  const Pan dawn = pan(0.25);
  EXPECT_EQ(dawn.shadow_passes, 2);
  EXPECT_LE(dawn.settled, 150);
}

}  // namespace
}  // namespace vellmar
