// From the hunters' camp into the mountain in the real scene over the real rules: the gate
// hunter's sword on day 5, the mine mouth's picker and the expedition from the foot's station
// that day; and a desk that stays shut while an alarm can be answered.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar::testing {
namespace {

// Drives a full visit scene through the town's mine mouth to check when an expedition may start.
// Both tests arrive through the fixture's helper, act on the town stage directly, then step frames
// until the scene reacts. Simulation, town and expedition book share one state, so each outcome is
// read back from the rules as well as from the interface.
struct CampTrip : VisitTest {
  // The clock is a fraction of a day, so 9.0 / 24.0 is nine in the morning. The wait covers both
  // the town's loading and the fan's folding.
  void arrive_on_day(std::int64_t day) {
    mount_visit();
    sim().day = day;
    sim().clock = 9.0 / 24.0;
    visit->VillageScene::enter_town(true);
    ASSERT_TRUE(visit->town);
    run_until([this] { return !visit->town->arriving() && !visit->travel_fan->visible(); }, 6.0);
  }
  // Reads every page of the dialogue to its end.
  void read_to_the_end() {
    ActionDialogue* box = visit->town->dialogue;
    // Twelve passes cap the loop, so a dialogue that never closes fails the caller's checks
    // instead of hanging the test.
    for (int i = 0; i < 12 && box && box->visible() && !box->closing(); ++i) {
      box->finish_reveal();
      box->advance();
      frame(0.05);
    }
  }
};

TEST_F(CampTrip, TheSwordOnDayFiveAndTheFirstStationThatDay) {
  arrive_on_day(Hunter::DAY);
  TownStage& town = *visit->town;
  // Without this check, the unlock seen after the talk could have been there before the grant.
  ASSERT_FALSE(Hunter::unlocked(sim()));
  EXPECT_EQ(town.position_2d, TownStage::MINE_MOUTH);

  town.grant_hunter_sword_at_gate();
  EXPECT_TRUE(town.controls_blocked());
  read_to_the_end();
  EXPECT_FALSE(town.playing_story);
  EXPECT_TRUE(Hunter::unlocked(sim()));
  EXPECT_EQ(Grid::count(sim().player["bag"], "sword"), 1);

  MineStops* picker = town.open_mine_stops();
  ASSERT_NE(picker, nullptr);
  frame(0.05);
  ASSERT_NE(picker->card(1), nullptr) << "the foot's station";
  picker->card(1)->pressed.emit();
  // No frame runs between the press and this check, so the panel has to close within the press
  // handler itself.
  EXPECT_TRUE(town.panel_id.empty()) << "the picker's panel closes first";
  run_until([this] { return visit->expedition_book_open(); }, 6.0);
  ASSERT_TRUE(visit->expedition_book_open()) << "the fan opened the expedition";
  EXPECT_EQ(visit->expedition->depth, 1);
  EXPECT_EQ(Mining::day_start(sim()), 1) << "today's trip left from the foot";
  EXPECT_EQ(sim().day, Hunter::DAY);
}

TEST_F(CampTrip, AnAlarmToAnswerKeepsTheMineDeskShut) {
  arrive_on_day(Hunter::DAY + 1);
  TownStage& town = *visit->town;
  // Sets the quest count directly instead of playing the gate scene. With the alarm due on the
  // current day, day 6 here, the assertion below confirms the setup.
  Quests::set_count(sim(), "hunter_sword", 1);
  Defense::state(sim())["due"] = sim().day;
  ASSERT_TRUE(can_answer_alarm(sim()));
  EXPECT_EQ(town.open_mine_stops(), nullptr);
  ActionDialogue* box = town.dialogue;
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->heading(), engine::tr("RANGE_UI_DESK"));
  EXPECT_EQ(box->words(), engine::tr("RANGE_UI_BUSY"));
  ASSERT_EQ(box->entries().size(), 1u);
  EXPECT_EQ(box->entries()[0].text, engine::tr("HUNTER_UI_ACK"));
  EXPECT_TRUE(town.panel_id.empty()) << "no picker";
  // This wait is meant to run out: two seconds of frames would reveal a trip that opens late.
  run_until([this] { return visit->expedition_book_open(); }, 2.0);
  EXPECT_FALSE(visit->expedition_book_open());
  EXPECT_EQ(Mining::day_start(sim()), -1);
}

}  // namespace
}  // namespace vellmar::testing
