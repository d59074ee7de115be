// The quest book's stories: the record a new game starts with, each story's own gate, priors,
// claims and their rewards, and the main line's automatic acceptance.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// A village past the introduction, free to roam, on day 10.
void roaming(Village& v) {
  v.player["training"] = "free";
  v.player["intro_seen"] = true;
  v.day = 10;
}

std::int64_t other_cash(const Village& v) {
  const Value* today = engine::find(v.player, "cash_today");
  return today != nullptr ? engine::get_int(*today, "other") : 0;
}

TEST(QuestStories, ANewGameStartsTheBookAndItsFirstStories) {
  testing::VillageScope config;
  Village v(5);
  v.player.erase("quests");
  Value& book = Quests::state(v);
  for (const char* key : {"claimed", "counts", "active", "period", "guide", "mail", "mail_meta",
                          "offers", "stories_seen"}) {
    EXPECT_TRUE(book[key].is_object() && book[key].empty()) << key;
  }
  EXPECT_EQ(book["mail_seq"], 0);
  EXPECT_EQ(book["visit_day"], 0);
  EXPECT_TRUE(Quests::valid(book));
  // An older book is completed on use, and its claims kept as a list are dated today.
  v.day = 4;
  v.player["quests"] = {{"counts", {{"catch", 1}}}, {"claimed", Value::array({"seed"})}};
  EXPECT_EQ(Quests::state(v)["claimed"], Value({{"seed", 4}}));
  EXPECT_EQ(Quests::state(v)["counts"]["catch"], 1);
  EXPECT_TRUE(Quests::state(v)["offers"].is_object());

  Village fresh(5);
  EXPECT_TRUE(Quests::story_open(fresh, "seed"));
  EXPECT_FALSE(Quests::story_open(fresh, "plant_crop"));
  Economy::award(fresh, "seed");
  EXPECT_TRUE(Quests::story_open(fresh, "plant_crop"));
  EXPECT_FALSE(Quests::story_done(fresh, "plant_crop"));
  fresh.player["guide_step"] = 4;
  EXPECT_TRUE(Quests::story_done(fresh, "plant_crop"));
}

