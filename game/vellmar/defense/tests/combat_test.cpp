// The combat step on small boards: when devices fire, flight times, swings and blows, damage
// through protection, the gate, the end of the fight, splash, crowding and missile entries, also
// when every entry a board may hold is in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/tests/board_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Drives Defense::step on small hand-made boards, so that each timing and damage rule can be
// checked frame by frame. The free functions build pieces, boards and missiles as JSON, and
// CombatStep supplies the loaded tables and the device slots. A step changes the board in place;
// the tests then read its frame, pieces and missile list, or collect landings through the arrival
// callback. Large hit points and zero power keep pieces alive or harmless where only the timing
// matters.
json piece(std::int64_t id, std::int64_t cell, std::int64_t role, std::int64_t hp,
           std::int64_t power) {
  return {{"id", id}, {"cell", cell}, {"role", role}, {"hp", hp}, {"max_hp", hp}, {"power", power}};
}
// Defenders carry their gear in the piece, because protection is read from there. A role of 2 also
// gets a bow, so that role and weapon agree.
json ally(std::int64_t id, std::int64_t cell, std::int64_t role = 0, std::int64_t hp = 30,
          std::int64_t power = 8, const char* head = "", const char* body = "") {
  json p = piece(id, cell, role, hp, power);
  p["head"] = head;
  p["body"] = body;
  p["weapon"] = role == 2 ? "bow" : "";
  p["appearance"] = json::object();
  return p;
}
// Pieces come as a list of records, so a single one in braces stays a list on every compiler.
json fight_board(std::vector<json> allies, std::vector<json> foes, std::int64_t gate = 240) {
  return {{"allies", json(std::move(allies))},
          {"foes", json(std::move(foes))},
          {"gate", gate},
          {"gate_max", 240},
          {"turn", 0},
          {"phase", "combat"},
          {"result", ""}};
}
// The missile lands in the step that brings its age up to its duration, so an age of 5 with a
// duration of 6 lands on the next step.
json missile(std::int64_t target, std::int64_t age, std::int64_t duration, std::int64_t power,
             std::int64_t splash, bool enemy = false) {
  return {{"active", true},
          {"device_slot", enemy ? -1 : 2},
          {"enemy", enemy},
          {"x", 0.0},
          {"z", -4.25},
          {"tx", 0.0},
          {"tz", 0.0},
          {"age", age},
          {"duration", duration},
          {"target", target},
          {"power", power},
          {"splash", splash}};
}

class CombatStep : public ::testing::Test {
 protected:
  testing::VillageScope config_;
  // A single empty platform: no device shoots unless a test fills the slots.
  json slots = json::array({""});
  void step(json& board, const Defense::ArrivalFn& on_arrival = {}) {
    Defense::step(board, slots, on_arrival);
  }
  // Missiles launched in the latest step.
  static std::vector<json> launched(const json& board) {
    std::vector<json> out;
    for (const json& m : board["missiles"]) {
      // A new missile is aged in the step that launches it, so it shows 1 afterwards. A hand-made
      // missile starting at age 0 would be counted as launched too.
      if (m["active"] == true && m["age"] == 1) out.push_back(m);
    }
    return out;
  }
};

// A crossbow that fires every third turn.
class SlowCrossbow : public CombatStep {
 protected:
  // This member is built after the base's config_ and destroyed before it, so the patched row lies
  // on top of the loaded tables and goes away first.
  testing::VillageScope patched_{
      testing::set_row("vl_tbdefenseunit", "device_crossbow", {{"fire_interval", 3}})};
};

TEST_F(SlowCrossbow, DevicesFireOnTheFirstFrameOfTheirTurns) {
  slots = json::array({"bow_rack", "crossbow"});
  json board = fight_board({}, {piece(0, 64, 0, 10000, 0)});
  std::vector<std::pair<std::int64_t, std::int64_t>> shots;  // frame, platform
  // Sixty-one frames are three turns of 20 and the first frame of the fourth. With an interval of
  // 3 the crossbow fires once, on frame 41, where turn 3 begins.
  for (int i = 0; i < 61; ++i) {
    step(board);
    for (const json& m : launched(board)) shots.emplace_back(board["frame"], m["device_slot"]);
  }
  // Both devices fire on frame 41. Sorting makes the comparison independent of their order in the
  // missile list.
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                       {1, 0}, {21, 0}, {41, 0}, {41, 1}, {61, 0}}));
  EXPECT_EQ(board["turn"], 4);
}

