// The tracked quest: the options the player cycles through, the default story, the repair of an
// id whose quest ended, the depth stories that hand the tracking on, and the morning visit.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using Ids = std::vector<std::string>;

// The reference points into the village's own record, so the helpers below change exactly what the
// functions under test read.
Value& book(Village& v) { return Quests::state(v); }

// Day 10 is the day the cases below count from: a commission due 10 still runs, one due 9 is over.
void roaming(Village& v) {
  v.player["training"] = "free";
  v.player["intro_seen"] = true;
  v.day = 10;
}

// Steps below 4 keep the opening guide active as long as nothing has been sold. The day is left as
// it was.
void guided(Village& v, int step) {
  v.player["training"] = "guided";
  v.player["intro_seen"] = true;
  v.player["guide_step"] = step;
}

// Writes the claim marks directly instead of going through Quests::claim, so priors count as
// claimed without their conditions being met, a reward being paid or the tracking moving on.
void claimed(Village& v, std::initializer_list<const char*> ids) {
  for (const char* id : ids) book(v)["claimed"][id] = 1;
}

// Both keys are written each time. An empty id with manual set stands for a player who chose to
// track nothing.
void track(Village& v, const char* id, bool manual) {
  book(v)["tracked"] = id;
  book(v)["tracked_manual"] = manual;
}

void commission(Village& v, const char* lane, const char* id, std::int64_t due) {
  book(v)["active"][lane] = {{"id", id}, {"due", due}, {"start", 0}};
}

// The commission's delivery, as the board ends it: the lane's entry and the tracked id go, the
// manual mark stays.
void delivered(Village& v, const char* lane) {
  book(v)["active"].erase(lane);
  // A manual mark without an id is the same state as a choice to track nothing, which is why the
  // two delivered cases below end differently.
  if (engine::get_text(book(v), "tracked") == lane) book(v).erase("tracked");
}

// Past the opening guide by the first sale, still in the farming turnback, with the main line
// claimed up to where the town's stories, the canteen's want of residents and the hunter keep
// the rest closed.
void no_main_story_open(Village& v) {
  // Step 3 alone would leave the guide active; the first_sale award on the next line is what ends
  // it.
  guided(v, 3);
  Economy::award(v, "first_sale");
  claimed(v, {"seed", "plant_crop", "woodcraft", "storehouse", "dock", "first_home", "sale",
              "recipe", "work"});
}

// Depth stories measure their progress against this record, so one call places the player anywhere
// in the descent.
void deepest(Village& v, int floor) { v.player["range_survey"] = {{"day", 1}, {"deepest", floor}}; }

TEST(QuestTracking, OptionsFollowTheOpeningGuideAndTheLiveCommissions) {
  testing::VillageScope config;
  Village v(5);
  guided(v, 2);
  v.day = 3;
  // Due on the current day, 3, so still live; the weekly one is due on day 2 and must not appear
  // among the options.
  commission(v, "daily", "timber", 3);
  commission(v, "weekly", "weekly_cloth", 2);  // due yesterday
  EXPECT_TRUE(Quests::opening_guide_active(v));
  EXPECT_EQ(Quests::tracking_options(v), (Ids{"guide", "daily"}));
  // The guide's watering lesson done: sown and watered, the axe's story follows.
  v.player["guide_step"] = 4;
  // Open main stories come in the main line's order and the commission lanes follow them.
  EXPECT_EQ(Quests::tracking_options(v), (Ids{"seed", "woodcraft", "daily"}));
  // The first sale ends the guide too, and opens the story after the sale's.
  v.player["guide_step"] = 2;
  // The step is back at 2, so only the sale can be what ends the guide here.
  Economy::award(v, "first_sale");
  EXPECT_FALSE(Quests::opening_guide_active(v));
  EXPECT_EQ(Quests::tracking_options(v), (Ids{"seed", "recipe", "daily"}));
}

