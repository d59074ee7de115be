// The watch's battle flow on the frame clock, with its sounds recorded: the fixed-step fight and
// its banked fraction, the turn line, the cues of a step, the beacon prelude, the landing's
// length and its skip.
#include <cmath>
#include <string>

#include "game/vellmar/models/view/coast/beacon_view.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::WatchTest;

// Shared road into the fight. Enlisting has to come before open_battle(), which draws the board up
// from the roster, and the runners have to settle before begin(), because Begin with runners still
// out leaves the phase at deployment and the assertion here would fail.
struct WatchFlow : WatchTest {
  void to_combat(int people = 3) {
    mount_watch_scene();
    add_people(people);
    enlist(people);
    open_battle();
    to_deployment();
    settle_runners();
    watch->begin();
    ASSERT_EQ(board()["phase"], "combat");
  }
  std::int64_t frame_no() { return engine::get_int(board(), "frame"); }
};

TEST_F(WatchFlow, TheFightStepsAtTheFixedStepAndDrawsTheBankedFraction) {
  to_combat();
  const std::int64_t start = frame_no();
  // The rule step is 0.05 s, so the quarter second that is banked gives 0.25 / 0.05 = 5 steps, and
  // the other 0.75 s of this frame is dropped, not caught up later.
  step(1.0);
  EXPECT_EQ(frame_no(), start + 5) << "a long frame banks only a quarter second";
  // Emptied so that the count below starts from a known bank.
  watch->accumulator = 0.0;
  const std::int64_t from = frame_no();
  const int draws = watch->fraction_draws;
  // 61 frames make 1.017 s: 20 whole steps and about a third of a step left over. That remainder
  // keeps the last fraction clear of 0 and 1, where an even 60 frames would end right on a step's
  // edge.
  for (int i = 0; i < 61; ++i) step(1.0 / 60.0);
  EXPECT_NEAR(double(frame_no() - from), 20.0, 1.0) << "about one step every third frame";
  EXPECT_GT(watch->fraction_draws, draws + 30) << "drawn between steps";
  EXPECT_GT(watch->last_fraction, 0.0f);
  EXPECT_LT(watch->last_fraction, 1.0f);
  // Under a trip's fan nothing is banked and nothing steps.
  const double banked = watch->accumulator;
  const std::int64_t held = frame_no();
  scene->travel_fan->cover("home");
  // Two seconds pass here, enough for 40 steps if the fan did not hold the fight. The bank must
  // come out unchanged as well, or the fight would jump ahead once the fan lifts.
  for (int i = 0; i < 20; ++i) step(0.1);
  EXPECT_EQ(frame_no(), held);
  EXPECT_DOUBLE_EQ(watch->accumulator, banked);
}

TEST_F(WatchFlow, TheTurnLineChangesEveryTwentyStepsAndAtTheEnd) {
  to_combat();
  std::string last = lines().back();
  std::vector<std::int64_t> at;  // the frames at which the line changed
  int steps = 0;
  while (engine::get_text(board(), "phase") == "combat" && steps < 4000) {
    // A frame as long as one rule step moves the fight one step at a time, so the frame number
    // read below is the one at which the line changed.
    step(0.05);
    ++steps;
    // The end rewrites the lines too; leaving here keeps that change out of the list of turn
    // changes.
    if (engine::get_text(board(), "phase") != "combat") break;
    if (lines().back() != last) {
      last = lines().back();
      at.push_back(frame_no());
      EXPECT_EQ(last,
                engine::format(engine::tr("COAST_ELAPSED"), {engine::get_int(board(), "turn")}));
    }
  }
  ASSERT_GE(at.size(), 2u);
  // Only the gaps between changes are compared, so it does not matter at which frame the first one
  // came.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 20) << i;
  EXPECT_EQ(engine::get_text(board(), "phase"), "report");
  // Once more at the end: the line now names the fight's end.
  EXPECT_EQ(lines().front(),
            engine::format(engine::tr("FORT_BATTLE_STATUS"),
                           {engine::tr("COAST_PHASE_REPORT"), engine::get_int(board(), "gate"),
                            engine::get_int(board(), "gate_max")}));
  EXPECT_NE(watch->parade, nullptr) << "the end's refresh starts the march";
}