TEST_F(CombatStep, FlightsLastTwoPointEightFramesAUnitAndFourAtLeast) {
  slots = json::array({"bow_rack"});
  json board = fight_board({}, {piece(0, 67, 0, 10000, 0)});  // standing at (3, 8)
  step(board);
  ASSERT_EQ(board["missiles"].size(), 1u);
  const json& shot = board["missiles"][0];
  EXPECT_EQ(shot["duration"], 24);
  EXPECT_EQ(shot["x"], 0.7);
  EXPECT_EQ(shot["z"], -4.25);
  EXPECT_EQ(shot["target"], 0);
  EXPECT_EQ(shot["enemy"], false);
  EXPECT_EQ(shot["splash"], Defense::DEVICE_SPLASH()[0]);
  // Archers facing each other two cells apart, and one cell apart.
  slots = json::array({""});
  // Two cells apart is 2 * 2.8 = 5.6, which becomes 6 frames; one cell gives 2.8, which the
  // minimum lifts to 4.
  for (const auto& [foe_cell, duration] : {std::pair{27, 6}, std::pair{19, 4}}) {
    json duel = fight_board({ally(1, 11, 2, 1000, 5)}, {piece(0, foe_cell, 2, 1000, 4)});
    // The archers swing on frame 1 and their arrows leave four frames later, on frame 5. That is
    // why the arrows have age 1 after five steps.
    for (int i = 0; i < 5; ++i) step(duel);
    ASSERT_EQ(duel["missiles"].size(), 2u) << foe_cell;
    for (const json& arrow : duel["missiles"]) {
      EXPECT_EQ(arrow["duration"], duration) << foe_cell;
      EXPECT_EQ(arrow["age"], 1) << foe_cell;
      EXPECT_EQ(arrow["device_slot"], -1);
      EXPECT_EQ(arrow["splash"], 0);
    }
    // An arrow starts from the archer's own position, cell 11 or (3, 1). The defender's arrow is
    // entered before the raider's.
    EXPECT_EQ(duel["missiles"][0]["x"], 3.0);
    EXPECT_EQ(duel["missiles"][0]["z"], 1.0);
    EXPECT_EQ(duel["missiles"][1]["enemy"], true);
  }
}

TEST_F(CombatStep, AFighterInReachSwingsAtOnceStrikesFourFramesLaterThenEveryTwenty) {
  // A defender of power 8 in armour and helm against a banner bearer of power 2.
  json board = fight_board({ally(1, 3, 0, 1000, 8, "helm", "armor")}, {piece(0, 19, 1, 1000, 2)});
  std::int64_t stopped = 0;
  for (int i = 0; i < 200 && stopped == 0; ++i) {
    step(board);
    // The first frame in which the raider no longer walks is the one in which it swings, so this
    // frame serves as the zero point for the times below.
    if (board["foes"][0]["walking"] == false) stopped = board["frame"];
  }
  ASSERT_GT(stopped, 0);
  EXPECT_EQ(board["foes"][0]["swing"], stopped);
  EXPECT_EQ(board["foes"][0]["ready"], stopped + 20);
  std::vector<std::int64_t> hits;
  int blows = 0;
  // Swings at 0, 20 and 40 frames after the stop land 4 frames later each, so 44 frames are just
  // enough for the third blow.
  for (std::int64_t frame = stopped + 1; frame <= stopped + 44; ++frame) {
    const std::int64_t hp = board["allies"][0]["hp"];
    const std::int64_t foe_hp = board["foes"][0]["hp"];
    step(board);
    if (board["allies"][0]["hp"] != hp) {
      hits.push_back(frame);
      // Armour and helm together take off 3, more than the power of 2, yet the blow still costs 1.
      EXPECT_EQ(hp - board["allies"][0]["hp"].get<std::int64_t>(), 1) << "2 on armour and helm";
      EXPECT_EQ(board["allies"][0]["hit_frame"], frame);
    }
    if (board["foes"][0]["hp"] != foe_hp) {
      ++blows;
      // The banner bearer wears armour, which takes 2 from the 8.
      EXPECT_EQ(foe_hp - board["foes"][0]["hp"].get<std::int64_t>(), 6) << "8 on a banner bearer";
    }
  }
  EXPECT_EQ(hits, (std::vector<std::int64_t>{stopped + 4, stopped + 24, stopped + 44}));
  // The defender's swings are not tied to the raider's stop, so only a lower bound is checked for
  // them.
  EXPECT_GE(blows, 2);
}

