// The frame loop: input order and handling, process modes under pause, fixed steps, deferred calls.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tests/probe.hpp"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;

TEST(SceneLoop, InputGoesFromTheTopLayerDown) {
  Journal journal;
  SceneTree tree;
  // root -> world (actor), hud (button): the hud is drawn last, so it hears first.
  Probe* world = tree.root()->add_child(probe("world", &journal));
  Probe* actor = world->add_child(probe("actor", &journal));
  Probe* hud = tree.root()->add_child(probe("hud", &journal));
  Probe* button = hud->add_child(probe("button", &journal));
  (void)actor;

  auto send = [&] {
    journal.clear();
    InputEvent e = InputEvent::key(88, true);
    bool handled = tree.input(e);
    return std::make_pair(handled, journal);
  };
  auto [handled, order] = send();
  EXPECT_FALSE(handled);
  EXPECT_EQ(only(order, "input"), (Names{"button", "hud", "actor", "world"}));
  EXPECT_EQ(only(order, "unhandled"), (Names{"button", "hud", "actor", "world"}));

  // Handled in `_input`: nobody below hears it, nor the unhandled stage.
  hud->on_input = [&](InputEvent&) { tree.set_input_as_handled(); };
  std::tie(handled, order) = send();
  EXPECT_TRUE(handled);
  EXPECT_EQ(only(order, "input"), (Names{"button", "hud"}));
  EXPECT_TRUE(only(order, "unhandled").empty());
  hud->on_input = nullptr;

  // The interface stage sits between the two passes.
  int gui_calls = 0;
  tree.set_gui_input_handler([&](InputEvent& e) {
    ++gui_calls;
    return e.keycode == 88;
  });
  std::tie(handled, order) = send();
  EXPECT_TRUE(handled);
  EXPECT_EQ(gui_calls, 1);
  EXPECT_EQ(only(order, "input").size(), 4u);
  EXPECT_TRUE(only(order, "unhandled").empty());
  tree.set_gui_input_handler(nullptr);

  // Handled in the unhandled pass; paused and input-off nodes are skipped.
  actor->on_unhandled = [&](InputEvent&) { tree.set_input_as_handled(); };
  button->set_process_input(false);
  button->set_process_mode(ProcessMode::ALWAYS);
  world->set_process_mode(ProcessMode::ALWAYS);
  tree.set_paused(true);
  std::tie(handled, order) = send();
  EXPECT_TRUE(handled);
  EXPECT_EQ(only(order, "input"), (Names{"actor", "world"}));
  EXPECT_EQ(only(order, "unhandled"), (Names{"actor"}));
  EXPECT_FALSE(tree.is_input_handled());  // the flag belongs to one event
}

TEST(SceneLoop, ProcessModesUnderPause) {
  struct Case {
    ProcessMode parent, child;
    bool runs_unpaused, runs_paused;
  };
  using M = ProcessMode;
  const Case cases[] = {
      {M::INHERIT, M::INHERIT, true, false},       {M::PAUSABLE, M::INHERIT, true, false},
      {M::ALWAYS, M::INHERIT, true, true},         {M::WHEN_PAUSED, M::INHERIT, false, true},
      {M::DISABLED, M::INHERIT, false, false},     {M::ALWAYS, M::PAUSABLE, true, false},
      {M::PAUSABLE, M::ALWAYS, true, true},        {M::DISABLED, M::WHEN_PAUSED, false, true},
      {M::WHEN_PAUSED, M::DISABLED, false, false},
  };
  for (const auto& c : cases) {
    SceneTree tree;
    Probe* parent = tree.root()->add_child(probe("parent"));
    Probe* child = parent->add_child(probe("child"));
    parent->set_process_mode(c.parent);
    child->set_process_mode(c.child);
    const int idx = static_cast<int>(&c - cases);
    tree.process_frame(0.11);
    EXPECT_EQ(child->process_calls, c.runs_unpaused ? 1 : 0) << idx;
    EXPECT_EQ(child->physics_calls, c.runs_unpaused ? 6 : 0) << idx;
    EXPECT_EQ(child->can_process(), c.runs_unpaused) << idx;
    tree.set_paused(true);
    tree.process_frame(0.1);
    EXPECT_EQ(child->process_calls, (c.runs_unpaused ? 1 : 0) + (c.runs_paused ? 1 : 0)) << idx;
    EXPECT_EQ(child->can_process(), c.runs_paused) << idx;
  }
}

