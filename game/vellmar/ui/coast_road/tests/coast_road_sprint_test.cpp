// Running on the coast road as in the village: a full tilt of the stick (or the sprint key) runs,
// a half tilt walks.
#include <cmath>

#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using game::Controls;

struct CoastRoadSprint : testing::WatchTest {};

TEST_F(CoastRoadSprint, AFullTiltRunsAndAHalfTiltWalks) {
  WatchTest& t = *this;
  t.mount_watch_scene();
  t.sim().player["coast_position"] = engine::Value::array({CoastRoad::path_x(-20.0), -20.0});
  t.scene->VillageScene::open_coastal_watch(true);
  ASSERT_NE(t.scene->coastal_watch, nullptr);
  CoastRoad& road = *t.scene->coastal_watch->road;
  t.gui.layout();
  Controls::state().mode = Controls::TOUCH;
  // Up the screen, northward up the road.
  t.scene->movement = [] { return engine::ui::vec2{0.70710678f, -0.70710678f}; };
  // Metres a second once up to pace, after half a second to get there.
  const auto pace_at = [&](float tilt) {
    Controls::state().stick = {0.0f, -tilt};
    for (int i = 0; i < 15; ++i) t.step(1.0 / 30.0);
    const double from = road.position.z;
    for (int i = 0; i < 15; ++i) t.step(1.0 / 30.0);
    return std::fabs(road.position.z - from) / 0.5;
  };
  const double walk = pace_at(0.5), run = pace_at(1.0);
  EXPECT_NEAR(run / walk, figure::RUN_PACE / figure::WALK_PACE, 0.05)
      << "walk " << walk << ", run " << run;
}

}  // namespace
}  // namespace vellmar