TEST_F(CombatStep, UndefendedRaidersTakeTheGate) {
  json board = fight_board({}, {piece(0, 64, 0, 50, 5), piece(1, 70, 2, 50, 4)});
  bool arrow_at_gate = false;
  // The loop needs no bound of its own, as the fight ends by frame 1800 at the latest.
  while (board["phase"] == "combat") {
    step(board);
    for (const json& m : launched(board)) {
      // Each launch overwrites the flag, so it tells whether the latest arrow, not just some
      // arrow, flew at the gate point (3, 0).
      arrow_at_gate = m["target"] == -1 && m["enemy"] == true && m["tx"] == 3.0 && m["tz"] == 0.0;
    }
  }
  EXPECT_TRUE(arrow_at_gate);
  EXPECT_EQ(board["gate"], 0);
  EXPECT_EQ(board["result"], "breached");
  EXPECT_EQ(board["phase"], "report");
  const auto at_gate = [&](int i) {
    const Defense::BoardPoint p = Defense::position_of(board["foes"][i]);
    return std::hypot(p.x - 3.0, p.z);
  };
  // The small tolerance absorbs rounding in the positions, which are sums of many strides.
  EXPECT_LE(at_gate(0), 0.76 + 1e-9) << "the blade fighter at the gate";
  EXPECT_LE(at_gate(1), 3.76 + 1e-9) << "the archer within its reach";
  EXPECT_GT(at_gate(1), 3.0) << "the archer stops at its reach";
  const json ended = board;
  step(board);
  EXPECT_EQ(board, ended) << "a finished fight stays as it is";
}

TEST_F(CombatStep, TheFightIsHeldWhenTheLastRaiderFallsOrTheFramesRunOut) {
  // Power 50 against 5 hit points fells a raider with each arrow, and the raiders' power of 0
  // keeps the archer alive.
  json board = fight_board({ally(1, 3, 2, 30, 50)}, {piece(0, 43, 0, 5, 0), piece(1, 44, 0, 5, 0)});
  while (board["phase"] == "combat") step(board);
  EXPECT_EQ(board["result"], "held");
  EXPECT_TRUE(Defense::held_gate(board));
  // The board does not record which raider fell last, so the later of the two hits is taken.
  const std::int64_t last = std::max(board["foes"][0]["hit_frame"].get<std::int64_t>(),
                                     board["foes"][1]["hit_frame"].get<std::int64_t>());
  EXPECT_EQ(board["frame"], last) << "in the frame the last one falls";
  // Raiders who cannot hurt the gate: the fight ends held on frame 1800.
  json stalled = fight_board({}, {piece(0, 64, 0, 5, 0)});
  int steps = 0;
  while (stalled["phase"] == "combat") {
    step(stalled);
    ++steps;
  }
  EXPECT_EQ(steps, 1800);
  EXPECT_EQ(stalled["frame"], 1800);
  // The 1800 frames divide into 90 turns of 20.
  EXPECT_EQ(stalled["turn"], 90);
  EXPECT_EQ(stalled["result"], "held");
  EXPECT_EQ(stalled["gate"], 240);
}

// Both endings come due in the same frame. The missile kills the raider, but the swing it had
// begun still lands and takes the gate's last 5 points, and a broken gate outweighs the fallen
// raiders.
TEST_F(CombatStep, AGateBrokenAsTheLastRaiderFallsIsBreached) {
  json raider = piece(0, 3, 0, 1, 5);
  raider["swing"] = 7;  // its blow lands on frame 11
  raider["ready"] = 27;
  json board = fight_board({}, {raider}, 5);
  board["frame"] = 10;
  board["missiles"] = json::array({missile(0, 5, 6, 10, 0)});  // lands on frame 11
  step(board);
  EXPECT_EQ(board["foes"][0]["hp"], 0);
  EXPECT_EQ(board["gate"], 0);
  EXPECT_EQ(board["result"], "breached");
}

