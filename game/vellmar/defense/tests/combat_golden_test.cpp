// Whole fights on boards the rules prepare: their end states pinned (the same on every build),
// the same fight twice, and a fight resumed from text or through a real save ending byte-equal to
// the unbroken one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/tests/board_fixture.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Plays complete fights from a wave, a set of devices and a list of fighters, and compares the
// final board by result, last frame and hash. GoldenFight sets up a case through the normal
// prepare and deploy calls, and fight_out steps it to the end and returns the board's canonical
// text. The tests copy the defence record right after the setup and put it back before each rerun,
// so the runs share one start. ResumedFight interrupts such runs with a text round trip, a save or
// a missing frame and expects the same text again.
struct Fighter {
  const char* weapon;
  const char* body;
  const char* head;
  std::int64_t cell;
};

// One pinned fight: the first fields are its setup, and the last three describe the board when it
// has ended. The hash covers the whole board, so any change to a combat rule or a board key can
// alter it.
struct Golden {
  const char* name;
  std::int64_t wave;
  json slots;
  std::vector<Fighter> fighters;
  const char* result;
  std::int64_t last_frame;
  std::uint32_t hash;
};

// Lets the test library print a case by its name when a check fails.
std::ostream& operator<<(std::ostream& out, const Golden& g) { return out << g.name; }

// These lists must stay above GOLDEN, which copies them while the file's constants are initialised
// in order.
const std::vector<Fighter> TEN = {{"blade", "armor", "helm", 3},
                                  {"blade", "armor", "", 4},
                                  {"sword", "", "helm", 2},
                                  {"bow", "", "", 11},
                                  {"bow", "armor", "", 12},
                                  {"blade", "", "", 5},
                                  {"", "armor", "crest_helm", 1},
                                  {"bow", "", "helm", 10},
                                  {"club", "", "", 6},
                                  {"bow", "", "", 13}};
const std::vector<Fighter> ARCHERS = {
    {"bow", "", "", 2}, {"bow", "", "", 3}, {"bow", "armor", "", 4}, {"bow", "", "helm", 5}};
const std::vector<Fighter> THREE = {{"blade", "", "", 3}, {"bow", "", "", 11}, {"", "", "", 4}};

// ResumedFight picks cases by index, so a new one belongs at the end; inserted earlier, it would
// change which fights are resumed.
const std::vector<Golden> GOLDEN = {
    {"NoneDeployed", 2, json::array({""}), {}, "breached", 366, 1308440569u},
    {"TenWithThreeDevices", 5, json::array({"bow_rack", "crossbow", "cannon"}), TEN, "held", 140,
     2769902035u},
    {"ArchersOnly", 1, json::array({""}), ARCHERS, "held", 108, 3142750919u},
    {"ShippedEighthRaid", 7, json::array({"crossbow", ""}), THREE, "breached", 294, 2558117142u}};

