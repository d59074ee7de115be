// The guide's idle remarks: the stage the village stands at, the season's two remarks after its
// pool, and the rotation within each stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
namespace Stories = SystemStories;

class IdleRemarks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rotation is kept for the program's run, not in the village, so a fresh fixture alone
    // would inherit the places left by an earlier test. TearDown clears them again for whatever
    // runs next.
    Stories::reset_idle_cursor();
    // These values give the quietest village: no people, no market, no raid fought, due or
    // reported. It stands at the early stage, and each test raises only the facts it is about.
    village.people = Value::array();
    village.MARKET = -1;
    village.wave = 0;
    village.player["defense"] = {{"due", 0}, {"last_report", ""}};
  }
  void TearDown() override { Stories::reset_idle_cursor(); }

  // The whole pool of the village's stage in pool order, read by a fresh run (which starts at
  // the day's place in it).
  std::vector<std::string> pool(std::size_t size) {
    // `size` must be the exact length of the stage's pool, since both the starting place and the
    // wrap are worked out from it. The tests pass 6 or 5 according to the stage.
    std::vector<std::string> out(size);
    Stories::reset_idle_cursor();
    // On day 8 with six remarks the run starts at (8 - 1) % 6 = 1, so the first answer goes to
    // place 1 and the sixth wraps round to place 0.
    const std::size_t start = std::size_t(village.day - 1) % size;
    for (std::size_t i = 0; i < size; ++i)
      out[(start + i) % size] = Stories::duvivo_idle_line(&village);
    // Reading the pool used up a full round; resetting lets the next remark() start from the day's
    // place again. It clears the places of every stage, so read all the pools before counting on a
    // place.
    Stories::reset_idle_cursor();
    return out;
  }
  std::string remark() { return Stories::duvivo_idle_line(&village); }

  // Declared before the village, so it is constructed first and destroyed last and covers the
  // village's whole life.
  testing::VillageScope config;
  Village village;
};

TEST_F(IdleRemarks, EarlyDaysGoRoundTheirPoolOfSix) {
  village.day = 1;
  const std::vector<std::string> early = pool(6);
  // Six different remarks show that pool() caught one whole round and no repeats.
  EXPECT_EQ(std::set(early.begin(), early.end()).size(), 6u);
  EXPECT_EQ(remark(), early[0]);
  EXPECT_EQ(remark(), early[1]);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(remark(), early[i]);
  EXPECT_EQ(remark(), early[0]) << "the seventh request";
}

TEST_F(IdleRemarks, AStageStartsFromTheDay) {
  village.day = 1;
  const std::vector<std::string> early = pool(6);
  village.day = 8;
  // (8 - 1) % 6 = 1, so the first remark of the run is the second of the pool.
  EXPECT_EQ(remark(), early[1]);

  Stories::reset_idle_cursor();
  village.MARKET = 3;
  village.day = 1;
  const std::vector<std::string> dock = pool(5);
  EXPECT_EQ(std::set(dock.begin(), dock.end()).size(), 5u);
  village.day = 14;
  // (14 - 1) % 5 = 3, so the dock pool gives places 3 and 4 and then wraps to 0.
  EXPECT_EQ(remark(), dock[3]);
  EXPECT_EQ(remark(), dock[4]);
  EXPECT_EQ(remark(), dock[0]);
}

TEST_F(IdleRemarks, TheStageThatHoldsFirst) {
  village.day = 1;
  const std::vector<std::string> early = pool(6);
  // From here the facts pile up and are not cleared, so each pool read shows that its stage wins
  // over the ones before it: market, then people, then a raid fought, then a lost one.
  village.MARKET = 2;
  const std::vector<std::string> dock = pool(5);
  village.people = Value::array({Value{{"id", 11}}});
  const std::vector<std::string> people = pool(6);
  village.wave = 1;
  const std::vector<std::string> held = pool(5);
  village.player["defense"]["last_report"] = "堡门失守，村中折损";
  const std::vector<std::string> lost = pool(5);
  // The lost report is still in place, so this shows that three raids fought win over the outcome
  // of the last.
  village.wave = 3;
  const std::vector<std::string> peace = pool(6);
  village.wave = 1;
  village.day = 10;
  // With the raid count back at 1 and the report still a lost one, a raid due on day 12 wins on
  // day 10.
  village.player["defense"]["due"] = 12;
  const std::vector<std::string> alarm = pool(6);
  // Each stage has remarks of its own; the season's two close every pool.
  std::set<std::string> stage_remarks;
  // Days 1 and 10 fall in the same season, so all seven pools must end with the same two remarks.
  for (const auto* p : {&early, &dock, &people, &held, &lost, &peace, &alarm}) {
    EXPECT_EQ(p->at(p->size() - 2), early[4]);
    EXPECT_EQ(p->back(), early[5]);
    stage_remarks.insert(p->begin(), p->end() - 2);
  }
  // Each term is a pool's size less the season's two, 25 in all. The set drops repeats, so
  // reaching 25 proves that no remark is shared between stages.
  EXPECT_EQ(stage_remarks.size(), 4u + 3 + 4 + 3 + 3 + 4 + 4);

  // A raid due today or later wins over raids fought; once the day has passed, the last battle.
  EXPECT_EQ(remark(), alarm[(10 - 1) % 6]);
  // Day 12 is the due day itself and still counts as alarm. The place moves on from (10 - 1) % 6 =
  // 3 to 4; the new day does not restart a rotation already under way.
  village.day = 12;
  EXPECT_EQ(remark(), alarm[(10 - 1) % 6 + 1]);
  // One day past the due date the alarm no longer holds, though `due` is still 12. The emptied
  // report then selects the held pool, at place (13 - 1) % 5 = 2.
  village.day = 13;
  village.player["defense"]["last_report"] = "";
  Stories::reset_idle_cursor();
  EXPECT_EQ(remark(), held[(13 - 1) % 5]);
}