TEST(QuestTracking, CyclingRepairAndDefaults) {
  testing::VillageScope config;
  // Each case seeds a roaming village, runs one action and checks three results: the returned id,
  // the tracked id in the book and the manual mark.
  struct Case {
    const char* name;
    std::function<void(Village&)> seed;
    std::function<std::string(Village&)> act;
    std::string answer, tracked;
    bool manual;
  };
  const auto cycle = [](Village& v) { return Quests::cycle_tracked_quest(v); };
  const auto repair = [](Village& v) { return Quests::ensure_default_tracked(v); };
  const Case cases[] = {
      {"one option, cycled", [](Village&) {}, cycle, "seed", "seed", true},
      {"one option, cycled twice", [](Village& v) { Quests::cycle_tracked_quest(v); }, cycle,
       "seed", "seed", true},
      {"from an id that is no option", [](Village& v) { track(v, "gift", false); }, cycle, "seed",
       "seed", true},
      {"with no option at all: the default", no_main_story_open, cycle, "road_link", "road_link",
       false},
      {"options in turn, wrapping",
       [](Village& v) {
         // Due today, so the options are "seed" and "daily". "daily" stands at index 1, and (1 +
         // 1) % 2 wraps to 0, which is "seed".
         commission(v, "daily", "timber", 10);
         track(v, "daily", true);
       },
       cycle, "seed", "seed", true},
      {"the first default", [](Village&) {}, repair, "seed", "seed", false},
      {"the guide during the opening", [](Village& v) { guided(v, 1); }, repair, "guide", "guide",
       false},
      {"nothing, by the player's choice", [](Village& v) { track(v, "", true); }, repair, "", "",
       true},
      {"a commission tracked by default and delivered",
       [](Village& v) {
         // Without a manual mark the emptied id counts as nothing chosen yet, so the repair picks
         // the default story.
         commission(v, "daily", "timber", 10);
         track(v, "daily", false);
         delivered(v, "daily");
       },
       repair, "seed", "seed", false},
      {"a commission tracked by hand and delivered",
       [](Village& v) {
         // The mark outlives the delivery, so the repair reads the empty id as the player's choice
         // and leaves it alone.
         commission(v, "daily", "timber", 10);
         track(v, "daily", true);
         delivered(v, "daily");
       },
       repair, "", "", true},
      {"a commission past its day",
       [](Village& v) {
         // Due 9 on day 10. Here the repair itself drops the id and the mark together, so a
         // default follows even though the lane was tracked by hand.
         commission(v, "weekly", "weekly_cloth", 9);
         track(v, "weekly", true);
       },
       repair, "seed", "seed", false},
      {"the guide once the opening is over", [](Village& v) { track(v, "guide", true); }, repair,
       "seed", "seed", false},
      {"a claimed errand",
       [](Village& v) {
         // An errand ends with its claim; unclaimed, as in the "ferry" case below, it stays
         // tracked.
         track(v, "survey", true);
         claimed(v, {"survey"});
       },
       repair, "seed", "seed", false},
      {"an errand still running", [](Village& v) { track(v, "ferry", true); }, repair, "ferry",
       "ferry", true},
      {"a town story during the farming turnback",
       [](Village& v) {
         // No main story is open in this village, so after "market" is dropped the default falls
         // through to the first side story, "road_link".
         no_main_story_open(v);
         track(v, "market", true);
       },
       repair, "road_link", "road_link", false},
      {"an id no story has", [](Village& v) { track(v, "none", true); }, repair, "seed", "seed",
       false},
      {"a waiting story tracked by default yields",
       [](Village& v) {
         // The claimed prior opens "harvest", so it is its waiting, not a shut gate, that lets
         // "seed" replace it.
         claimed(v, {"rebuild"});
         track(v, "harvest", false);
       },
       repair, "seed", "seed", false},
      {"a waiting story tracked by hand stays",
       [](Village& v) {
         claimed(v, {"rebuild"});
         track(v, "harvest", true);
       },
       repair, "harvest", "harvest", true},
      {"a waiting story with its reward waiting stays",
       [](Village& v) {
         claimed(v, {"rebuild"});
         // A harvest of 100 finishes the story, and a finished story keeps its place even when
         // tracked by default.
         v.player["harvested"] = 100;
         track(v, "harvest", false);
       },
       repair, "harvest", "harvest", false},
      {"a closed depth story gives way to the next one open",
       [](Village& v) {
         // At depth 25 the next target above belongs to "wetland", which the claimed "mine_bottom"
         // has opened. Only the id changes, so the manual mark survives.
         claimed(v, {"lift", "mine_bottom"});
         deepest(v, 25);
         track(v, "mine_bottom", true);
       },
       repair, "wetland", "wetland", true},
      {"a closed depth story with none open above",
       [](Village& v) {
         claimed(v, {"lift", "mine_bottom", "wetland", "summit"});
         // 125 lies beyond the deepest target, 120, so there is no next ascent and the repair
         // falls back to the default.
         deepest(v, 125);
         track(v, "summit", false);
       },
       repair, "seed", "seed", false},
      {"a depth story tracked by hand and claimed",
       [](Village& v) {
         claimed(v, {"mine"});
         // Depth 6 is past the target of "lift", so the claim succeeds and must itself move a
         // hand-tracked id on; no repair is called in between.
         deepest(v, 6);
         track(v, "lift", true);
       },
       [](Village& v) {
         EXPECT_TRUE(Quests::claim(v, "lift"));
         return engine::get_text(book(v), "tracked");
       },
       "mine_bottom", "mine_bottom", true},
      {"a depth story tracked by default and claimed",
       [](Village& v) {
         // The same claim without the manual mark goes to the default story instead of the next
         // depth story.
         claimed(v, {"mine"});
         deepest(v, 6);
         track(v, "lift", false);
       },
       [](Village& v) {
         EXPECT_TRUE(Quests::claim(v, "lift"));
         return engine::get_text(book(v), "tracked");
       },
       "seed", "seed", false},
  };
  for (const Case& c : cases) {
    // A new village for each case keeps one case's book from leaking into the next. The seed runs
    // after roaming, so it can put the village back into the guide.
    Village v(5);
    roaming(v);
    c.seed(v);
    EXPECT_EQ(c.act(v), c.answer) << c.name;
    EXPECT_EQ(engine::get_text(book(v), "tracked"), c.tracked) << c.name;
    EXPECT_EQ(engine::get_bool(book(v), "tracked_manual"), c.manual) << c.name;
  }
}

