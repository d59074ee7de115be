// Timers from the tree and Timer nodes under pause and time scale.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tests/probe.hpp"
#include "engine/scene/timer.hpp"

namespace engine::test {
namespace {

constexpr double kFrame = 0.125;  // exact in binary, so frame counts are exact

TEST(SceneTimers, TreeTimersFollowPauseAndTimeScale) {
  struct Case {
    double seconds;
    double time_scale;
    bool paused, process_always, ignore_time_scale;
    int fires_on_frame;  // 0: never within 40 frames
  };
  const Case cases[] = {
      {1.0, 1.0, false, false, false, 8},
      {1.0, 2.0, false, false, false, 4},  // 0.5 s of real time
      {1.0, 2.0, false, false, true, 8},   // real time whatever the scale
      {1.0, 0.5, false, false, false, 16},
      {1.0, 0.0, false, false, false, 0},  // time stands still
      {1.0, 0.0, false, false, true, 8},
      {1.0, 1.0, true, false, false, 0},  // a pausable timer waits out the pause
      {1.0, 1.0, true, true, false, 8},
      {1.0, 2.0, true, true, false, 4},
      {0.375, 0.0, true, true, true, 3},   // polling while paused and slowed to a stop
      {0.0, 1.0, false, false, false, 1},  // fires on the next frame
  };
  for (const auto& c : cases) {
    const int idx = static_cast<int>(&c - cases);
    SceneTree tree;
    tree.set_time_scale(c.time_scale);
    tree.set_paused(c.paused);
    auto timer = tree.create_timer(c.seconds, c.process_always, c.ignore_time_scale);
    int fired_on = 0, fires = 0;
    timer->timeout.connect([&] {
      ++fires;
      fired_on = static_cast<int>(tree.frame());
    });
    for (int f = 0; f < 40; ++f) tree.process_frame(kFrame);
    EXPECT_EQ(fired_on, c.fires_on_frame) << idx;
    EXPECT_EQ(fires, c.fires_on_frame ? 1 : 0) << idx;
    EXPECT_EQ(timer->fired(), c.fires_on_frame != 0) << idx;
  }
}

TEST(SceneTimers, TreeKeepsTimerAliveAndTimersMadeInTimeoutWaitAFrame) {
  SceneTree tree;
  int fires = 0;
  std::shared_ptr<SceneTreeTimer> second;
  {
    auto first = tree.create_timer(kFrame);
    first->timeout.connect([&] {
      ++fires;
      second = tree.create_timer(0.0);
      second->timeout.connect([&] { ++fires; });
    });
  }  // the caller's handle is gone; the tree still owns the timer
  tree.process_frame(kFrame);
  EXPECT_EQ(fires, 1);
  tree.process_frame(kFrame);
  EXPECT_EQ(fires, 2);
}

TEST(SceneTimers, TimerNodeRepeatsAndStops) {
  struct Case {
    bool one_shot, autostart;
    ProcessMode mode;
    bool paused;
    double time_scale;
    bool ignore_time_scale;
    int fires;  // over 10 frames of 0.125 s with a 0.25 s wait
  };
  using M = ProcessMode;
  const Case cases[] = {
      {false, true, M::INHERIT, false, 1.0, false, 5},
      {true, true, M::INHERIT, false, 1.0, false, 1},
      {false, false, M::INHERIT, false, 1.0, false, 0},  // never started
      {false, true, M::INHERIT, true, 1.0, false, 0},
      {false, true, M::ALWAYS, true, 1.0, false, 5},
      {false, true, M::INHERIT, false, 2.0, false, 10},
      {false, true, M::INHERIT, false, 0.0, true, 5},
  };
  for (const auto& c : cases) {
    const int idx = static_cast<int>(&c - cases);
    SceneTree tree;
    auto t = std::make_unique<Timer>();
    t->set_wait_time(0.25);
    t->set_one_shot(c.one_shot);
    t->set_autostart(c.autostart);
    t->set_process_mode(c.mode);
    t->set_ignore_time_scale(c.ignore_time_scale);
    Timer* timer = tree.root()->add_child(std::move(t));
    tree.set_paused(c.paused);
    tree.set_time_scale(c.time_scale);
    int fires = 0;
    timer->timeout.connect([&] { ++fires; });
    for (int f = 0; f < 10; ++f) tree.process_frame(kFrame);
    EXPECT_EQ(fires, c.fires) << idx;
    EXPECT_EQ(timer->is_stopped(), !c.autostart || c.one_shot) << idx;
  }
}

TEST(SceneTimers, TimerNodeStartPauseAndStall) {
  SceneTree tree;
  Timer* timer = tree.root()->add_child(std::make_unique<Timer>());
  int fires = 0;
  timer->timeout.connect([&] { ++fires; });
  timer->start(0.5);
  EXPECT_EQ(timer->wait_time(), 0.5);
  tree.process_frame(0.25);
  timer->set_paused(true);
  tree.process_frame(10.0);
  EXPECT_EQ(timer->time_left(), 0.25);
  timer->set_paused(false);
  // A long stall fires once and restarts the period instead of firing every frame after.
  tree.process_frame(10.0);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(timer->time_left(), 0.5);
  tree.process_frame(0.25);
  EXPECT_EQ(fires, 1);
  timer->stop();
  tree.process_frame(1.0);
  EXPECT_EQ(fires, 1);
  timer->set_wait_time(0.0);  // a zero period cannot make the timer spin
  EXPECT_GT(timer->wait_time(), 0.0);
}

}  // namespace
}  // namespace engine::test