// One step's cues for a board of one raider at a gate; `change` writes what the step did.
struct BeatCase {
  const char* name;
  std::int64_t gate_before, gate_after, gate_max;
  // Picks the phase "report" over "combat"; with the gate still standing it also gives the board
  // the result "held".
  bool ended;
  // In the order played; the comparison is exact, so an extra sound fails the case as well.
  std::vector<std::string> cues;
};

TEST_F(WatchFlow, EachStepSoundsWhatItDid) {
  mount_watch_scene();
  open_battle();
  // The quarter gong marks a crossing, not a state: 26 to 25 of 100 arrives at a quarter and
  // rings, while 25 to 20 began there and stays silent. A drop to 0 crosses it too, but the break
  // is heard in its place.
  const BeatCase cases[] = {
      {"a blow on the gate", 60, 50, 100, false, {"wood_hit"}},
      {"26 to 25 of 100: the quarter gong", 26, 25, 100, false, {"wood_hit", "rally_gong"}},
      {"25 to 20: no second gong", 25, 20, 100, false, {"wood_hit"}},
      {"30 to 0: broken, no quarter gong", 30, 0, 100, false, {"wood_break"}},
      {"to 0 as the fight ends: the breach's low gong",
       10,
       0,
       100,
       true,
       {"wood_break", "rally_gong"}},
      {"the last raider falls, the gate held", 80, 80, 100, true, {"milestone"}},
  };
  for (const BeatCase& c : cases) {
    watch->sounds_played.clear();
    const int puffs = watch->field->puff_count;
    // No units and no missiles are on this board, so the cues can come only from the change in the
    // gate and from the phase.
    Value b{{"phase", c.ended ? "report" : "combat"},
            {"frame", 40},
            {"gate", c.gate_after},
            {"gate_max", c.gate_max},
            {"allies", Value::array()},
            {"foes", Value::array()}};
    if (c.ended && c.gate_after > 0) b["result"] = "held";
    watch->battle_beat(b, Value::array(), c.gate_before);
    EXPECT_EQ(cues(), c.cues) << c.name;
    // The case is found by the word "broken" in its name; renaming it would silently drop this
    // check.
    if (std::string(c.name).find("broken") != std::string::npos) {
      EXPECT_EQ(watch->field->puff_count, puffs + 1) << "one heavy puff at the door";
    }
  }
  // The breach's gong is low and soft, the quarter gong a little low.
  watch->sounds_played.clear();
  watch->battle_beat(Value{{"phase", "combat"}, {"gate", 25}, {"gate_max", 100}}, Value::array(),
                     26);
  ASSERT_EQ(watch->sounds_played.size(), 2u);
  EXPECT_DOUBLE_EQ(watch->sounds_played[1].pitch, 0.92);
  watch->sounds_played.clear();
  watch->battle_beat(Value{{"phase", "report"}, {"gate", 0}, {"gate_max", 100}}, Value::array(), 5);
  ASSERT_EQ(watch->sounds_played.size(), 2u);
  EXPECT_DOUBLE_EQ(watch->sounds_played[1].pitch, 0.78);
  EXPECT_DOUBLE_EQ(watch->sounds_played[1].gain, -3.0);
  EXPECT_FALSE(watch->sounds_played.empty());
  // A long fight's stream of sounds keeps only the latest, in order.
  for (int i = 0; i < 1000; ++i) watch->emit_sound({"hit_" + std::to_string(i)});
  EXPECT_LE(watch->sounds_played.size(), CoastalWatch::SOUNDS_KEPT);
  EXPECT_GE(watch->sounds_played.size(), CoastalWatch::SOUNDS_KEPT / 2);
  EXPECT_EQ(watch->sounds_played.back().id, "hit_999");
  // With N sounds kept the oldest must be number 1000 - N, so 300 kept would start at hit_700.
  // This also proves that the two gate sounds from before the loop were pushed out.
  EXPECT_EQ(watch->sounds_played.front().id,
            "hit_" + std::to_string(1000 - watch->sounds_played.size()));
}

