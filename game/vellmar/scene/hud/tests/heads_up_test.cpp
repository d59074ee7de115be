// The scene's heads-up widgets in play: the quest card and the waypoint follow the tracked quest
// every frame and give way to an open book and to the tilling hand guide; the HUD refresh
// repaints the bars and the sundial.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

TEST_F(SceneTest, TheCardAndTheWaypointFollowTheTrackedQuest) {
  mount();
  for (int i = 0; i < 3; ++i) frame(1.0 / 60);
  ASSERT_TRUE(scene->tracked_quest_hud->visible());
  EXPECT_EQ(scene->tracked_quest_hud->shown().id, "seed");
  // Below the vital bars.
  EXPECT_EQ(scene->tracked_quest_hud->position().y, 16 + VitalHud::HEIGHT + 8);
  EXPECT_TRUE(scene->waypoint->active);
  // The first story sends the player to the nearest weeds for a wild seed.
  EXPECT_EQ(scene->waypoint->label_text, engine::tr("GUIDE_PIN_WEEDS"));

  // An open book page hides the card and clears the waypoint in the same frame.
  scene->tab = "任务";
  frame(1.0 / 60);
  EXPECT_FALSE(scene->tracked_quest_hud->visible());
  EXPECT_FALSE(scene->waypoint->active);
  EXPECT_FALSE(scene->waypoint->visible());
  scene->tab.clear();
  frame(1.0 / 60);
  EXPECT_TRUE(scene->tracked_quest_hud->visible());
  EXPECT_TRUE(scene->waypoint->active);

  // While the tilling hand guide points at a field, the story's compass gives way to it.
  scene->till_guide->point_at({200, 200}, 1.0 / 60);
  scene->update_waypoint(1.0 / 60);
  EXPECT_FALSE(scene->waypoint->active);
  scene->till_guide->_clear();
  scene->update_waypoint(1.0 / 60);
  EXPECT_TRUE(scene->waypoint->active);

  // With nothing tracked by the player's choice there is no waypoint once the target is looked
  // up again.
  Quests::state(sim())["tracked"] = "";
  Quests::state(sim())["tracked_manual"] = true;
  scene->quest_card->waypoint_time = 0;
  frame(1.0 / 60);
  EXPECT_FALSE(scene->waypoint->active);
}

TEST_F(SceneTest, TheHudRefreshRepaintsTheBarsAndTheSundial) {
  mount();
  sim().player["hp"] = 42.5;
  sim().copper = 77;
  scene->refresh_ui();
  EXPECT_EQ(scene->vital_hud->health_text->text(), "43/100");
  EXPECT_EQ(scene->sundial_hud->copper_label->text(),
            engine::format(engine::tr("SAVE_COPPER"), {77}));
  EXPECT_EQ(scene->counters["copper"].second, scene->sundial_hud->copper_label);
}

}  // namespace
}  // namespace vellmar::testing