class GoldenFight : public testing::BoardTest, public ::testing::WithParamInterface<Golden> {
 protected:
  // The board of the case, deployed and started.
  void set_up(const Golden& g) {
    village.wave = g.wave;
    defense()["slots"] = g.slots;
    std::vector<std::int64_t> ids;
    for (const Fighter& f : g.fighters) ids.push_back(recruit(f.weapon, f.body, f.head));
    Defense::prepare(village);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Prepare has already put everyone on a cell, so a call here may swap two fighters. No two
      // in a list want the same cell, so a later swap cannot move one who is already in place.
      ASSERT_TRUE(Defense::deploy(village, ids[i], g.fighters[i].cell));
    }
    board()["phase"] = "combat";
  }
  void step_once() { Defense::step(board(), defense()["slots"]); }
  // Fights to the end, parsing the board back from its text every `every` frames (never for 0);
  // every hundredth frame the defence record must pass the save check.
  std::string fight_out(int every = 0) {
    // The counter is local and starts at 1 in each call, whatever frame the board is on. The bound
    // of 2000 lies above the 1800 frames a fight can last, so it only stops a run that fails to
    // end.
    for (int frame = 1; board()["phase"] == "combat" && frame <= 2000; ++frame) {
      step_once();
      if (frame % 100 == 0) {
        EXPECT_TRUE(Defense::valid_snapshot(defense(), 9)) << frame;
      }
      // The parsed copy replaces the stored board, so the next step works on nothing but what the
      // text preserved.
      if (every > 0 && frame % every == 0) board() = reparsed(board());
    }
    return engine::canonical(board());
  }
  static json reparsed(const json& value) {
    json out;
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns the parsed board.
    EXPECT_EQ(engine::parse_json(engine::canonical(value), out), engine::Error::OK);
    return out;
  }
  // The village saved, checked in full and installed into a fresh one.
  void through_a_save() {
    Village loaded(0);
    ASSERT_EQ(testing::install(loaded, testing::through_text(testing::section_of(village))),
              engine::Error::OK);
    // Only the defence record is taken from the loaded village; the fixture's own village carries
    // on with it.
    village.player["defense"] = Defense::state(loaded);
  }
};

TEST_P(GoldenFight, EndsAsPinned) {
  const Golden& g = GetParam();
  set_up(g);
  const json start = defense();
  const std::string first = fight_out();
  EXPECT_EQ(board()["result"], g.result);
  EXPECT_EQ(board()["frame"], g.last_frame);
  // On a mismatch the full text of the final board is printed, since the hash alone says nothing
  // about what differs.
  EXPECT_EQ(engine::stable_hash(board()), g.hash) << first;
  defense() = start;
  EXPECT_EQ(fight_out(), first) << "the same fight twice";
}

INSTANTIATE_TEST_SUITE_P(Boards, GoldenFight, ::testing::ValuesIn(GOLDEN),
                         [](const auto& info) { return std::string(info.param.name); });

// These tests use TEST_F and so have no parameter: they hand a case to set_up themselves and must
// not call GetParam.
class ResumedFight : public GoldenFight {};

TEST_F(ResumedFight, FromItsTextEveryOneSevenOrHundredFrames) {
  set_up(GOLDEN[3]);
  const json start = defense();
  const std::string unbroken = fight_out();
  // The fight lasts 294 frames, so 7 gives 42 round trips, the last on the finished board, and 100
  // gives two.
  for (const int every : {1, 7, 100}) {
    defense() = start;
    EXPECT_EQ(fight_out(every), unbroken) << every;
  }
}

TEST_F(ResumedFight, ThroughARealSaveAtTheStartMidFightAndInTheReport) {
  set_up(GOLDEN[3]);
  const json start = defense();
  const std::string unbroken = fight_out();
  // Frame 150 is about halfway through the 294, with pieces moved and blows exchanged before the
  // save.
  for (const int at : {1, 150}) {
    defense() = start;
    for (int i = 0; i < at; ++i) step_once();
    through_a_save();
    EXPECT_EQ(fight_out(), unbroken) << at;
  }
  ASSERT_EQ(board()["phase"], "report");
  through_a_save();
  EXPECT_EQ(engine::canonical(board()), unbroken);
}

TEST_F(ResumedFight, ABoardWithoutAFrameGoesOnFromItsTurn) {
  set_up(GOLDEN[1]);
  const json start = defense();
  const std::string unbroken = fight_out();
  defense() = start;
  // Turns last 20 frames, so 40 steps end exactly on turn 2. That makes 2 * 20 the true frame, and
  // the next step can continue at 41 without the stored value.
  for (int i = 0; i < 40; ++i) step_once();
  ASSERT_EQ(board()["turn"], 2);
  board().erase("frame");
  step_once();
  EXPECT_EQ(board()["frame"], 41);
  EXPECT_EQ(fight_out(), unbroken);
}

}  // namespace
}  // namespace vellmar
