// The village's story triggers: one seeded village per row of the table, and the cases that
// need more than one frame or day.
#include "game/vellmar/scene/stories/story_triggers.hpp"

#include <functional>
#include <ostream>

#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

// Tests that place several houses pass a cell for each after the first, as the default is a single
// fixed cell.
void build(Village& v, const char* kind, Cell at = {14, 24}) { v.add_house(Land::index(at), kind); }
// Sets the proficiency to the threshold of the level itself. Levels count from 1, so level 10
// reads entry 9; a level of 0 would wrap to a huge index.
void skill(Village& v, std::string_view id, int level) {
  v.player["proficiency"][std::string(id)] = Skills::thresholds(id).at(std::size_t(level - 1));
}

// The village a row needs, where the player stands, and what must follow.
struct Row {
  const char* name;  // the table's row
  // Runs after prepare(), so a seed can override the day and the counts set there.
  std::function<void(Village&)> seed;
  bool near_gate;
  const char* plays;  // a story id, "hunter" or "smith" for a visit, "" for nothing
  // Only the keys listed here are compared; the story's context may hold more.
  Value context;      // keys the story's context holds
  const char* seen;   // the seen key ("" for the story id)
  bool morning;       // the morning visit is used up
};

// The order is part of the test: it must match story_trigger_rows() entry by entry. Each seed
// should satisfy its own row and none before it, since the first match wins.
const Row ROWS[] = {
    {"hunter_visit",
     [](Village& v) {
       // Takes back prepare()'s count of the hunter's coming, without which this visit could not
       // be seen to start.
       v.day = 5;
       Quests::state(v)["counts"].erase("mountain_visit");
     },
     true, "hunter", Value::object(), "", true},
    {"smith_visit",
     [](Village& v) { Quests::letter(v, "copper_lesson", "邵铁生来信：铜", Value::object()); },
     true, "smith", Value::object(), "", true},
    {"skip",
     [](Village& v) {
       // The warehouse alone would play S29, so the silence expected here comes from the skipped
       // training.
       v.player["training"] = "skip";
       build(v, "warehouse");
     },
     true, "", Value::object(), "", false},
    {"business_opening",
     [](Village& v) {
       // The restaurant's opening is marked under "S13_inn", the key it shares with the inn.
       build(v, "restaurant");
       v.player["business_opening"] = "restaurant";
     },
     false,
     "S13",
     {{"kind", "restaurant"}},
     "S13_inn",
     false},
    {"S28",
     [](Village& v) {
       v.wave = 3;
       Economy::award(v, "defense");
     },
     false, "S28", Value::object(), "", false},
    {"S25",
     [](Village& v) {
       v.wave = 1;
       Quests::record(v, "first_battle_lost");
     },
     false,
     "S25",
     {{"won", false}},
     "",
     false},
    {"S29", [](Village& v) { build(v, "warehouse"); }, false, "S29", Value::object(), "", false},
    {"S10",
     [](Village& v) { build(v, "irrigator"); },
     false,
     "S10",
     {{"kind", "irrigator"}},
     "",
     false},
    {"S05",
     [](Village& v) {
       v.people = Value::array({Value{{"id", 11}, {"name", "阿禾"}, {"sex", "F"}}});
       build(v, "home");
     },
     false,
     "S05",
     {{"villager_name", "阿禾"}, {"villager_sex", "F"}},
     "",
     false},
    {"S06",
     [](Village& v) {
       // Only the second villager has a contract, so 石头 must be named, not the first in the list.
       // His sex is left out, and the context is expected to say "M".
       v.people = Value::array({Value{{"id", 11}, {"name", "阿禾"}},
                                Value{{"id", 12}, {"name", "石头"}, {"contract", 3}}});
     },
     false,
     "S06",
     {{"villager_name", "石头"}, {"villager_sex", "M"}},
     "",
     false},
    {"away", [](Village& v) { build(v, "armory"); }, false, "", Value::object(), "", false},
    {"S23", [](Village& v) { Defense::state(v)["due"] = 9; }, true, "S23", {{"due", 9}}, "", true},
    {"S26",
     [](Village& v) {
       // A depth of 120 is also past the 41 that starts S22 below, so this row also shows that S26
       // is asked first.
       v.player["range_survey"] = {{"deepest", 120}};
     },
     true, "S26", Value::object(), "", true},
    {"S22",
     [](Village& v) {
       v.player["range_survey"] = {{"deepest", 41}};
     },
     true, "S22", Value::object(), "", true},
    {"S24", [](Village& v) { build(v, "armory"); }, true, "S24", Value::object(), "", true},
    {"S14_summer",
     [](Village& v) { v.day = 26; },
     true,
     "S14",
     {{"season_hint", 0}},
     "S14_summer",
     true},
    {"S14_winter",
     [](Village& v) { v.day = 2 * 28 + 26; },
     true,
     "S14",
     {{"season_hint", 2}},
     "S14_winter",
     true},
    {"S12", [](Village& v) { build(v, "clinic"); }, true, "S12", {{"reason", "clinic"}}, "", true},
    {"S08", [](Village& v) { build(v, "kiln"); }, true, "S08", {{"stage", "kiln"}}, "", true},
    {"S09", [](Village& v) { build(v, "smith"); }, true, "S09", Value::object(), "", true},
    {"S07",
     [](Village& v) { build(v, "pasture"); },
     true,
     "S07",
     {{"has_weaver", false}, {"has_wool", false}},
     "",
     true},
    {"S30", [](Village& v) { Quests::record(v, "made_pack_hide"); }, true, "S30", Value::object(),
     "", true},
    {"S31", [](Village& v) { Quests::record(v, "daily"); }, true, "S31", Value::object(), "", true},
    {"S32", [](Village& v) { Quests::record(v, "gift"); }, true, "S32", Value::object(), "", true},
    {"S20", [](Village& v) { build(v, "mine"); }, true, "S20", Value::object(), "", true},
    {"S01",
     [](Village& v) { Quests::letter(v, "timber_trade", "顾榫托话：木料", Value::object()); }, true,
     "S01", Value::object(), "", true},
    {"S04", [](Village& v) { Quests::letter(v, "first_craft", "向导留笺：新方", Value::object()); },
     true, "S04", Value::object(), "", true},
    {"S11",
     [](Village& v) { Quests::record(v, "cooked_once"); },
     true,
     "S11",
     {{"in_town", false}},
     "",
     true},
    {"S13", [](Village& v) { build(v, "inn"); }, true, "S13", {{"kind", "inn"}}, "S13_inn", true},
    {"S27_10",
     [](Village& v) { skill(v, "wood", 10); },
     true,
     "S27",
     {{"skill", "wood"}, {"rank", 10}},
     "S27_wood_10",
     true},
    {"S27_rank5",
     [](Village& v) { skill(v, "farm", 5); },
     true,
     "S27",
     {{"skill", "farm"}, {"rank", 5}},
     "S27_rank5",
     true},
    {"S19",
     [](Village& v) {
       // Seven different fish, each caught once in the river: the story is about kinds, as its
       // line in the catalogue says.
       Value& guide = Quests::state(v)["guide"];
       for (const char* id : {"carp", "crucian", "perch", "eel", "catfish", "loach", "bream"})
         guide[id] = {{"river", 1}};
     },
     true, "S19", Value::object(), "", true},
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Steps shared by the tests: prepare() first, then the test's own seed, then seat(), then a call
// into the scene.
struct TriggerTest : VisitTest {
  void seat(bool near) {
    if (near) {
      // About 1.24 cells from the gate in a straight line (0.3 across, 1.2 down), well inside
      // GATE_REACH of 2.7.
      stand_at({gate().x + 0.3, gate().y + 1.2});
    } else {
      stand_at({12.0, 30.0});
    }
  }
  // Day 2 with the hunter already counted keeps the visit at the head of the table from taking the
  // place of the story under test.
  void prepare() {
    mount_visit();
    sim().day = 2;
    Quests::set_count(sim(), "mountain_visit", 1);  // the hunter has come
  }
  // Reads the story on show to its end (headless, the director needs no frame for it).
  void finish_story() {
    // The cap of 40 ends the loop even if a story never finishes, so a stuck director shows up as
    // a failed check and not as a hang.
    for (int i = 0; i < 40 && visit->story_director->active; ++i)
      visit->story_director->cancel_or_advance();
  }
  // The id of the story the director played last, "" when it played none.
  std::string played() const { return visit->story_director->current_id; }
  bool played_none() const { return played().empty(); }
  // The visits fade in over frames, as with a display.
  void with_display() {
    visit->story_director->has_display = [] { return true; };
  }
  // The context of the scene's last story request.
  const Value& context() const {
    // The static empty object gives the reference something to bind to when nothing was requested.
    // Otherwise the reference points into story_requests, so read it before another story is
    // requested.
    static const Value none = Value::object();
    return visit->story_requests.empty() ? none : visit->story_requests.back().context;
  }
};

struct TriggerRowTest : TriggerTest, ::testing::WithParamInterface<Row> {};

// Compares names by position, so moving a row in the table without moving it in ROWS fails here.
TEST(StoryTriggerTable, HasItsThirtyTwoRowsInOrder) {
  const auto& rows = story_trigger_rows();
  // Fatal on purpose: the loop below indexes ROWS by the table's size.
  ASSERT_EQ(rows.size(), std::size(ROWS));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].name, ROWS[i].name) << i + 1;
}