TEST(SceneLoop, FixedStepsAccumulateAndCap) {
  SceneTree tree;
  Probe* p = tree.root()->add_child(probe("p"));
  struct Frame {
    double dt;
    double time_scale;
    int steps;  // fixed steps run in this frame at 60 Hz
  };
  const Frame frames[] = {
      {0.010, 1.0, 0},  // 10 ms banked
      {0.010, 1.0, 1},  // 20 ms: one step, 3.3 ms left
      {0.050, 1.0, 3},  // 53.3 ms
      {1.000, 1.0, 8},  // capped; the surplus is dropped
      {0.010, 1.0, 0},  //   so this frame does not inherit a backlog
      {0.050, 2.0, 3},  // the step count follows real time; each step is scaled
  };
  std::uint64_t before = 0;
  for (const auto& f : frames) {
    tree.set_time_scale(f.time_scale);
    const int calls = p->physics_calls;
    const double time = p->physics_time;
    tree.process_frame(f.dt);
    EXPECT_EQ(p->physics_calls - calls, f.steps) << f.dt;
    EXPECT_NEAR(p->physics_time - time, f.steps * f.time_scale / 60.0, 1e-12);
    EXPECT_EQ(tree.physics_frame() - before, static_cast<std::uint64_t>(f.steps));
    before = tree.physics_frame();
  }
  EXPECT_EQ(tree.frame(), 6u);
  EXPECT_EQ(p->process_calls, 6);
}

TEST(SceneLoop, FrameTimeScalingAndBadInput) {
  SceneTree tree;
  Probe* p = tree.root()->add_child(probe("p"));
  double seen = -1.0;
  p->on_process = [&](double dt) { seen = dt; };
  tree.set_time_scale(0.5);
  tree.process_frame(0.2);
  EXPECT_DOUBLE_EQ(seen, 0.1);
  EXPECT_DOUBLE_EQ(tree.real_delta(), 0.2);
  // Nonsense from the platform counts as no time; a nonsense scale is ignored or floored.
  for (double bad : {-1.0, std::nan(""), double{INFINITY}}) {
    tree.process_frame(bad);
    EXPECT_EQ(seen, 0.0) << bad;
  }
  tree.set_time_scale(std::nan(""));
  EXPECT_EQ(tree.time_scale(), 0.5);
  tree.set_time_scale(-3.0);
  EXPECT_EQ(tree.time_scale(), 0.0);
  EXPECT_DOUBLE_EQ(tree.elapsed_real(), 0.2);
  EXPECT_DOUBLE_EQ(tree.elapsed_scaled(), 0.1);
}

TEST(SceneLoop, DeferredCallsRunAfterProcessInOrder) {
  Journal journal;
  SceneTree tree;
  Probe* a = tree.root()->add_child(probe("a", &journal));
  Probe* b = tree.root()->add_child(probe("b", &journal));
  a->record_process = b->record_process = true;
  a->on_process = [&](double) {
    tree.call_deferred([&] {
      journal.push_back("d1");
      // Queued while flushing: runs in this same flush, after everything already queued.
      tree.call_deferred([&] { journal.push_back("d3"); });
    });
    tree.call_deferred([&] { journal.push_back("d2"); });
  };
  int started = 0;
  tree.frame_started.connect([&] {
    ++started;
    journal.push_back("start");
  });
  journal.clear();
  tree.process_frame(0.016);
  EXPECT_EQ(journal, (Names{"start", "a:process", "b:process", "d1", "d2", "d3"}));
  journal.clear();
  a->on_process = nullptr;
  tree.process_frame(0.016);
  EXPECT_EQ(journal, (Names{"start", "a:process", "b:process"}));
  EXPECT_EQ(started, 2);
}

TEST(SceneLoop, QuitIsARequest) {
  SceneTree tree;
  EXPECT_FALSE(tree.quit_requested());
  tree.quit(3);
  EXPECT_TRUE(tree.quit_requested());
  EXPECT_EQ(tree.exit_code(), 3);
}

}  // namespace
}  // namespace engine::test
