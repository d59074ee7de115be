// A floor of the real trip rules and the real scene played by scripted input at 60 and at 30
// steps a second: the sword's combo and its buffer, rolls and what waits for them, the bow's
// press that taps or draws, held tools, the tap's slop and the zoom; then the frame loop's clock,
// its holds and the ways the trip ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {
namespace {

struct RatedPlay : PlayTest, ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Rates, RatedPlay, ::testing::Values(60, 30),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

TEST_P(RatedPlay, FourQuickCutsGoOneTwoThreeOneAndAnEarlyPressIsLost) {
  play(GetParam());
  hold("sword");
  std::vector<int> steps;
  std::vector<std::string> clips;
  for (int i = 0; i < 4; ++i) {
    tap_key(engine::KEY_C);
    steps.push_back(screen->chain);
    run(2.0 / hz);
    // The hero's own figure plays each cut.
    ASSERT_NE(screen->hero_figure->animator(), nullptr);
    clips.push_back(screen->hero_figure->animator()->player().current());
    ASSERT_TRUE(run_until([&] { return screen->attack <= 0.0; }));
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(clips, (std::vector<std::string>{"combat/Slash1", "combat/Slash2", "combat/Slash3",
                                             "combat/Slash1"}));
  // Pressed with more than 0.2 s of the cut left, the use runs out before the hand is free.
  run(1.0);
  tap_key(engine::KEY_C);
  ASSERT_EQ(screen->chain, 1);
  tap_key(engine::KEY_C);  // at once: 0.365 s of the cut remain
  EXPECT_GT(screen->buffer, 0.0);
  ASSERT_TRUE(run_until([&] { return screen->attack <= 0.0; }));
  run(2.0 / hz);
  EXPECT_EQ(screen->chain, 1) << "the early press was lost";
  // Pressed in the last 0.2 s, it fires at the step the hand comes free.
  run(1.0);
  tap_key(engine::KEY_C);
  ASSERT_TRUE(run_until([&] { return screen->attack < 0.15; }));
  tap_key(engine::KEY_C);
  ASSERT_TRUE(run_until([&] { return screen->chain == 2; }, 0.3));
  EXPECT_GT(screen->attack, 0.3) << "the buffered cut began as the last one ended";
}

TEST_P(RatedPlay, AUseDuringARollWaitsForItsEnd) {
  play(GetParam());
  hold("sword");
  // A cut, then a roll, then a press in the roll: a dash strike that starts the combo anew.
  tap_key(engine::KEY_C);
  ASSERT_TRUE(run_until([&] { return screen->attack <= 0.0; }));
  tap_key(engine::KEY_SPACE);
  ASSERT_GT(screen->roll, 0.0);
  tap_key(engine::KEY_C);
  EXPECT_TRUE(screen->dash_strike_queued);
  EXPECT_EQ(screen->cut_age, -1.0) << "no cut inside the roll";
  ASSERT_TRUE(run_until([&] { return screen->cut_age >= 0.0; }, 0.5));
  EXPECT_LE(screen->roll, 0.0);
  EXPECT_EQ(screen->chain, 1);
  EXPECT_EQ(screen->cut_clip, "combat/DashStrike");
  // The bow fires after a roll only while the use is still held.
  struct Case {
    bool held;
    bool draws;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    run(1.0);
    hold("bow");
    tap_key(engine::KEY_SPACE);
    key(engine::KEY_C, true);
    if (!c.held) key(engine::KEY_C, false);
    run(0.35);
    EXPECT_EQ(screen->draw_time >= 0.0, c.draws) << "held " << c.held;
    key(engine::KEY_C, false);
  }
}

TEST_P(RatedPlay, ADodgeInTheRollIsLostOneNearTheCooldownsEndWaitsForIt) {
  play(GetParam());
  tap_key(engine::KEY_SPACE);
  ASSERT_NEAR(screen->cooldown, RangeExpedition::DODGE_COOLDOWN, 1e-9);
  run(0.1);
  tap_key(engine::KEY_SPACE);  // mid-roll: its 0.16 s end before the 0.44 s cooldown
  bool again = false;
  for (int i = 0; i < hz / 2; ++i) {
    const double before = screen->roll;
    run(1.0 / hz);
    again = again || screen->roll > before;
  }
  EXPECT_FALSE(again) << "the dodge pressed in the roll was lost";
  // A press 0.1 s before the cooldown ends starts the roll the step it ends.
  tap_key(engine::KEY_SPACE);
  ASSERT_GT(screen->roll, 0.0);
  ASSERT_TRUE(run_until([&] { return screen->cooldown <= 0.1; }));
  tap_key(engine::KEY_SPACE);
  EXPECT_GT(screen->dodge_buffer, 0.0);
  ASSERT_TRUE(run_until([&] { return screen->cooldown <= 0.0 || screen->roll > 0.15; }, 0.2));
  EXPECT_GT(screen->roll, 0.0) << "the buffered dodge began when the cooldown ran out";
}

TEST_P(RatedPlay, TheBowsPressTapsBeforeAFifthOfASecondAndDrawsAfter) {
  play(GetParam());
  hold("bow");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player_add_item(sim(), "reed_arrow"));
  const MapPoint goal{screen->pos.x + 1.5, screen->pos.y - 1.5};
  const engine::ui::vec2 at = pixel_of(goal);
  // Released after 0.15 s: a tap that walks.
  mouse(true, at);
  run(0.15);
  EXPECT_LT(screen->draw_time, 0.0);
  mouse(false, at);
  EXPECT_TRUE(screen->click_walk.active()) << "the tap walks to the point";
  screen->click_walk.clear();
  run(0.5);
  // Held 0.2 s: a draw and no walk; the release looses the arrow.
  const std::size_t heard = screen->cues.size();
  mouse(true, at);
  run(0.25);
  EXPECT_GE(screen->draw_time, 0.0);
  EXPECT_FALSE(screen->click_walk.active());
  mouse(false, at);
  EXPECT_LT(screen->draw_time, 0.0);
  EXPECT_FALSE(screen->click_walk.active()) << "the release of a draw is no tap";
  bool released = false;
  for (std::size_t i = heard; i < screen->cues.size(); ++i)
    released = released || screen->cues[i].cue == "bow_release";
  EXPECT_TRUE(released);
  // A draw held while the window loses the focus ends without a shot.
  run(0.5);
  const std::size_t before = screen->cues.size();
  mouse(true, at);
  run(0.25);
  ASSERT_GE(screen->draw_time, 0.0);
  engine::Input::current().set_window_focused(false);
  run(0.1);
  engine::Input::current().set_window_focused(true);
  EXPECT_LT(screen->draw_time, 0.0);
  for (std::size_t i = before; i < screen->cues.size(); ++i)
    EXPECT_NE(screen->cues[i].cue, "bow_release") << "no arrow leaves on a lost focus";
}

TEST_P(RatedPlay, AHoeRepeatsAtOnceAPickOnlyAfterAFifthOfASecond) {
  play(GetParam());
  struct Case {
    const char* item;
    double first_swing;  // seconds held before the first swing
  };
  for (const Case c : {Case{"hoe", 0.0}, Case{"iron_pick", RangeExpedition::FIELD_HOLD_DELAY}}) {
    run(1.0);
    hold(c.item);
    const engine::ui::vec2 at = pixel_of({screen->pos.x + 0.6, screen->pos.y - 0.6});
    ASSERT_LE(screen->pick_swing_time, 0.0) << c.item;
    mouse(true, at);
    double swung = -1.0;
    for (double t = 0.0; t < 0.5 && swung < 0.0; t += 1.0 / hz) {
      run(1.0 / hz);
      if (screen->pick_swing_time > 0.0) swung = t;
    }
    mouse(false, at);
    ASSERT_GE(swung, 0.0) << c.item;
    EXPECT_NEAR(swung, c.first_swing, 1.5 / hz) << c.item;
  }
}

TEST_P(RatedPlay, ADragOfNinePixelsIsNoTapAndAZoomDropsThePress) {
  play(GetParam());
  hold("");
  const engine::ui::vec2 at = pixel_of({screen->pos.x + 1.5, screen->pos.y - 1.5});
  struct Case {
    float drift;
    bool zoom;
    bool walks;
  };
  for (const Case c : {Case{8.9f, false, true}, Case{9.0f, false, false}, Case{0.0f, true, false}}) {
    screen->click_walk.clear();
    mouse(true, at);
    run(0.05);
    if (c.zoom) screen->set_camera_scale(screen->camera_scale() * 1.1);
    mouse(false, {at.x + c.drift, at.y});
    EXPECT_EQ(screen->click_walk.active(), c.walks) << c.drift << " zoom " << c.zoom;
  }
  // The zoom lasts into the next floor.
  const double zoom = screen->camera_scale();
  choose(1, "");
  screen->enter_range(2);
  ASSERT_EQ(screen->depth, 2);
  EXPECT_NEAR(screen->camera.ortho_height, RangeExpedition::COMBAT_CAMERA_SPAN * zoom, 1e-4);
}

TEST_P(RatedPlay, ATapWalksToThePointUnderItAtAnyWindowSize) {
  play(GetParam());
  hold("");
  // The interface's canvas is the window only at its design size: on a phone held sideways and
  // on a large screen a tap's window pixel lies elsewhere in the canvas the field is laid in.
  gui.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
  for (const engine::ui::vec2 window : {engine::ui::vec2{1280, 720}, engine::ui::vec2{844, 390},
                                        engine::ui::vec2{1920, 1080}}) {
    gui.set_window_size(window);
    gui.layout();
    run(0.1);
    screen->click_walk.clear();
    const MapPoint goal{screen->pos.x + 1.5, screen->pos.y - 1.5};
    const engine::ui::vec2 at = pixel_of(goal) * gui.scale() + gui.canvas_offset();
    mouse(true, at);
    run(0.05);
    // A drift just inside the slop, which is the hand's drift on the screen in any window.
    mouse(false, {at.x + 8.9f, at.y});
    ASSERT_TRUE(screen->click_walk.active()) << window.x << "x" << window.y;
    const MapPoint end = screen->click_walk.points.back();
    EXPECT_LT(std::hypot(end.x - goal.x, end.y - goal.y), 0.35)
        << window.x << "x" << window.y << ": walks to " << end.x << "," << end.y << " for "
        << goal.x << "," << goal.y;
  }
}

// --- The frame loop ------------------------------------------------------------------------------

TEST_F(PlayTest, TheVillageRunsFourBatchesASecondAndHoldsUnderADialogue) {
  play();
  run(2.0);
  // Each batch waits for a whole quarter second of steps.
  EXPECT_LE(screen->clock_batches, 8);
  EXPECT_GE(screen->clock_batches, 7);
  // A dialogue: the clock's bank, the village and the roll all stand still.
  run(0.1);
  const double banked = screen->clock_time, village_clock = sim().clock;
  tap_key(engine::KEY_SPACE);
  const double roll = screen->roll;
  screen->dialogue->show();
  run(1.0);
  EXPECT_EQ(screen->clock_time, banked);
  EXPECT_EQ(sim().clock, village_clock);
  EXPECT_EQ(screen->roll, roll);
  screen->dialogue->hide();
  run(1.0 / hz);
  EXPECT_NEAR(screen->clock_time, banked + 1.0 / hz, 1e-9) << "the bank carries over";
}

TEST_F(PlayTest, AHitStopHoldsTheFloorButTheClockBatchesOn) {
  play();
  tap_key(engine::KEY_SPACE);
  const double roll = screen->roll, cooldown = screen->cooldown;
  const int batches = screen->clock_batches;
  screen->freeze = 0.7;
  run(0.55);
  EXPECT_EQ(screen->roll, roll);
  EXPECT_EQ(screen->cooldown, cooldown);
  EXPECT_EQ(screen->clock_batches, batches + 2);
}

TEST_F(PlayTest, AnAlarmOrExhaustionEndsTheTrip) {
  play();
  run(0.1);
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  ASSERT_TRUE(can_answer_alarm(sim()));
  EXPECT_TRUE(run_until([&] { return screen->ended; }, 0.26)) << "left at the next batch";
}

TEST_F(PlayTest, StaminaOfExactlyZeroEndsTheTripAtTheNextStep) {
  play();
  sim().player["stamina"] = 0.0;
  run(1.0 / hz);
  EXPECT_TRUE(engine::get_bool(sim().player, "passed_out"));
  EXPECT_TRUE(engine::get_bool(sim().player, "exhausted"));
}

}  // namespace
}  // namespace vellmar::testing
