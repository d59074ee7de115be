// The coast road's heads-up display and gear on a visit: the lent vitals and sundial follow the
// village, the quest waypoint pins through the road's camera, and the rod casts from the bank.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"

namespace vellmar {
namespace {

using testing::CoastRoadTest;

TEST_F(CoastRoadTest, TheLentVitalsAndSundialFollowTheVillageWhileTheRoadIsWalked) {
  open_visit();
  ASSERT_TRUE(scene->coast_hud_mounted);
  ASSERT_NE(scene->vital_hud, nullptr);
  ASSERT_NE(scene->sundial_hud, nullptr);
  step(1.0 / 30.0);
  // The village's own refresh is paused under the watch: only the road's frames repaint them.
  sim().copper = 4321;
  sim().player["stamina"] = 37.0;
  sim().player["hp"] = 55.0;
  step(1.0 / 30.0);
  EXPECT_EQ(scene->vital_hud->painted_stamina(), 37);
  EXPECT_EQ(scene->vital_hud->painted_health(), 55);
  EXPECT_NE(scene->sundial_hud->copper_label->text().find("4321"), std::string::npos)
      << scene->sundial_hud->copper_label->text();
}

TEST_F(CoastRoadTest, TheQuestWaypointPinsThroughTheRoadsCameraAsItFollows) {
  open_visit(MapPoint{3.5, -20.0});
  QuestPin pin;
  pin.p = {3.5, -24.0};
  pin.title = "Quest";
  pin.region = "coast";
  scene->quest_target = [&pin](Village&) { return std::optional<QuestPin>(pin); };
  // Where the marker must stand: the pin seen through the camera the road now has.
  const auto look = [&](const char* why) {
    scene->quest_card->waypoint_time = 0.0;
    scene->update_waypoint(0.02);
    ASSERT_TRUE(scene->waypoint->active) << why;
    EXPECT_EQ(scene->waypoint_shown.host, watch->field_input) << why;
    const MapPoint at = pin.region == "coast" ? pin.p : Land::COAST_ROAD_EXIT;
    engine::Vec2 px;
    ASSERT_TRUE(engine::world_to_screen(watch->camera, {float(at.x), 1.0f, float(at.y)},
                                        watch->size().x, watch->size().y, px));
    EXPECT_NEAR(scene->waypoint_shown.point.x, px.x, 0.5f) << why;
    EXPECT_NEAR(scene->waypoint_shown.point.y, px.y, 0.5f) << why;
  };
  step(1.0 / 30.0);
  look("on opening");
  const engine::ui::vec2 first = scene->waypoint_shown.point;
  scene->movement = [] { return testing::SOUTH; };
  for (int i = 0; i < 30; ++i) step(1.0 / 30.0);
  look("after a walk south");
  EXPECT_GT(std::abs(scene->waypoint_shown.point.y - first.y), 20.0f) << "the camera moved";
  pin.region = "city";
  look("a town pin points at the way home");
  scene->close_coastal_watch();
  EXPECT_FALSE(scene->places.coast.lens.in_scene);
  EXPECT_EQ(scene->places.coast.field, nullptr);
}

}  // namespace
}  // namespace vellmar
