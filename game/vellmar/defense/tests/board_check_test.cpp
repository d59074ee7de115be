// The save check of a raid board: boards that rules make pass; each fault of a saved board is
// refused, whatever phase it is in.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/tests/board_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Each test starts from a fight built and stepped by the real rules, then damages a copy of it. A
// refusal can thus be put down to the one edit made.
class BoardCheck : public testing::BoardTest {
 protected:
  // A fight under way, with missiles in flight.
  BoardCheck() {
    defense()["slots"] = {"cannon"};
    village.wave = 3;
    const std::int64_t archer = recruit("bow"), fighter = recruit("blade", "armor");
    start({{archer, 11}, {fighter, 3}});
    // The fight must run long enough for a missile to be in the air, because several faults edit
    // the first missile.
    for (int i = 0; i < 60; ++i) Defense::step(board(), defense()["slots"]);
  }
  // Takes the whole defense record, not just the match. The nine rows used by default go with
  // cells 0 to 71, as a board has 8 cells to a row.
  bool passes(const json& record, std::int64_t rows = 9) {
    return Defense::valid_snapshot(record, rows);
  }
};

TEST_F(BoardCheck, BoardsOfTheRulesPass) {
  // These two conditions are asserted, not expected: without combat and a missile the checks that
  // follow would prove nothing.
  ASSERT_EQ(board()["phase"], "combat");
  ASSERT_FALSE(board()["missiles"].empty());
  EXPECT_TRUE(passes(defense()));
  // The two report boards differ in gate and result together: a gate still standing goes with
  // "held", a gate at 0 with "breached".
  json report = defense();
  report["match"]["phase"] = "report";
  report["match"]["result"] = "held";
  EXPECT_TRUE(passes(report));
  report["match"]["gate"] = 0;
  report["match"]["result"] = "breached";
  EXPECT_TRUE(passes(report));
  json older = defense();
  older["match"].erase("frame");
  older["match"].erase("missiles");
  EXPECT_TRUE(passes(older)) << "a board from before the first combat step";
}

TEST_F(BoardCheck, FaultsOfASavedBoardAreRefused) {
  using Edit = std::function<void(json&)>;
  // Each entry pairs the reason, printed on failure, with an edit of the match alone. Numeric
  // cases sit just past a limit where there is one, such as turn 91 or cell 72, so a limit moved
  // by one shows up.
  const std::vector<std::pair<const char*, Edit>> refused = {
      {"an unknown phase", [](json& b) { b["phase"] = "siege"; }},
      {"held with the gate broken",
       [](json& b) {
         b["phase"] = "report";
         b["result"] = "held";
         b["gate"] = 0;
       }},
      {"breached with the gate standing",
       [](json& b) {
         // The gate is left as the fight has it, still standing, so only the result contradicts
         // it.
         b["phase"] = "report";
         b["result"] = "breached";
       }},
      {"a result before the end", [](json& b) { b["result"] = "held"; }},
      {"a broken gate before the end", [](json& b) { b["gate"] = 0; }},
      {"a result in deployment",
       [](json& b) {
         // The result is what makes this board wrong; deployment comes before any outcome.
         b["phase"] = "deployment";
         b["result"] = "held";
       }},
      {"no result", [](json& b) { b.erase("result"); }},
      {"gate_max off the capacity", [](json& b) { b["gate_max"] = 360; }},
      {"a gate above the capacity", [](json& b) { b["gate"] = 241; }},
      {"turn 91", [](json& b) { b["turn"] = 91; }},
      {"frame 1801", [](json& b) { b["frame"] = 1801; }},
      {"a fractional frame", [](json& b) { b["frame"] = 60.5; }},
      {"13 raiders",
       [](json& b) {
         while (b["foes"].size() < 13) b["foes"].push_back(b["foes"][0]);
       }},
      {"11 defenders",
       [](json& b) {
         while (b["allies"].size() < 11) b["allies"].push_back(b["allies"][0]);
       }},
      {"cell 72", [](json& b) { b["foes"][0]["cell"] = 72; }},
      {"role 3", [](json& b) { b["foes"][0]["role"] = 3; }},
      {"negative hit points", [](json& b) { b["allies"][0]["hp"] = -1; }},
      {"a position that is no number", [](json& b) { b["allies"][0]["px"] = "3"; }},
      {"a fractional swing", [](json& b) { b["allies"][0]["swing"] = 4.5; }},
      {"a piece that is no record", [](json& b) { b["foes"][0] = 5; }},
      {"a missile past its duration",
       [](json& b) { b["missiles"][0]["age"] = b["missiles"][0]["duration"].get<int>() + 1; }},
      {"a missile of duration 0",
       [](json& b) {
         // The age is set to 0 too, so it does not exceed the duration and the zero duration
         // itself is the fault tested.
         b["missiles"][0]["duration"] = 0;
         b["missiles"][0]["age"] = 0;
       }},
      {"a missile without a target", [](json& b) { b["missiles"][0].erase("target"); }},
      {"a missile flag that is no flag", [](json& b) { b["missiles"][0]["enemy"] = 0; }},
      {"65 missiles",
       [](json& b) {
         while (b["missiles"].size() < 65) b["missiles"].push_back(b["missiles"][0]);
       }},
  };
  for (const auto& [why, edit] : refused) {
    // A fresh copy for each case keeps one edit from leaking into the next.
    json record = defense();
    edit(record["match"]);
    EXPECT_FALSE(passes(record)) << why;
  }
  json six_rows = defense();
  // All raiders are first moved to cell 40, in the last of six rows, and the board must pass like
  // that. Then a single raider goes to 48, the first cell past 6 * 8, which shows that the limit
  // follows the number of rows.
  for (json& foe : six_rows["match"]["foes"]) foe["cell"] = 40;
  ASSERT_TRUE(passes(six_rows, 6));
  six_rows["match"]["foes"][0]["cell"] = 48;
  EXPECT_FALSE(passes(six_rows, 6)) << "cell 48 of a six-row board";
}

// The same due day of 0 is refused with a board and accepted without one, so the fault lies in the
// pair and not in the 0.
TEST_F(BoardCheck, ABoardWithNoRaidDueIsRefused) {
  json record = defense();
  record["due"] = 0;
  EXPECT_FALSE(passes(record));
  record["match"] = json::object();
  EXPECT_TRUE(passes(record)) << "no board, no raid due: peace";
}

}  // namespace
}  // namespace vellmar