// Seeds one village and asks once. The row must win on that first walk, so a seed that also meets
// an earlier row fails the test.
TEST_P(TriggerRowTest, TheRowPlaysItsStoryOrVisit) {
  const Row& row = GetParam();
  prepare();
  with_display();
  row.seed(sim());
  seat(row.near_gate);
  const std::string plays = row.plays;
  const bool started = visit->try_village_special_story();
  // The call reports whether something started; "skip" and "away" end the walk with false.
  EXPECT_EQ(started, !plays.empty());
  // Checked for each row: stories that play anywhere leave the morning visit free, while visits
  // and gate stories use it up.
  EXPECT_EQ(!Quests::can_morning_visit(sim()), row.morning);
  // A visit brings a guest and no story, so the director must have played nothing and the checks
  // on story requests below do not apply.
  if (plays == "hunter" || plays == "smith") {
    EXPECT_TRUE(visit->guest_fading);
    EXPECT_EQ(visit->guest_role, plays);
    EXPECT_TRUE(played_none());
    // Each visit leaves its own trace: the hunter's unlocks hunting, the smith's counts one
    // lesson.
    EXPECT_TRUE(plays == "hunter" ? Hunter::unlocked(sim())
                                  : Quests::count(sim(), "smith_lesson") == 1);
    return;
  }
  if (plays.empty()) {
    EXPECT_TRUE(played_none());
    // A cut-off row must also mark nothing, or a story that never played would be lost.
    EXPECT_TRUE(Quests::state(sim())["stories_seen"].empty());
    return;
  }
  EXPECT_EQ(played(), plays);
  EXPECT_TRUE(visit->story_director->active);
  // Most stories are marked under their id. S13, S14 and S27 play under keys of their own, such as
  // "S27_wood_10".
  const std::string seen = std::string(row.seen).empty() ? plays : row.seen;
  EXPECT_TRUE(Quests::story_seen(sim(), seen)) << seen;
  for (const auto& [key, value] : row.context.items()) EXPECT_EQ(context()[key], value) << key;
  // Fatal, as back() on an empty list is undefined.
  ASSERT_FALSE(visit->story_requests.empty());
  EXPECT_EQ(visit->story_requests.back().id, plays);
  EXPECT_EQ(visit->story_requests.back().seen_key, seen);
  // The opening is marked twice: under the key of its kind and under the plain "S13".
  if (plays == "S13") {
    EXPECT_TRUE(Quests::story_seen(sim(), "S13"));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TriggerRowTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           // Gives names such as "16_S14_summer". GoogleTest needs them unique and
                           // made of letters, digits and underscores, so row names must keep to
                           // those.
                           return std::to_string(info.index + 1) + "_" + info.param.name;
                         });