TEST_F(IdleRemarks, TheLastReportDecidesTheLostOrTheHeldPool) {
  village.wave = 2;
  village.day = 1;
  village.player["defense"]["last_report"] = "";
  const std::vector<std::string> held = pool(5);
  struct Case {
    Value report;
    bool lost;
  };
  // A text counts as lost by its words and a record by its battle's `won`; an empty text or a bare
  // number counts as held.
  const std::vector<Case> cases = {
      {"The gate was breached", true},
      {"堡门失守", true},
      {"", false},
      {"守住了", false},
      {Value{{"day", 4}, {"battle", {{"won", false}}}}, true},
      {Value{{"day", 4}, {"battle", {{"won", true}}}}, false},
      {7, false},
  };
  for (const Case& c : cases) {
    village.player["defense"]["last_report"] = c.report;
    const std::vector<std::string> got = pool(5);
    // The day stays at 1, so both pools end with the same seasonal remarks and any difference
    // comes from the three stage remarks.
    EXPECT_EQ(got == held, !c.lost) << c.report;
  }
}

TEST_F(IdleRemarks, ASeasonChangeSwapsOnlyTheLastTwo) {
  // Days 28 and 29 lie on either side of a season's end.
  village.day = 28;
  const std::vector<std::string> spring = pool(6);
  village.day = 29;
  const std::vector<std::string> summer = pool(6);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(spring[i], summer[i]);
  EXPECT_NE(spring[4], summer[4]);
  EXPECT_NE(spring[5], summer[5]);
  // The cursor runs on across the change.
  village.day = 28;
  const std::string first = remark();
  village.day = 29;
  const std::string next = remark();
  // Day 28 starts at 27 % 6 = 3, the last stage remark, so the next request falls on place 4, a
  // seasonal one. That makes the second check prove both that the place ran on and that the new
  // season's text is used.
  EXPECT_EQ(first, spring[(28 - 1) % 6]);
  EXPECT_EQ(next, summer[((28 - 1) % 6 + 1) % 6]);
}

TEST_F(IdleRemarks, StagesKeepTheirOwnPlace) {
  village.day = 1;
  const std::vector<std::string> early = pool(6);
  village.MARKET = 1;
  const std::vector<std::string> dock = pool(5);
  village.MARKET = -1;
  EXPECT_EQ(remark(), early[0]);
  EXPECT_EQ(remark(), early[1]);
  village.MARKET = 1;
  EXPECT_EQ(remark(), dock[0]);
  village.MARKET = -1;
  // Two early remarks were given before the dock's, so the third request at the early stage
  // continues at place 2.
  EXPECT_EQ(remark(), early[2]) << "a stage met again goes on where it left off";
}

TEST_F(IdleRemarks, WithoutAVillageTheGeneralRemarksAndSpringUnderEarly) {
  std::vector<std::string> none;
  // The pool without a village has four remarks, two general ones and two seasonal, so the fifth
  // request repeats the first.
  for (int i = 0; i < 4; ++i) none.push_back(Stories::duvivo_idle_line(nullptr));
  EXPECT_EQ(Stories::duvivo_idle_line(nullptr), none[0]);
  village.day = 1;
  const std::vector<std::string> early = pool(6);
  EXPECT_EQ(none[2], early[4]);
  EXPECT_EQ(none[3], early[5]);
  EXPECT_EQ(std::set(none.begin(), none.end()).size(), 4u);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(std::find(early.begin(), early.end(), none[i]), early.end()) << "a general remark";
  // The early stage shares the key: a village in its early days goes on from there.
  Stories::reset_idle_cursor();
  // Uses up place 0 of the shared rotation, which is why the village's first remark is early[1]
  // and not early[0].
  Stories::duvivo_idle_line(nullptr);
  EXPECT_EQ(remark(), early[1]);
}

TEST_F(IdleRemarks, MissingFactsTakeTheirDefaults) {
  village.day = 1;
  const std::vector<std::string> early = pool(6);
  // An object where a list belongs counts as no people, and a player without a defense record as
  // no raid due or fought.
  village.people = Value::object();
  village.player.erase("defense");
  EXPECT_EQ(pool(6), early);
  village.player["defense"] = "not a record";
  EXPECT_EQ(pool(6), early);
  // A due day written as text is not read as a number. If it were, day 1 would lie before day 12
  // and the alarm pool would answer.
  village.player["defense"] = {{"due", "12"}};
  EXPECT_EQ(pool(6), early);
}

}  // namespace
}  // namespace vellmar
