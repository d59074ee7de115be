// The town's own belt: mounted once on the first trip, shown only while the player is in the
// town, and the belt tool results and the fatigue warning are told on while there, unless a
// village book is open over the town.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

struct TownBeltTest : SceneTest {
  void SetUp() override {
    mount();
    sim().player["stamina"] = 100.0;
    frame(0.0);
  }
  void go_to_town() {
    scene->VillageScene::enter_town(false);
    frame(0.05);
  }
  static bool told(const ActiveToolbar* belt, const std::string& text) {
    if (!belt) return false;
    for (const std::string& t : belt->toast_log)
      if (t == text) return true;
    return false;
  }
};

TEST_F(TownBeltTest, TheTownMountsItsBeltOnceAndShowsItOnlyWhileThePlayerIsThere) {
  EXPECT_EQ(scene->tip_belt(), scene->toolbar) << "before any trip";
  go_to_town();
  ActiveToolbar* belt = scene->town->belt;
  ASSERT_NE(belt, nullptr);
  EXPECT_EQ(belt->kind(), ActiveToolbar::Kind::TOWN);
  EXPECT_TRUE(belt->is_visible_in_tree());
  EXPECT_FALSE(scene->toolbar->is_visible_in_tree()) << "the village is covered";
  EXPECT_EQ(scene->tip_belt(), belt);
  scene->return_from_town();
  EXPECT_FALSE(belt->visible());
  EXPECT_TRUE(scene->toolbar->is_visible_in_tree());
  EXPECT_EQ(scene->tip_belt(), scene->toolbar);
  go_to_town();
  EXPECT_EQ(scene->town->belt, belt) << "the same belt on the next trip";
  EXPECT_TRUE(belt->visible());
}

TEST_F(TownBeltTest, ToolResultsGoToTheTownBeltUnlessAVillageBookIsOpen) {
  go_to_town();
  ActiveToolbar* town_belt = scene->town->belt;
  ASSERT_NE(town_belt, nullptr);
  scene->show_tool_result("told in the town", true);
  EXPECT_TRUE(told(town_belt, "told in the town"));
  EXPECT_FALSE(told(scene->toolbar, "told in the town"));
  scene->show_tool_result("alert only", false);
  EXPECT_FALSE(told(town_belt, "alert only"));
  EXPECT_EQ(scene->alert_text(), "alert only");
  scene->open_village_book("乡民");
  ASSERT_NE(scene->village_book, nullptr);
  scene->show_tool_result("told over a book", true);
  EXPECT_TRUE(told(scene->toolbar, "told over a book"));
  EXPECT_FALSE(told(town_belt, "told over a book"));
}

// A story claimed while in the town is announced on the town's belt, even with a village book
// (the journal is one) open over the town.
TEST_F(TownBeltTest, AClaimInTheTownIsAnnouncedOnTheTownBelt) {
  go_to_town();
  ActiveToolbar* town_belt = scene->town->belt;
  ASSERT_NE(town_belt, nullptr);
  Economy::award(sim(), "seed");
  scene->open_village_book("乡民");
  ASSERT_NE(scene->village_book, nullptr);
  scene->claim_story("seed");
  ASSERT_FALSE(scene->alert_text().empty());
  EXPECT_TRUE(told(town_belt, scene->alert_text()));
  EXPECT_FALSE(told(scene->toolbar, scene->alert_text()));
}

// While the town runs its own belt may offer a meal, so tiring there points to food; with the
// town's controls blocked no belt offers one and the town's rest hint is told instead.
TEST_F(TownBeltTest, TiringInTheTownIsToldOnTheTownBeltWithFoodOrTheTownsRestHint) {
  go_to_town();
  ActiveToolbar* town_belt = scene->town->belt;
  ASSERT_NE(town_belt, nullptr);
  EXPECT_EQ(scene->active_meal_toolbar(), town_belt);
  sim().player["stamina"] = Homestead::tired_stamina();
  frame(0.05);
  const std::string food = engine::tr("CLICK_TIRED") + engine::tr("ENERGY_FIND_FOOD");
  EXPECT_EQ(scene->alert_text(), food);
  EXPECT_TRUE(told(town_belt, food));
  EXPECT_FALSE(told(scene->toolbar, food));

  sim().player["stamina"] = 100.0;
  frame(0.05);
  scene->town->blocked = true;
  EXPECT_EQ(scene->active_meal_toolbar(), nullptr);
  sim().player["stamina"] = Homestead::tired_stamina();
  frame(0.05);
  const std::string rest = engine::tr("CLICK_TIRED") + scene->nearby_rest_activity();
  EXPECT_EQ(scene->alert_text(), rest);
}

}  // namespace
}  // namespace vellmar::testing