// Hunter, skipped training and an armory all apply at once. The hunter's row stands before "skip"
// and so still wins, while the armory's S24 stays silent.
TEST_F(TriggerTest, ASkippingPlayerStillGetsTheVisits) {
  prepare();
  with_display();
  sim().player["training"] = "skip";
  Quests::state(sim())["counts"].erase("mountain_visit");
  build(sim(), "armory");
  sim().day = 5;
  seat(true);
  EXPECT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(visit->guest_role, "hunter");
  EXPECT_TRUE(played_none());
}

// The reach is exclusive: at 2.7 cells the player counts as away, at 2.69 as near.
TEST_F(TriggerTest, AtTheGateDistanceOnlyTheStoriesAnywherePlay) {
  prepare();
  build(sim(), "armory");
  const MapPoint g = gate();
  stand_at({g.x, g.y + GATE_REACH});
  // The armory's S24 waits for the gate, so nothing plays yet. The warehouse built next plays from
  // the same spot.
  EXPECT_FALSE(visit->try_village_special_story());
  build(sim(), "warehouse", {16, 24});
  EXPECT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(played(), "S29");
  finish_story();
  stand_at({g.x, g.y + GATE_REACH - 0.01});
  EXPECT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(played(), "S24");
}

// On day 2 the two stories that play anywhere come first, then S24 takes the day's one gate story.
// S09 has to wait for day 3, and day 4 has nothing left.
TEST_F(TriggerTest, OneGateStoryADayAndTheWarehouseBeforeTheWaterPestle) {
  prepare();
  build(sim(), "armory");
  build(sim(), "smith", {16, 24});
  build(sim(), "warehouse", {18, 24});
  build(sim(), "water_pestle", {20, 24});
  seat(true);
  std::vector<std::string> order;
  for (int day = 2; day <= 4; ++day) {
    sim().day = day;
    // Six tries are more than the three stories of the fullest day, so the extra ones show that
    // nothing further starts.
    for (int tries = 0; tries < 6; ++tries) {
      if (visit->try_village_special_story()) order.push_back(played());
      // The story is read to its end before the next try, so that a story still on show cannot be
      // what holds the next one back.
      finish_story();
    }
    order.push_back("|");
  }
  const std::vector<std::string> expected{"S29", "S10", "S24", "|", "S09", "|", "|"};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(visit->story_director->active);
}