TEST_F(CombatStep, SplashHurtsOtherRaidersNearTheImpactFallenTooButNeverDefenders) {
  // The raiders stand in one row around the target in column 3: one cell to its right, one to its
  // left and two to its right. The defender is one cell away as well and shares the id 1 with a
  // raider, so a mix-up of the two lists would show.
  json board =
      fight_board({ally(1, 19, 0, 30, 0)}, {piece(0, 27, 2, 50, 0), piece(1, 28, 0, 50, 0),
                                            piece(2, 26, 0, 0, 0), piece(3, 29, 0, 50, 0)});
  board["missiles"] = json::array({missile(0, 23, 24, 10, 4)});
  std::vector<json> arrivals;
  // The callback receives the missile after it has landed, already inactive and with its aim moved
  // to the target's position.
  step(board, [&](const json& m) { arrivals.push_back(m); });
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0]["active"], false);
  EXPECT_EQ(arrivals[0]["age"], 24);
  EXPECT_EQ(arrivals[0]["tx"], 3.0);
  EXPECT_EQ(arrivals[0]["tz"], 3.0);
  // The target loses the power of 10 only; the splash of 4 is not added on top.
  EXPECT_EQ(board["foes"][0]["hp"], 40) << "the target, unprotected";
  EXPECT_EQ(board["foes"][1]["hp"], 47) << "splash 4 through a helm";
  EXPECT_EQ(board["foes"][2]["hp"], 0);
  EXPECT_EQ(board["foes"][2]["hit_frame"], 1) << "a fallen raider is hit too";
  EXPECT_EQ(board["foes"][3]["hp"], 50) << "too far";
  EXPECT_EQ(board["allies"][0]["hp"], 30) << "a defender near the impact";
  EXPECT_FALSE(board["allies"][0].contains("hit_frame"));
  // A missile follows its target by id and lands on it even once it fell.
  json chase = fight_board({}, {piece(0, 64, 0, 0, 0), piece(1, 70, 0, 9, 0)});
  // Only px is set, so x comes from it and z still from the row of cell 64. The missile must
  // follow to (0.5, 8) instead of its stored aim.
  chase["foes"][0]["px"] = 0.5;
  chase["missiles"] = json::array({missile(0, 2, 4, 6, 0)});
  step(chase);
  EXPECT_EQ(chase["missiles"][0]["tx"], 0.5);
  EXPECT_EQ(chase["missiles"][0]["tz"], 8.0);
  EXPECT_EQ(chase["missiles"][0]["age"], 3);
  step(chase);
  EXPECT_EQ(chase["foes"][0]["hit_frame"], 2);
  EXPECT_EQ(chase["foes"][1]["hp"], 9);
}

TEST_F(CombatStep, PiecesOnOnePointPartAlongTheMoversId) {
  for (const std::int64_t id : {0, 2, 5}) {
    // The raider stands straight ahead in column 3, so the stride of 0.066 goes along z alone and
    // any change in x comes from the push.
    json board = fight_board({ally(id, 3), ally(id + 1, 3)}, {piece(0, 67, 0, 1000, 0)});
    step(board);
    const double push = 0.48 * 0.12;
    const json& mover = board["allies"][0];
    // Two pieces on one point give no direction to part in, so the mover's id is used as an angle
    // in radians. For id 5 the z value is 0.066 - 0.055, still above 0, so the clamp at the wall
    // does not interfere.
    EXPECT_DOUBLE_EQ(mover["px"].get<double>(), 3.0 + std::cos(double(id)) * push) << id;
    EXPECT_DOUBLE_EQ(mover["pz"].get<double>(), 0.066 + std::sin(double(id)) * push) << id;
    const json& second = board["allies"][1];
    EXPECT_LT((mover["px"].get<double>() - 3.0) * (second["px"].get<double>() - 3.0), 0.0)
        << "the second steps away from the first, now moved";
  }
}

TEST_F(CombatStep, PositionsStayOnTheBoardAndCellsRoundHalvesAway) {
  // Pushed against the wall and the side: clamped to 0.
  json board = fight_board({ally(1, 0), ally(2, 0)}, {piece(0, 64, 0, 1000, 0)});
  // The neighbour stands slightly to the right on the wall line, so the first piece is pushed
  // left, towards a negative x.
  board["allies"][1]["px"] = 0.05;
  board["allies"][1]["pz"] = 0.0;
  step(board);
  const json& first = board["allies"][0];
  EXPECT_GE(first["px"].get<double>(), 0.0);
  EXPECT_GE(first["pz"].get<double>(), 0.0);
  // A walker whose stride ends on x = 2.5 rounds to column 3.
  json half = fight_board({ally(1, 3)}, {piece(0, 7, 0, 1000, 0)});
  // The walker starts one stride short of the half and heads along the wall for x = 7, so it lands
  // exactly on 2.5. Rounding halves to even would give column 2 here.
  half["allies"][0]["px"] = 2.5 - 0.066;
  half["allies"][0]["pz"] = 0.0;
  half["foes"][0]["px"] = 7.0;
  step(half);
  EXPECT_DOUBLE_EQ(half["allies"][0]["px"].get<double>(), 2.5);
  EXPECT_EQ(half["allies"][0]["cell"], 3);
}