TEST_F(WatchFlow, UnitsAndMissilesSoundOnTheirFrames) {
  mount_watch_scene();
  open_battle();
  const auto& devices = Defense::DEVICES();
  ASSERT_GE(devices.size(), 3u);
  // The slot index matches the device's place in the list here: slot 0 sounds as a bow, 1 as a
  // crossbow and 2 as a cannon.
  const Value slots = Value::array({devices[0], devices[1], devices[2]});
  Value b{{"phase", "combat"}, {"frame", 41}, {"gate", 50}, {"gate_max", 100}};
  // Swings and hits sound only when their stamp equals the board's frame, 41. Ally 2 carries both
  // stamps but has no hp left, and only its hit is heard.
  b["allies"] = Value::array({Value{{"id", 1}, {"cell", 3}, {"role", 2}, {"hp", 30}, {"swing", 41}},
                              Value{{"id", 2},
                                    {"cell", 4},
                                    {"role", 0},
                                    {"hp", 0},
                                    {"swing", 41},
                                    {"hit_frame", 41},
                                    {"body", "armor"}}});
  b["foes"] =
      Value::array({Value{{"id", 0}, {"cell", 40}, {"role", 0}, {"hp", 9}, {"hit_frame", 41}}});
  auto shot = [](int slot, int age) {
    return Value{{"active", true}, {"device_slot", slot}, {"x", 1.0},
                 {"z", -4.25},     {"tx", 4.0},           {"tz", 4.0},
                 {"age", age},     {"duration", 9},       {"target", 0}};
  };
  // A shot is heard at age 1 only, so the last one, at age 2, is silent. Slot -1 has no device
  // behind it and sounds like a bow.
  b["missiles"] = Value::array({shot(2, 1), shot(1, 1), shot(0, 1), shot(-1, 1), shot(1, 2)});
  // The gate was 50 before and is 50 now, which keeps wood sounds out of the list.
  watch->battle_beat(b, slots, 50);
  EXPECT_EQ(cues(), (std::vector<std::string>{"cannon_fire", "crossbow", "bow_release",
                                              "bow_release", "bow_draw", "armor_hit", "body_hit"}));
  // Arrivals: only the cannonball and a shot at the gate make a sound of their own.
  watch->sounds_played.clear();
  watch->missile_arrived(shot(2, 9), slots);
  watch->missile_arrived(shot(1, 9), slots);
  Value at_gate = shot(0, 9);
  at_gate["target"] = -1;
  watch->missile_arrived(at_gate, slots);
  EXPECT_EQ(cues(), (std::vector<std::string>{"cannon_hit", "wood_hit"}));
  EXPECT_DOUBLE_EQ(watch->sounds_played[1].pitch, 1.12);
  // A slot of -1, or one past the three filled, gives no tier and must not be used as an index.
  EXPECT_EQ(CoastalWatch::device_tier(shot(-1, 1), slots), -1);
  EXPECT_EQ(CoastalWatch::device_tier(shot(7, 1), slots), -1);
}

TEST_F(WatchFlow, TheBeaconPreludePlaysOnceAndTheLandingClockWaitsForIt) {
  mount_watch_scene();
  add_people(2);
  open_battle();
  ASSERT_DOUBLE_EQ(watch->beacon_time, 0.0);
  EXPECT_TRUE(watch->beacon_picture);
  // Five frames reach 0.25 s, just short of the gong; the next brings the clock to 0.31 s.
  for (int i = 0; i < 5; ++i) step(0.05);
  EXPECT_EQ(count("rally_gong"), 0);
  step(0.06);  // past 0.3 s
  EXPECT_EQ(count("rally_gong"), 1);
  EXPECT_TRUE(watch->sounds_played.back().on_beacon);
  EXPECT_DOUBLE_EQ(watch->intro_time, 0.0) << "the landing's clock stands";
  while (watch->beacon_time >= 0.0 && watch->beacon_time < 3.0) step(0.05);
  EXPECT_GT(watch->curtain_alpha, 0.0) << "closing from 2.8 s";
  while (watch->beacon_time >= 0.0) step(0.05);
  EXPECT_TRUE(engine::get_bool(board(), "beacon_seen"));
  EXPECT_FALSE(watch->beacon_picture);
  EXPECT_EQ(count("rally_gong"), 1);
  step(0.05);
  EXPECT_GT(watch->intro_time, 0.0) << "the landing starts on the next frame";
}