// Seasons last 28 days and the story starts on a season's 25th day: day 24 gives nothing and day
// 25 plays. The late days of summer (54) and winter (111) stay silent.
TEST_F(TriggerTest, TheSeasonsEndStoryOnlyLateInSpringAndAutumn) {
  struct Day {
    std::int64_t day;
    const char* seen;
  };
  // Written as whole seasons plus a day: 2 * 28 + 28 is day 84, the last of autumn.
  const Day days[] = {{24, ""},          {25, "S14_summer"},          {28 + 26, ""},
                      {2 * 28 + 24, ""}, {2 * 28 + 28, "S14_winter"}, {3 * 28 + 27, ""}};
  // Each day gets a freshly mounted village, so a story seen or a morning used on one day cannot
  // hide the next result.
  for (const Day& d : days) {
    prepare();
    sim().day = d.day;
    seat(true);
    EXPECT_EQ(visit->try_village_special_story(), std::string(d.seen).size() > 0) << d.day;
    if (std::string(d.seen).size() > 0) {
      EXPECT_TRUE(Quests::story_seen(sim(), d.seen));
      EXPECT_EQ(played(), "S14");
    }
    scene->queue_free();
    // The frame carries out the queued deletion before the next pass mounts its scene.
    tree.process_frame(0.0);
  }
}

// Both conditions hold here, a kiln and bronze made, and the smelt is expected to win. The S08 row
// covers the kiln alone.
TEST_F(TriggerTest, TheKilnStoryTellsASmeltFromAKiln) {
  prepare();
  build(sim(), "kiln");
  Quests::record(sim(), "made_bronze");
  seat(true);
  ASSERT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(context()["stage"], "smelt");
}

// Follows the shared key through both routes: the opening, which plays anywhere, and the workplace
// visit, which needs the gate.
TEST_F(TriggerTest, BusinessOpeningsAndWorkplaceVisits) {
  prepare();
  seat(false);
  // A restaurant first: its opening plays under the inn's key.
  build(sim(), "restaurant");
  sim().player["business_opening"] = "restaurant";
  ASSERT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(context()["kind"], "restaurant");
  EXPECT_TRUE(Quests::story_seen(sim(), "S13_inn"));
  // The opening is used up once played, or it would be asked for again on later frames.
  EXPECT_FALSE(engine::has(sim().player, "business_opening"));
  finish_story();
  // A later inn gets no visit of its own; a freight yard does, at the gate.
  build(sim(), "inn", {16, 24});
  // The restaurant already marked "S13_inn", so the new inn counts as seen.
  EXPECT_EQ(visit->next_workplace_visit(), "");
  build(sim(), "freight", {18, 24});
  EXPECT_EQ(visit->next_workplace_visit(), "freight");
  seat(true);
  ASSERT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(context()["kind"], "freight");
  EXPECT_TRUE(Quests::story_seen(sim(), "S13_freight"));
  EXPECT_EQ(visit->next_workplace_visit(), "");
}