TEST(QuestTracking, DefaultStoryAndClaimableCount) {
  testing::VillageScope config;
  Village v(5);
  roaming(v);
  Economy::award(v, "seed");
  // "seed" waits for its claim: the default over the open "plant_crop".
  EXPECT_EQ(Quests::first_open_story(v), "seed");
  // "plant_crop" is open but not done, and "seed" is excluded, so nothing is left to count.
  EXPECT_EQ(Quests::other_claimable_main_count(v, "seed"), 0);
  v.player["guide_step"] = 4;  // sown and watered too
  EXPECT_EQ(Quests::other_claimable_main_count(v, "seed"), 1);
  // "guide" is no story id, so it excludes nothing and both finished stories count.
  EXPECT_EQ(Quests::other_claimable_main_count(v, "guide"), 2);
  // With no main story open, an open side story that is not done comes first, in catalogue
  // order; one done waits behind it.
  no_main_story_open(v);
  EXPECT_TRUE(Quests::open_stories_by_kind(v, "main").empty());
  EXPECT_EQ(Quests::first_open_story(v), "road_link");
  // Thirty paved tiles finish "road_link" but leave it unclaimed, so it yields to the next open
  // side story that still needs work.
  v.land.paved_tiles = 30;
  EXPECT_EQ(Quests::first_open_story(v), "pasture_build");
}

TEST(QuestTracking, NextAscentIsTheNearestDepthStoryAbove) {
  testing::VillageScope config;
  // A target equal to the depth counts as reached: 119 still leads to "summit", 120 leads nowhere.
  EXPECT_EQ(Quests::next_ascent(0), "lift");
  EXPECT_EQ(Quests::next_ascent(5), "mine_bottom");
  EXPECT_EQ(Quests::next_ascent(39), "wetland");
  EXPECT_EQ(Quests::next_ascent(119), "summit");
  EXPECT_EQ(Quests::next_ascent(120), "");
  EXPECT_EQ(Quests::next_ascent(500), "");
}

TEST(QuestTracking, NextAscentTakesTheFirstOfEqualTargets) {
  testing::VillageScope config(testing::all_of({
      testing::set_row("vl_tbstory", "twin_a", {{"counter", "depth"}, {"target", 10}}),
      testing::set_row("vl_tbstory", "twin_b", {{"counter", "depth"}, {"target", 10}}),
  }));
  // Both twins ask for 10, the nearest target above 5; the row read first must win.
  EXPECT_EQ(Quests::next_ascent(5), "twin_a");
}

TEST(QuestTracking, OneMorningVisitADay) {
  testing::VillageScope config;
  Village v(5);
  v.day = 1;
  EXPECT_TRUE(Quests::can_morning_visit(v));
  // Using the visit blocks it for the current day only; moving the day on is enough to allow
  // another, with no reset call.
  Quests::consume_morning_visit(v);
  EXPECT_FALSE(Quests::can_morning_visit(v));
  v.day = 2;
  EXPECT_TRUE(Quests::can_morning_visit(v));
}

}  // namespace
}  // namespace vellmar
