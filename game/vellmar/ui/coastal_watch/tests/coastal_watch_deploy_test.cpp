// The watch's deployment: the cells residents go to, the full board, runs in and out through the
// gate and their hand-overs, Begin with and without runners, an empty dock, the card strip's
// width and the replayed run-in of a reopened board.
#include <cmath>

#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::WatchTest;

Value board_with(const std::vector<int>& cells) {
  Value b{{"phase", "deployment"}, {"allies", Value::array()}};
  for (int c : cells) b["allies"].push_back(Value{{"id", 100 + c}, {"cell", c}});
  return b;
}

TEST(CoastalWatchCells, ArchersFillTheFrontRowAndOthersTheSecondInTheGateOrder) {
  const Value bow{{"weapon", "bow"}}, blade{{"weapon", "sword"}};
  struct Case {
    const char* name;
    std::vector<int> held;
    const Value& person;
    int cell;
  } cases[] = {
      {"archer, empty board", {}, bow, 3},
      {"archer, gate column held", {3}, bow, 4},
      {"archer, 3 4 2 held", {3, 4, 2}, bow, 5},
      {"archer, front row full", {0, 1, 2, 3, 4, 5, 6, 7}, bow, 11},
      {"blade, empty board", {}, blade, 11},
      {"blade, second row but 7 held", {8, 9, 10, 11, 12, 13, 14}, blade, 15},
      {"blade, second row full", {8, 9, 10, 11, 12, 13, 14, 15}, blade, 3},
      {"all sixteen held", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, blade, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoastalWatch::pick_deploy_cell(board_with(c.held), c.person), c.cell) << c.name;
}

TEST(CoastalWatchCells, TheCardStripFollowsTheResidentsWithinItsBounds) {
  struct Case {
    std::size_t residents;
    float screen, width;
  } cases[] = {{1, 1280, 320}, {3, 1280, 320}, {6, 1280, 564}, {10, 1280, 820},
               {10, 844, 748}, {0, 1280, 320}, {10, 300, 320}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CoastalWatch::strip_width(c.residents, c.screen), c.width)
        << c.residents << " on " << c.screen;
}

TEST_F(WatchTest, AnEleventhResidentFindsTheBoardFull) {
  mount_watch_scene();
  add_people(11);
  enlist(10);
  open_battle();
  to_deployment();
  ASSERT_EQ(board()["allies"].size(), 10u);
  const Value before = board();
  watch->toggle_villager(11);
  EXPECT_EQ(board(), before);
  EXPECT_TRUE(watch->toast_label->visible());
  EXPECT_EQ(watch->toast_label->text(), engine::tr("COAST_FULL"));
  for (int i = 0; i < 140; ++i) step();  // 2.33 s: the toast is gone after 2.2 s
  EXPECT_FALSE(watch->toast_label->visible());
}

TEST_F(WatchTest, RunsInAndOutHandOverWhereTheyHaveGot) {
  mount_watch_scene();
  add_people(3);
  open_battle();
  to_deployment();
  // On: a run from the gate through its lane.
  watch->toggle_villager(1);
  ASSERT_TRUE(watch->runners.count(1));
  for (int i = 0; i < 80; ++i) step();
  const engine::Vec3 reached = watch->runners.at(1).pos;
  EXPECT_GT(reached.z, -3.35f) << "it is through the gate";
  // Off while running: the walk-off starts where the run had got to.
  watch->toggle_villager(1);
  EXPECT_FALSE(watch->runners.count(1));
  ASSERT_TRUE(watch->retreaters.count(1));
  EXPECT_FLOAT_EQ(watch->retreaters.at(1).pos.z, reached.z);
  EXPECT_FALSE(CoastalWatch::occupant_for_id(board(), 1));
  // Back on while walking off, still on the board's side: no detour through the gate.
  step();
  const engine::Vec3 leaving = watch->retreaters.at(1).pos;
  ASSERT_GT(leaving.z, -3.4f);
  watch->toggle_villager(1);
  EXPECT_FALSE(watch->retreaters.count(1));
  ASSERT_TRUE(watch->runners.count(1));
  EXPECT_EQ(watch->runners.at(1).route.size(), 2u) << "a straight run";
  EXPECT_FLOAT_EQ(watch->runners.at(1).route.sample(0.0f).z, leaving.z);
  // Off again and let it walk past the gate lane: back on, it goes through the gate.
  watch->toggle_villager(1);
  for (int i = 0; i < 600 && watch->retreaters.count(1) && watch->retreaters.at(1).pos.z > -3.5f;
       ++i)
    step();
  ASSERT_TRUE(watch->retreaters.count(1));
  watch->toggle_villager(1);
  EXPECT_EQ(watch->runners.at(1).route.size(), 3u) << "through the gate";
  settle_runners();
  EXPECT_EQ(count("footstep"), 1) << "one arrival";
}

TEST_F(WatchTest, BeginWaitsForRunnersOrStartsAtOnce) {
  mount_watch_scene();
  add_people(2);
  open_battle();
  to_deployment();
  watch->toggle_villager(1);
  watch->begin();
  EXPECT_TRUE(watch->starting_battle);
  EXPECT_EQ(board()["phase"], "deployment");
  EXPECT_EQ(lines().back(), engine::tr("COAST_ASSEMBLING"));
  EXPECT_FALSE(watch->deploy_dock->visible());
  watch->toggle_villager(2);  // nothing outside the deployment view
  EXPECT_FALSE(CoastalWatch::occupant_for_id(board(), 2));
  int frames = 0;
  while (!watch->runners.empty() && frames < 600) step(), ++frames;
  EXPECT_EQ(board()["phase"], "combat") << "on the frame the last one arrived";
  EXPECT_FALSE(watch->starting_battle);
}

TEST_F(WatchTest, NobodyToSendStillLetsTheFightBegin) {
  mount_watch_scene();
  add_people(1);
  sim().people[0]["young_until"] = sim().day + 5;
  open_battle();
  to_deployment();
  ASSERT_TRUE(watch->deploy_dock->visible());
  ASSERT_NE(watch->empty_hint, nullptr);
  EXPECT_EQ(watch->empty_hint->text(), engine::tr("DEFENSE_NO_MILITIA"));
  EXPECT_TRUE(watch->card_widgets.empty());
  watch->begin();
  EXPECT_EQ(board()["phase"], "combat");
  EXPECT_TRUE(board()["allies"].empty());
}

TEST_F(WatchTest, CardsKeepTheirOrderAndShowWhoIsDeployed) {
  mount_watch_scene();
  add_people(4, 2);
  enlist(1);
  open_battle();
  to_deployment();
  ASSERT_EQ(watch->card_order, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_TRUE(watch->card_widgets.at(1).sel_overlay->visible());
  EXPECT_FALSE(watch->card_widgets.at(2).sel_overlay->visible());
  EXPECT_EQ(watch->card_widgets.at(2).role_lbl->text(), "DEFENSE_ARCHER");
  EXPECT_EQ(watch->card_widgets.at(3).role_lbl->text(), "DEFENSE_FIGHTER");
  EXPECT_EQ(watch->battle_button->text(), engine::format(engine::tr("DEFENSE_BEGIN_COUNT"), {1}));
  // A resident who falls ill loses the card at the next refresh; the others keep their places.
  sim().people[1]["recover_day"] = sim().day + 2;
  watch->toggle_villager(3);
  EXPECT_EQ(watch->card_order, (std::vector<std::int64_t>{1, 3, 4}));
  EXPECT_TRUE(watch->card_widgets.at(3).sel_overlay->visible());
  watch->toggle_villager(2);  // not eligible: nothing happens
  EXPECT_FALSE(CoastalWatch::occupant_for_id(board(), 2));
}

TEST_F(WatchTest, AReopenedDeployedBoardReplaysItsRunInFromTheGate) {
  mount_watch_scene();
  add_people(3);
  enlist(3);
  open_battle();
  to_deployment();
  settle_runners();
  watch->close();
  step();
  reopen();
  EXPECT_LT(watch->beacon_time, 0.0) << "the beacon was seen";
  EXPECT_LT(watch->intro_time, 0.0) << "the board was introduced";
  ASSERT_EQ(watch->runners.size(), 3u);
  int i = 0;
  for (const Value& ally : board()["allies"]) {
    const auto& run = watch->runners.at(engine::get_int(ally, "id"));
    EXPECT_NEAR(run.delay, 0.08 * i, 1e-12);
    EXPECT_FLOAT_EQ(run.route.sample(0.0f).z, CoastalWatch::GATE_SPAWN.z);
    ++i;
  }
}

}  // namespace
}  // namespace vellmar