// Here "S13" is marked without the key of any kind, and that blocks every S13 story. In the test
// above "S13_inn" is marked as well, and the freight yard still gets its visit.
TEST_F(TriggerTest, AnOldSeenS13StopsBothTheOpeningAndTheVisits) {
  prepare();
  Quests::mark_story_seen(sim(), "S13");
  build(sim(), "inn");
  build(sim(), "freight", {16, 24});
  sim().player["business_opening"] = "inn";
  seat(true);
  EXPECT_FALSE(visit->try_business_opening());
  // The opening is dropped even though nothing played, so it does not linger in the player's data.
  EXPECT_FALSE(engine::has(sim().player, "business_opening"));
  EXPECT_EQ(visit->next_workplace_visit(), "");
  EXPECT_FALSE(visit->try_village_special_story());
}

// Level 10 meets both rank rows. Rank ten plays first and rank five follows on the next morning,
// still with rank 5 in its context though the skill stands at 10.
TEST_F(TriggerTest, RankTenBeforeRankFiveForTheSameSkill) {
  prepare();
  skill(sim(), "wood", 10);
  seat(true);
  ASSERT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(context()["rank"], 10);
  finish_story();
  EXPECT_FALSE(visit->try_village_special_story());  // the morning is used
  // A new day frees the morning visit again.
  sim().day += 1;
  ASSERT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(context()["rank"], 5);
  EXPECT_EQ(context()["skill"], "wood");
  EXPECT_TRUE(Quests::story_seen(sim(), "S27_rank5"));
}

// The award alone starts the story. With no hired villager to name, the context falls back to
// "乡亲", "M" and an empty appearance.
TEST_F(TriggerTest, TheFirstWorkerStoryNeedsNobodyToNameAFallback) {
  prepare();
  Economy::award(sim(), "worker");
  seat(false);
  ASSERT_TRUE(visit->try_village_special_story());
  EXPECT_EQ(played(), "S06");
  EXPECT_EQ(context()["villager_name"], "乡亲");
  EXPECT_EQ(context()["villager_sex"], "M");
  EXPECT_TRUE(context()["villager_appearance"].empty());
}

TEST_F(TriggerTest, TheCataloguesRecordPlaysAndItsTownspeopleBecomeKnown) {
  prepare();
  build(sim(), "warehouse");
  seat(false);
  ASSERT_TRUE(visit->try_village_special_story());
  ASSERT_EQ(played(), "S29");
  // Building the story again from the same context must give the record now on show, so the
  // director has changed nothing in it.
  EXPECT_EQ(visit->story_director->current_story, SystemStories::build("S29", &sim(), context()));
  const Value* bonds = engine::find(sim().player, "town_bonds");
  // Tests the pointer first, as the player may have no bonds at all yet.
  EXPECT_FALSE(bonds && engine::has(*bonds, "home01_0")) << "the carpenter is not known yet";
  finish_story();
  // Looked up again because the earlier result may be null or out of date once the story has
  // ended.
  bonds = engine::find(sim().player, "town_bonds");
  ASSERT_TRUE(bonds);
  EXPECT_TRUE(engine::has(*bonds, "home01_0")) << "the carpenter of the cast";
}

// One village goes through each refusal in turn. The warehouse's S29 is due from the moment it is
// built, so every false after that comes from the obstacle just set.
TEST_F(TriggerTest, BadInputPlaysAndMarksNothing) {
  prepare();
  seat(false);
  // An opening whose inn and restaurant are both gone is dropped.
  sim().player["business_opening"] = "inn";
  EXPECT_FALSE(visit->try_business_opening());
  EXPECT_FALSE(engine::has(sim().player, "business_opening"));
  // A catalogue that does not load: nothing plays, nothing is marked.
  visit->story_catalog_path = "game/vellmar/story/missing";
  build(sim(), "warehouse");
  EXPECT_FALSE(visit->try_village_special_story());
  // A story marked here without playing would never be offered again.
  EXPECT_FALSE(Quests::story_seen(sim(), "S29"));
  EXPECT_TRUE(played_none());
  // No story while a tool is chosen, a tab is open or before the introduction.
  visit->story_catalog_path = SystemStories::PATH;
  visit->set_tool("home");
  EXPECT_FALSE(visit->try_village_special_story());
  visit->set_tool("");
  sim().player["intro_seen"] = false;
  EXPECT_FALSE(visit->try_village_special_story());
  sim().player["intro_seen"] = true;
  // With the obstacles gone the same story starts, which shows that none of the refusals used it
  // up.
  EXPECT_TRUE(visit->try_village_special_story());
}

}  // namespace
}  // namespace vellmar::testing