TEST_F(CombatStep, InactiveEntriesAreReusedFirst) {
  slots = json::array({"bow_rack"});
  json board = fight_board({}, {piece(0, 67, 0, 10000, 0)});
  json spent = missile(5, 4, 4, 1, 0, true);
  spent["active"] = false;
  // The free entries lie on both sides of one in flight. The shot must take the first and
  // overwrite all its values, which is why the spent entry differs in slot, side and target.
  board["missiles"] = {spent, missile(0, 0, 30, 1, 0), spent};
  step(board);
  ASSERT_EQ(board["missiles"].size(), 3u);
  const json& reused = board["missiles"][0];
  EXPECT_EQ(reused["active"], true);
  EXPECT_EQ(reused["device_slot"], 0);
  EXPECT_EQ(reused["enemy"], false);
  EXPECT_EQ(reused["target"], 0);
  EXPECT_EQ(reused["age"], 1);
  EXPECT_EQ(reused["duration"], 24);
  EXPECT_EQ(board["missiles"][2], spent);
  // An archer duel keeps one entry per side however long it lasts.
  slots = json::array({""});
  json duel = fight_board({ally(1, 11, 2, 1000, 5)}, {piece(0, 27, 2, 1000, 4)});
  // An arrow is in the air for 6 frames and the next swing is 20 frames after the last, so each
  // side's entry is free again in time.
  for (int i = 0; i < 400; ++i) step(duel);
  EXPECT_EQ(duel["missiles"].size(), 2u);
}

TEST_F(CombatStep, AFullMissileListStaysAtTheCapAndSaveable) {
  // Every entry in flight for a long while: the device's and the archer's shots find no room.
  slots = json::array({"bow_rack"});
  json board = fight_board({ally(1, 11, 2, 1000, 5)}, {piece(0, 27, 0, 1000, 0)});
  json flying = json::array();
  for (std::size_t i = 0; i < Defense::MAX_MISSILES; ++i)
    flying.push_back(missile(0, 1, 200, 1, 0));
  board["missiles"] = flying;
  // Forty frames include the rack's turns on frames 1 and 21 as well as the archer's swings. Those
  // shots are dropped without growing the list or replacing a missile in flight.
  for (int i = 0; i < 40; ++i) {
    step(board);
    ASSERT_EQ(board["missiles"].size(), Defense::MAX_MISSILES) << "frame " << i + 1;
    EXPECT_TRUE(launched(board).empty()) << "frame " << i + 1;
  }
  for (const json& m : board["missiles"]) EXPECT_EQ(m["age"], 41);
  EXPECT_TRUE(Defense::valid_board(board, 240, Defense::ROWS));
  // Once one lands, the next shot takes its entry and the list still holds 64.
  board["missiles"][5]["duration"] = 42;
  json next = board;
  // Stops on the very step of the first launch, because the new missile shows age 1 only then.
  for (int i = 0; i < 30 && launched(next).empty(); ++i) step(next);
  ASSERT_EQ(next["missiles"].size(), Defense::MAX_MISSILES);
  ASSERT_EQ(launched(next).size(), 1u);
  EXPECT_EQ(next["missiles"][5]["age"], 1);
  EXPECT_TRUE(Defense::valid_board(next, 240, Defense::ROWS));
}

// Comparing the whole board shows that such a step does not even add a frame or a missile list.
TEST_F(CombatStep, OnlyACombatBoardMoves) {
  for (const char* phase : {"deployment", "report"}) {
    json board = fight_board({ally(1, 3)}, {piece(0, 64, 0, 10, 3)});
    board["phase"] = phase;
    const json before = board;
    step(board);
    EXPECT_EQ(board, before) << phase;
  }
}

}  // namespace
}  // namespace vellmar