TEST_F(WatchFlow, ABeaconClosedEarlyPlaysAgainAndAMusterHasNone) {
  mount_watch_scene();
  add_people(2);
  open_battle();
  for (int i = 0; i < 20; ++i) step(0.05);
  watch->close();
  // The scene lets go of a closed watch during this frame. Until reopen() sets the pointer again,
  // only the board may be read.
  step();
  EXPECT_FALSE(engine::get_bool(board(), "beacon_seen"));
  reopen();
  EXPECT_DOUBLE_EQ(watch->beacon_time, 0.0) << "the prelude again";
  EXPECT_DOUBLE_EQ(watch->intro_time, 0.0) << "and the landing from its start";
  // From the waiting view, the muster goes straight to the landing.
  watch->close();
  step();
  // An empty match puts the watch in its waiting view, where no prelude runs and prepare() can
  // draw up a new board.
  board() = Value::object();
  reopen();
  ASSERT_LT(watch->beacon_time, 0.0);
  watch->prepare();
  EXPECT_LT(watch->beacon_time, 0.0);
  EXPECT_DOUBLE_EQ(watch->intro_time, 0.0);
}

TEST_F(WatchFlow, AnUnskippedLandingLastsByItsRaidersAndASkipEndsItAtAnyMoment) {
  mount_watch_scene();
  open_battle();
  Value three = board();
  for (const int raiders : {3, 12}) {
    Value b = three;
    b["foes"] = Value::array();
    // Raiders fill rows of eight from cell 64, then the row before it: number 7 stands on 71,
    // number 8 on 56 and number 11 on 59.
    for (int i = 0; i < raiders; ++i)
      b["foes"].push_back(
          Value{{"id", i}, {"cell", 64 - 8 * (i / 8) + i % 8}, {"role", 0}, {"hp", 20}});
    // With the beacon already seen the landing's clock runs from the first frame, so the time
    // measured is the landing alone.
    b["beacon_seen"] = true;
    b["introduced"] = false;
    if (watch) watch->close();
    step();
    // Set only after the old watch has closed and its frame has run, so that it cannot act on the
    // new board.
    board() = b;
    reopen();
    double t = 0.0;
    while (watch->intro_time >= 0.0 && t < 30.0) watch->frame(0.01), t += 0.01;
    // Nine more raiders lengthen the landing by 4.77 s. The tolerance is one 0.01 s frame plus
    // rounding.
    EXPECT_NEAR(t, raiders == 3 ? 12.30 : 17.07, 0.011) << raiders << " raiders";
    EXPECT_TRUE(engine::get_bool(board(), "introduced"));
  }
  // Skipped at 1 s: moored, introduced, the deployment view under a lifting curtain.
  watch->close();
  step();
  // The beacon stays marked as seen from the loop above, so clearing this one flag is enough to
  // replay the landing without the prelude.
  board()["introduced"] = false;
  reopen();
  for (int i = 0; i < 20; ++i) step(0.05);
  watch->end_intro();
  EXPECT_TRUE(engine::get_bool(board(), "introduced"));
  EXPECT_LT(watch->intro_time, 0.0);
  EXPECT_TRUE(watch->revealing);
  EXPECT_TRUE(watch->curtain_shown());
  EXPECT_TRUE(watch->deploy_dock->visible());
  // 1.5 s of frames, well over the 0.95 s that hold and lift take together.
  for (int i = 0; i < 30; ++i) step(0.05);  // 0.15 s hold and 0.8 s lift
  EXPECT_FALSE(watch->revealing);
  EXPECT_FALSE(watch->curtain_shown());
  watch->end_intro();  // no landing runs: nothing
  EXPECT_FALSE(watch->revealing);
}

}  // namespace
}  // namespace vellmar
