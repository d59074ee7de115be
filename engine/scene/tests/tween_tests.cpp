// Easing curves and tweens: sequencing, start values, pause and time scale, death with the node.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/scene/easing.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tests/probe.hpp"
#include "engine/scene/tween.hpp"

namespace engine::test {
namespace {

constexpr double kFrame = 0.25;

TEST(SceneEasing, CurvesAtQuarterPoints) {
  struct Case {
    TransitionType trans;
    EaseType type;
    double at25, at50, at75;
  };
  const Case cases[] = {
      {TRANS_LINEAR, EASE_IN, 0.25, 0.5, 0.75},
      {TRANS_LINEAR, EASE_OUT_IN, 0.25, 0.5, 0.75},
      {TRANS_SINE, EASE_IN, 0.0761204675, 0.2928932188, 0.6173165676},
      {TRANS_SINE, EASE_OUT, 0.3826834324, 0.7071067812, 0.9238795325},
      {TRANS_SINE, EASE_IN_OUT, 0.1464466094, 0.5, 0.8535533906},
      {TRANS_SINE, EASE_OUT_IN, 0.3535533906, 0.5, 0.6464466094},
      {TRANS_QUAD, EASE_IN, 0.0625, 0.25, 0.5625},
      {TRANS_QUAD, EASE_OUT, 0.4375, 0.75, 0.9375},
      {TRANS_QUAD, EASE_IN_OUT, 0.125, 0.5, 0.875},
      {TRANS_QUAD, EASE_OUT_IN, 0.375, 0.5, 0.625},
      {TRANS_CUBIC, EASE_IN, 0.015625, 0.125, 0.421875},
      {TRANS_CUBIC, EASE_OUT, 0.578125, 0.875, 0.984375},
      {TRANS_CUBIC, EASE_IN_OUT, 0.0625, 0.5, 0.9375},
      {TRANS_CUBIC, EASE_OUT_IN, 0.4375, 0.5, 0.5625},
  };
  for (const auto& c : cases) {
    const int idx = static_cast<int>(&c - cases);
    EXPECT_NEAR(ease(c.trans, c.type, 0.25), c.at25, 1e-9) << idx;
    EXPECT_NEAR(ease(c.trans, c.type, 0.5), c.at50, 1e-9) << idx;
    EXPECT_NEAR(ease(c.trans, c.type, 0.75), c.at75, 1e-9) << idx;
    // Ends are exact, and progress outside 0..1 (or not a number) is clamped.
    EXPECT_EQ(ease(c.trans, c.type, 0.0), 0.0) << idx;
    EXPECT_EQ(ease(c.trans, c.type, 1.0), 1.0) << idx;
    EXPECT_EQ(ease(c.trans, c.type, -2.0), 0.0) << idx;
    EXPECT_EQ(ease(c.trans, c.type, 7.0), 1.0) << idx;
    EXPECT_EQ(ease(c.trans, c.type, std::nan("")), 0.0) << idx;
  }
  // The button motion tables, sampled at i / 32.
  EXPECT_NEAR(ease(TRANS_CUBIC, EASE_OUT, 1.0 / 32), 0.0908508, 5e-8);
  EXPECT_NEAR(ease(TRANS_CUBIC, EASE_OUT, 31.0 / 32), 0.9999695, 5e-8);
  EXPECT_NEAR(ease(TRANS_QUAD, EASE_IN_OUT, 1.0 / 32), 0.0019531, 5e-8);
  EXPECT_NEAR(ease(TRANS_QUAD, EASE_IN_OUT, 31.0 / 32), 0.9980469, 5e-8);
  EXPECT_NEAR(ease(TRANS_QUAD, EASE_OUT, 1.0 / 32), 0.0615234, 5e-8);
}

TEST(SceneTween, SequenceParallelDelayAndCallback) {
  SceneTree tree;
  double x = -1, y = -1, z = -1;
  std::vector<std::string> log;
  auto tw = tree.create_tween();
  tw->tween_method([&](double v) { x = v; }, 0.0, 10.0, 1.0);
  tw->tween_method([&](double v) { y = v; }, 0.0, 4.0, 0.5);
  tw->parallel().tween_method([&](double v) { z = v; }, 0.0, 1.0, 0.5).set_delay(0.25);
  tw->tween_callback([&] { log.push_back("cb"); });
  int finished = 0;
  tw->finished.connect([&] { ++finished; });

  struct Expect {
    double x, y, z;
    int finished;
  };
  const Expect frames[] = {
      {2.5, -1, -1, 0},
      {5, -1, -1, 0},
      {7.5, -1, -1, 0},
      {10, 0, -1, 0},  // the second group starts at its beginning
      {10, 2, 0, 0},   // z has waited out its delay
      {10, 4, 0.5, 0},
      {10, 4, 1, 1},  // the callback runs and the tween finishes in the same
                      // frame
      {10, 4, 1, 1},
  };
  for (const auto& e : frames) {
    const int idx = static_cast<int>(&e - frames);
    tree.process_frame(kFrame);
    EXPECT_DOUBLE_EQ(x, e.x) << idx;
    EXPECT_DOUBLE_EQ(y, e.y) << idx;
    EXPECT_DOUBLE_EQ(z, e.z) << idx;
    EXPECT_EQ(finished, e.finished) << idx;
  }
  EXPECT_EQ(log, (std::vector<std::string>{"cb"}));
  EXPECT_FALSE(tw->is_valid());
}

TEST(SceneTween, TimeCarriesOverAndEndValuesAreExact) {
  SceneTree tree;
  double a = 0, b = 0;
  auto tw = tree.create_tween();
  // Durations and a delay that do not add up exactly in binary.
  tw->tween_method([&](double v) { a = v; }, 0.1, 0.3, 0.3);
  tw->tween_method([&](double v) { b = v; }, 0.7, 0.1, 0.2).set_delay(0.1);
  tree.process_frame(0.5);  // 0.3 for the first step, 0.2 carried into the second
  EXPECT_EQ(a, 0.3);
  EXPECT_NEAR(b, 0.4, 1e-12);  // halfway through the second step
  tree.process_frame(0.1);
  EXPECT_EQ(b, 0.1);  // lands on the target, not next to it
  EXPECT_FALSE(tw->is_valid());

  // Parallel from the start, with `chain` opening a new group.
  std::vector<double> seen;
  auto tp = tree.create_tween();
  tp->set_parallel();
  tp->tween_interval(0.5);
  tp->tween_callback([&] { seen.push_back(tree.elapsed_real()); });
  tp->chain().tween_callback([&] { seen.push_back(-1.0); });
  tree.process_frame(kFrame);
  EXPECT_EQ(seen.size(), 1u);  // ran beside the interval
  tree.process_frame(kFrame);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(SceneTween, PropertyStartsFromTheValueWhenItsStepBegins) {
  SceneTree tree;
  double v = 5.0;
  auto tw = tree.create_tween();
  tw->tween_interval(0.5);
  tw->tween_property([&] { return v; }, [&](double n) { v = n; }, 10.0, 0.5);
  tree.process_frame(kFrame);
  v = 8.0;  // moved by someone else before the step begins
  tree.process_frame(kFrame);
  tree.process_frame(kFrame);
  EXPECT_DOUBLE_EQ(v, 9.0);
  // A step appended while running is played after the others (callers chain onto motions).
  glm::vec2 pos{0.0f};
  tw->tween_property([&] { return pos; }, [&](glm::vec2 p) { pos = p; }, glm::vec2{4.0f, -2.0f},
                     0.25);
  tree.process_frame(kFrame);
  EXPECT_EQ(pos, glm::vec2(0.0f));
  tree.process_frame(kFrame);
  EXPECT_EQ(pos, glm::vec2(4.0f, -2.0f));
  // Colours through vec4.
  glm::vec4 colour{1.0f};
  auto tc = tree.create_tween();
  tc->tween_method([&](glm::vec4 c) { colour = c; }, glm::vec4(1.0f), glm::vec4(0.0f), 0.5);
  tree.process_frame(kFrame);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
}

TEST(SceneTween, PauseModesAndTimeScale) {
  using PM = Tween::PauseMode;
  using M = ProcessMode;
  struct Case {
    PM pause_mode;
    bool bound;
    M node_mode;
    bool paused;
    double time_scale;
    bool ignore_time_scale;
    double progress;  // after one 0.25 s frame of a 1 s linear tween
  };
  const Case cases[] = {
      {PM::BOUND, false, M::INHERIT, false, 1.0, false, 0.25},
      {PM::BOUND, false, M::INHERIT, true, 1.0, false, 0.0},
      {PM::PROCESS, false, M::INHERIT, true, 1.0, false, 0.25},
      {PM::BOUND, true, M::ALWAYS, true, 1.0, false, 0.25},  // the node runs, so does its tween
      {PM::BOUND, true, M::PAUSABLE, true, 1.0, false, 0.0},
      {PM::BOUND, true, M::WHEN_PAUSED, false, 1.0, false, 0.0},
      {PM::BOUND, true, M::DISABLED, false, 1.0, false, 0.0},
      {PM::STOP, true, M::ALWAYS, true, 1.0, false, 0.0},
      {PM::PROCESS, true, M::PAUSABLE, true, 1.0, false, 0.25},
      {PM::BOUND, false, M::INHERIT, false, 2.0, false, 0.5},
      {PM::BOUND, false, M::INHERIT, false, 2.0, true, 0.25},
      {PM::PROCESS, false, M::INHERIT, true, 0.0, true, 0.25},  // button motions under a pause
  };
  for (const auto& c : cases) {
    const int idx = static_cast<int>(&c - cases);
    SceneTree tree;
    Probe* host = tree.root()->add_child(probe("host"));
    host->set_process_mode(c.node_mode);
    auto tw = c.bound ? host->create_tween() : tree.create_tween();
    tw->set_pause_mode(c.pause_mode).set_ignore_time_scale(c.ignore_time_scale);
    double value = 0.0;
    tw->tween_method([&](double v) { value = v; }, 0.0, 1.0, 1.0);
    tree.set_paused(c.paused);
    tree.set_time_scale(c.time_scale);
    tree.process_frame(kFrame);
    EXPECT_DOUBLE_EQ(value, c.progress) << idx;
  }
}

TEST(SceneTween, DiesWithItsNode) {
  // Each way of losing the node kills the tween without `finished`, and the setter is never called
  // once the node has left (it would write into a dead node).
  enum class Loss { QUEUE_FREE, REMOVED, PARENT_FREED, KILLED };
  for (Loss loss : {Loss::QUEUE_FREE, Loss::REMOVED, Loss::PARENT_FREED, Loss::KILLED}) {
    const int idx = static_cast<int>(loss);
    SceneTree tree;
    Probe* parent = tree.root()->add_child(probe("parent"));
    Probe* host = parent->add_child(probe("host"));
    bool left = false;
    host->tree_exiting.connect([&] { left = true; });
    int calls = 0, late_calls = 0, finished = 0;
    auto tw = host->create_tween();
    tw->tween_method(
        [&](double) {
          ++calls;
          if (left) ++late_calls;
        },
        0.0, 1.0, 1.0);
    tw->finished.connect([&] { ++finished; });
    tree.process_frame(kFrame);
    ASSERT_EQ(calls, 1);
    std::unique_ptr<Node> held;
    switch (loss) {
      case Loss::QUEUE_FREE:
        host->queue_free();
        break;
      case Loss::REMOVED:
        held = parent->remove_child(host);
        break;
      case Loss::PARENT_FREED:
        parent->queue_free();
        break;
      case Loss::KILLED:
        tw->kill();
        break;
    }
    for (int f = 0; f < 6; ++f) tree.process_frame(kFrame);
    // A node queued for freeing lives to the end of its frame, and so does its tween.
    const bool queued = loss == Loss::QUEUE_FREE || loss == Loss::PARENT_FREED;
    EXPECT_EQ(calls, queued ? 2 : 1) << idx;
    EXPECT_EQ(late_calls, 0) << idx;
    EXPECT_EQ(finished, 0) << idx;
    EXPECT_FALSE(tw->is_valid()) << idx;
  }
  // Rebound to another node, it no longer dies with the first.
  {
    SceneTree tree;
    Probe* first = tree.root()->add_child(probe("first"));
    Probe* second = tree.root()->add_child(probe("second"));
    auto tw = first->create_tween();
    tw->bind_node(second);
    tw->tween_interval(1.0);
    auto held = tree.root()->remove_child(first);
    EXPECT_TRUE(tw->is_running());
    tree.root()->remove_child(second);
    EXPECT_FALSE(tw->is_valid());
  }
  // A tween asked of a node outside any tree is born dead rather than left dangling.
  set_log_quiet(true);
  Node loose("loose");
  auto tw = loose.create_tween();
  set_log_quiet(false);
  EXPECT_FALSE(tw->is_valid());
  tw->tween_interval(1.0);  // still safe to build on
  EXPECT_FALSE(tw->is_running());
}

TEST(SceneTween, KillFromItsOwnCallback) {
  SceneTree tree;
  int after = 0, finished = 0;
  auto tw = tree.create_tween();
  std::weak_ptr<Tween> weak = tw;
  tw->tween_callback([weak] { weak.lock()->kill(); });
  tw->tween_callback([&] { ++after; });
  tw->finished.connect([&] { ++finished; });
  tw.reset();  // the tree's reference is enough to run it
  tree.process_frame(kFrame);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(weak.expired());  // dropped by the tree
}

}  // namespace
}  // namespace engine::test