TEST(QuestStories, EachGateHoldsItsStoryUntilWhatItWaitsForHappens) {
  testing::VillageScope config;
  struct Case {
    const char* story;
    std::function<void(Village&)> closed;  // sets the village so that the gate is shut
    std::function<void(Village&)> opens;   // what the gate waits for
  };
  const Case cases[] = {
      {"market",
       [](Village& v) {
         v.player["training"] = "guided";
         v.player["guide_step"] = 2;
       },
       [](Village& v) { v.player["guide_step"] = 4; }},
      {"rod", [](Village& v) { v.day = 1; }, [](Village& v) { v.player["received_rod"] = true; }},
      {"rod", [](Village& v) { v.day = 1; }, [](Village& v) { v.day = 2; }},
      {"order", [](Village&) {}, [](Village& v) { v.day = 30; }},
      {"hunter", [](Village&) {},
       [](Village& v) { Quests::letter(v, "initiation", "猎户来信。", Value::object()); }},
      {"hunter", [](Village&) {}, [](Village& v) { Quests::set_count(v, "hunter_member", 1); }},
      {"copper_lesson", [](Village&) {},
       [](Village& v) { Quests::letter(v, "copper_lesson", "识铜一课。", Value::object()); }},
      {"mine", [](Village&) {}, [](Village& v) { Quests::set_count(v, "mountain_visit", 1); }},
      {"atlas_kings", [](Village& v) { v.player["proficiency"]["fish"] = 0; },
       [](Village& v) { v.player["proficiency"]["fish"] = Skills::thresholds("fish").back(); }},
      {"canteen", [](Village&) {}, [](Village& v) { testing::add_resident(v, "阿福"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Village v(5);
    roaming(v);
    const Quests::StoryRow* row = Quests::STORIES().find(c.story);
    ASSERT_NE(row, nullptr);
    Quests::state(v)["claimed"][row->prior] = 9;
    c.closed(v);
    EXPECT_FALSE(Quests::story_open(v, c.story));
    EXPECT_FALSE(Quests::claim(v, c.story));
    c.opens(v);
    EXPECT_TRUE(Quests::story_open(v, c.story));
  }
}

// Stories of a patched table: one after a prior that is no story, and one with target 0.
testing::Patch odd_stories() {
  return testing::all_of({
      testing::set_row("vl_tbstory", "after_nothing",
                       {{"prior", "no_such_story"}, {"counter", "catch"}, {"target", 1}}),
      testing::set_row("vl_tbstory", "freebie",
                       {{"prior", ""}, {"counter", "catch"}, {"target", 0}, {"reward", 7}}),
  });
}

TEST(QuestStories, PriorsTargetsAndClaims) {
  testing::VillageScope config(odd_stories());
  Village v(5);
  roaming(v);

  // A prior outside the catalogue is never done: only its claim opens the story.
  Quests::set_count(v, "no_such_story", 5);
  EXPECT_FALSE(Quests::story_open(v, "after_nothing"));
  Quests::state(v)["claimed"]["no_such_story"] = 3;
  EXPECT_TRUE(Quests::story_open(v, "after_nothing"));

  // Target 0: claimable at once, but not done until its counter reaches 1.
  EXPECT_TRUE(Quests::story_open(v, "freebie"));
  EXPECT_FALSE(Quests::story_done(v, "freebie"));
  const std::int64_t copper = v.copper;
  EXPECT_TRUE(Quests::claim(v, "freebie"));
  EXPECT_EQ(v.copper, copper + 7);
  EXPECT_EQ(other_cash(v), 7);
  EXPECT_EQ(Quests::state(v)["claimed"]["freebie"], 10);
  EXPECT_FALSE(Quests::story_open(v, "freebie"));

  // A claim pays its reward once under "other", and the claimed story is closed.
  const std::int64_t reward = Quests::STORIES().find("seed")->reward;
  EXPECT_FALSE(Quests::claim(v, "seed"));  // not done yet
  Economy::award(v, "seed");
  EXPECT_TRUE(Quests::claim(v, "seed"));
  EXPECT_FALSE(Quests::claim(v, "seed"));
  EXPECT_FALSE(Quests::story_open(v, "seed"));
  EXPECT_EQ(v.copper, copper + 7 + reward);
  EXPECT_EQ(other_cash(v), 7 + reward);
  EXPECT_FALSE(Quests::claim(v, "no_such_story"));
  EXPECT_EQ(v.copper, copper + 7 + reward);
}

TEST(QuestStories, EachMainStoryIsAcceptedOnceInTheWholeGame) {
  testing::VillageScope config;
  Village v(5);
  roaming(v);
  v.day = 1;
  EXPECT_EQ(Quests::auto_accept_main_stories(v), std::vector<std::string>{"seed"});
  EXPECT_EQ(Quests::state(v)["stories_seen"]["auto_seed"], 1);
  EXPECT_TRUE(Quests::auto_accept_main_stories(v).empty());
  // Claimed and followed by the next one, it is never announced again.
  Economy::award(v, "seed");
  ASSERT_TRUE(Quests::claim(v, "seed"));
  EXPECT_EQ(Quests::auto_accept_main_stories(v), std::vector<std::string>{"plant_crop"});
  EXPECT_TRUE(Quests::auto_accept_main_stories(v).empty());
  // Outside the opening guide the acceptance leaves a story tracked.
  EXPECT_EQ(engine::get_text(Quests::state(v), "tracked"), "plant_crop");
  // A later mark of a seen id replaces its day.
  v.day = 6;
  Quests::mark_story_seen(v, "auto_seed");
  EXPECT_EQ(Quests::state(v)["stories_seen"]["auto_seed"], 6);
}

TEST(QuestStories, OpenStoriesByKind) {
  testing::VillageScope config;
  Village v(5);
  roaming(v);
  Economy::award(v, "seed");
  const std::vector<std::string> main = Quests::open_stories_by_kind(v, "main");
  EXPECT_EQ(main, (std::vector<std::string>{"seed", "plant_crop"}));
  const std::vector<std::string> side = Quests::open_stories_by_kind(v, "side");
  ASSERT_FALSE(side.empty());
  // Side stories in catalogue order, none of them of the main line.
  std::size_t at = 0;
  for (const Quests::StoryRow& row : Quests::STORIES()) {
    if (at < side.size() && row.id == side[at]) ++at;
  }
  EXPECT_EQ(at, side.size());
  for (const std::string& id : side) EXPECT_FALSE(Quests::is_main_story(id)) << id;
}

}  // namespace
}  // namespace vellmar
