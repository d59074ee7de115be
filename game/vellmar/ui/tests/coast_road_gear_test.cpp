// The coast road's heads-up display and gear on a visit: the lent vitals and sundial follow the
// village, and the rod casts from the bank into the sea.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/label.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/sundial_clock.hpp"
#include "game/vellmar/ui/tests/coast_road_fixture.hpp"
#include "game/vellmar/ui/vital_hud.hpp"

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

}  // namespace
}  // namespace vellmar
