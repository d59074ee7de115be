// The village books: one at a time, none for the manor, the field book for a field, and the
// mine descent behind the hunter's gate, dropped when the day, the place or the player changed
// while the fan covered the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/register/village_register.hpp"

namespace vellmar {
namespace {

struct VillageBooks : testing::SceneTest {
  void SetUp() override { mount(); }
  // A site with a building of the kind (the first lot that takes it).
  int house_of(const std::string& kind) {
    for (int site = 0; site < Land::CELL_COUNT; ++site) {
      if (sim().house(site) || site == sim().manor_site) continue;
      sim().add_house(site, kind);
      return site;
    }
    return -1;
  }
  // The player at the town's mine mouth with the mountain walked to floor 10.
  void at_mine_mouth() {
    scene->town = std::make_unique<TownStage>();
    scene->town->visible = true;
    scene->town->position_2d = TownStage::MINE_MOUTH;
    sim().player["range_survey"] = {{"day", sim().day}, {"deepest", 10}};
  }
};

TEST_F(VillageBooks, OneAtATimeNoneForTheManorAndTheFieldBookForAField) {
  scene->open_village_book("详情", sim().manor_site);
  EXPECT_EQ(scene->village_book, nullptr) << "the manor has no register";
  const int farm = house_of("farm");
  const int mill = house_of("mill");
  scene->change_tab("任务");
  scene->open_village_book("详情", farm);
  ASSERT_NE(scene->village_book, nullptr);
  EXPECT_EQ(scene->village_book->name(), "FieldBook");
  EXPECT_TRUE(scene->tab.empty()) << "the book page closed";
  EXPECT_TRUE(scene->has_world_modal());
  engine::ui::Control* first = scene->village_book;
  scene->open_village_book("工位", mill);
  EXPECT_EQ(scene->village_book, first) << "a second book is ignored";
  scene->close_village_book();
  EXPECT_EQ(scene->village_book, nullptr);
  EXPECT_FALSE(scene->has_world_modal());
  scene->open_village_book("编队", mill);
  ASSERT_NE(scene->village_book, nullptr);
  EXPECT_EQ(scene->village_book->name(), "BuildingRegister");
  auto* book = dynamic_cast<VillageRegister*>(scene->village_book);
  ASSERT_NE(book, nullptr) << "the real register";
  EXPECT_EQ(book->tab, "posts") << "a mill has no muster";
  EXPECT_TRUE(scene->has_world_modal());
}

TEST_F(VillageBooks, TheMineMouthAsksForTheHuntersPassFirst) {
  scene->open_village_book("井下", 5);
  EXPECT_EQ(scene->town, nullptr);
  at_mine_mouth();
  scene->town->position_2d = TownStage::ARRIVAL;
  scene->open_village_book("井下", 5);
  EXPECT_EQ(scene->town->dialogue, nullptr) << "away from the mine mouth nothing happens";
  scene->town->position_2d = TownStage::MINE_MOUTH;
  // A player who has not climbed past the first floor has not met the hunter.
  sim().player["range_survey"]["deepest"] = 1;
  ASSERT_FALSE(Hunter::unlocked(sim()));
  scene->open_village_book("井下", 5);
  ASSERT_NE(scene->town->dialogue, nullptr);
  EXPECT_TRUE(scene->town->dialogue->visible());
  EXPECT_EQ(scene->town->dialogue->choice_count(), 1);
  EXPECT_EQ(scene->village_book, nullptr);
  EXPECT_FALSE(scene->travel_fan->visible());
  scene->town->dialogue->select("HUNTER_UI_ACK");
  for (int i = 0; i < 20; ++i) tree.process_frame(0.05);
  EXPECT_FALSE(scene->town->dialogue->visible());
}

TEST_F(VillageBooks, TheDescentStartsOnlyIfNothingChangedUnderTheFan) {
  const std::function<void(VillageBooks&)> nothing = [](VillageBooks&) {};
  const struct {
    const char* name;
    std::function<void(VillageBooks&)> meanwhile;
    bool starts;
  } cases[] = {
      {"as planned", nothing, true},
      {"a new day", [](VillageBooks& t) { t.sim().day += 1; }, false},
      {"left the mine mouth", [](VillageBooks& t) { t.scene->town->position_2d = TownStage::ARRIVAL; },
       false},
      {"back in the village", [](VillageBooks& t) { t.scene->town->visible = false; }, false},
      {"fainted", [](VillageBooks& t) { t.sim().player["passed_out"] = true; }, false},
      {"an alarm to answer", [](VillageBooks& t) { Defense::state(t.sim())["due"] = t.sim().day; },
       false},
      {"not a station", nothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene->close_village_book();
    scene->sim().player.erase("passed_out");
    at_mine_mouth();
    Defense::state(sim())["due"] = 0;
    const std::int64_t day = sim().day;
    c.meanwhile(*this);
    const int depth = std::string(c.name) == "not a station" ? 7 : 5;
    scene->_show_village_book("井下", depth, day);
    EXPECT_EQ(scene->village_book != nullptr, c.starts);
    EXPECT_EQ(scene->expedition_book_open(), c.starts);
    if (!c.starts) continue;
    EXPECT_EQ(scene->expedition->depth, 5) << "the screen enters the station's floor";
    EXPECT_EQ(scene->village_book, scene->expedition) << "the expedition is the book";
    EXPECT_FALSE(scene->town->render_always) << "the town is not drawn under the mountain";
    scene->close_village_book();
    EXPECT_TRUE(scene->town->render_always);
    EXPECT_FALSE(scene->expedition_book_open());
    sim().day = day;
  }
}

TEST_F(VillageBooks, TheDescentLeavesFromTheFootOrTodaysStations) {
  at_mine_mouth();
  const std::int64_t day = sim().day;
  const auto starts = [&](int depth) {
    scene->close_village_book();
    scene->_show_village_book("井下", depth, day);
    return scene->expedition_book_open();
  };
  // Opening the screen starts the day's trip, so each first departure gets a fresh record.
  const engine::Value fresh = sim().player["range_survey"];
  const auto afresh = [&] { sim().player["range_survey"] = fresh; };
  EXPECT_TRUE(starts(1)) << "the foot is a station";
  EXPECT_FALSE(starts(5)) << "today's trip left from the foot";
  afresh();
  EXPECT_TRUE(starts(5));
  afresh();
  EXPECT_FALSE(starts(15)) << "deeper than the mountain was climbed";
  afresh();
  // Once today's trip has left from floor 10, only that station serves again.
  ASSERT_TRUE(Mining::begin_day_trip(sim(), 10));
  EXPECT_FALSE(starts(1));
  EXPECT_FALSE(starts(5));
  EXPECT_TRUE(starts(10));
  EXPECT_EQ(scene->expedition->depth, 10);
  scene->close_village_book();
}

}  // namespace
}  // namespace vellmar
