// The event hub, flow states, scene flow, the debug statistics overlay and the scene tree clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"
#include "framework/events/framework_events.hpp"
#include "framework/runtime/debug_stats.hpp"
#include "framework/runtime/scene_tree_clock.hpp"
#include "framework/scenes/framework_scenes.hpp"
#include "framework/state/flow_state_machine.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::Value;

TEST(FrameworkEvents, PublishesOnlyToChannelsAlreadyAskedFor) {
  FrameworkEvents events;
  events.publish("harvest", Value{{"n", 1}});
  EXPECT_FALSE(events.has_channel("harvest"));  // publishing makes no channel
  std::vector<Value> got;
  // Asking for the channel creates it. The earlier publish was dropped and not queued, so n 1
  // never arrives.
  events.channel("harvest").received.connect([&](const Value& v) { got.push_back(v); });
  events.publish("harvest", Value{{"n", 2}});
  // A publish without a payload delivers a null Value, the second entry expected below.
  events.publish("harvest");
  events.publish("other", 3);
  EXPECT_EQ(got, (std::vector<Value>{Value{{"n", 2}}, Value()}));

  // A receiver may stop the hub during the emit; the channels are then gone.
  events.channel("harvest").received.connect([&](const Value&) { events.stop(); });
  events.publish("harvest", 4);
  EXPECT_FALSE(events.has_channel("harvest"));
  EXPECT_EQ(events.channel("harvest").received.size(), 0u);  // a new, empty channel
  events.publish("harvest", 5);
  // The three are n 2, null and 4. The first receiver still got the 4, although the second one
  // stopped the hub during that emit; the 5 went to a new channel with no receivers.
  EXPECT_EQ(got.size(), 3u);
}

TEST(FlowStateMachine, TransitionsFollowTheTableAndRefuseReentry) {
  // Each state maps to the states it may go to. The target pause has no row of its own, so once
  // entered it cannot be left.
  FlowStateMachine flow("title", {{"title", {"title", "play"}}, {"play", {"pause", "title"}}});
  EXPECT_FALSE(flow.can_enter("title"));  // listed under itself, still refused
  EXPECT_EQ(flow.transition("title"), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(flow.transition("pause"), Error::ERR_INVALID_PARAMETER);  // not from title
  EXPECT_EQ(flow.transition("ghost"), Error::ERR_INVALID_PARAMETER);

  std::vector<std::string> seen;
  Error nested = Error::OK;
  flow.changed.connect([&](const std::string& from, const std::string& to) {
    seen.push_back(from + ">" + to);
    // The table allows play to pause, so only the running change can be the reason for this
    // refusal. The same transition succeeds once the emit is over.
    if (to == "play") nested = flow.transition("pause");
  });
  EXPECT_EQ(flow.transition("play"), Error::OK);
  EXPECT_EQ(nested, Error::ERR_BUSY);
  EXPECT_EQ(flow.current(), "play");  // the first change stands
  EXPECT_EQ(flow.transition("pause"), Error::OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"title>play", "play>pause"}));
  EXPECT_EQ(flow.transition("title"), Error::ERR_INVALID_PARAMETER);  // pause lists nothing
}

// Gives a scripted answer and never emits scene_changed by itself, so the test decides when the
// report comes. The counter shows whether the host was asked at all.
struct ScriptedHost : SceneHost {
  Error answer = Error::OK;
  int changes = 0;
  Error change_scene(std::unique_ptr<engine::Node> scene) override {
    ++changes;
    EXPECT_NE(scene, nullptr);
    return answer;
  }
};

TEST(FrameworkScenes, BusyFromRequestUntilTheReport) {
  ScriptedHost host;
  FrameworkScenes scenes(host);
  SceneFactory village = [] { return std::make_unique<engine::Node>("Village"); };
  // A missing factory and a factory that yields no node are both refused before the host is asked,
  // so the count stays at 0.
  EXPECT_EQ(scenes.change(nullptr), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(scenes.change([] { return std::unique_ptr<engine::Node>(); }),
            Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(host.changes, 0);

  ASSERT_EQ(scenes.change(village), Error::OK);
  EXPECT_TRUE(scenes.busy());
  EXPECT_EQ(scenes.change(village), Error::ERR_BUSY);
  host.scene_changed.emit();
  EXPECT_FALSE(scenes.busy());
  ASSERT_EQ(scenes.change(village), Error::OK);
  // After stop the state is idle again without any report, and the next change must be accepted.
  scenes.stop();  // cancels the pending report
  EXPECT_FALSE(scenes.busy());
  ASSERT_EQ(scenes.change(village), Error::OK);
  host.scene_changed.emit();
  host.scene_changed.emit();  // a stray second report changes nothing
  EXPECT_FALSE(scenes.busy());

  host.answer = Error::ERR_CANT_CREATE;
  EXPECT_EQ(scenes.change(village), Error::ERR_CANT_CREATE);
  EXPECT_FALSE(scenes.busy());
  // A connection left over from the failed request would take a later report for its own.
  EXPECT_EQ(host.scene_changed.size(), 0u);  // the arrangement was cancelled
}

TEST(FrameworkScenes, ChangesTheRunningTreesSceneAtTheEndOfTheFrame) {
  engine::SceneTree tree;
  TreeSceneHost host(tree);
  FrameworkScenes scenes(host);
  ASSERT_EQ(scenes.change([] { return std::make_unique<engine::Node>("Title"); }), Error::OK);
  // The accepted change has not happened yet; the new scene becomes current while the next frame
  // is processed.
  EXPECT_EQ(host.current_scene(), nullptr);
  tree.process_frame(0.016);
  ASSERT_NE(host.current_scene(), nullptr);
  EXPECT_EQ(host.current_scene()->name(), "Title");
  EXPECT_FALSE(scenes.busy());
  ASSERT_EQ(scenes.change([] { return std::make_unique<engine::Node>("Village"); }), Error::OK);
  tree.process_frame(0.016);
  tree.process_frame(0.016);
  EXPECT_EQ(host.current_scene()->name(), "Village");
  EXPECT_EQ(tree.root()->child_count(), 1u);  // the title was freed
}

TEST(DebugStats, RefreshesEveryQuarterSecondOfRealTime) {
  // The flags are debug build, Android and headless, in the order App::start_up passes them. The
  // overlay needs the first one set and the other two clear.
  EXPECT_TRUE(DebugStats::wanted(true, false, false));
  EXPECT_FALSE(DebugStats::wanted(false, false, false));
  EXPECT_FALSE(DebugStats::wanted(true, true, false));
  EXPECT_FALSE(DebugStats::wanted(true, false, true));
  int fps = 60, calls = 12;
  // The readers capture fps and calls by reference, so a changed number shows up in the text only
  // after a refresh.
  DebugStats stats({[&] { return fps; }, [&] { return calls; }});
  EXPECT_EQ(stats.text(), "FPS 60   Draw Calls 12");  // filled at once
  fps = 30;
  EXPECT_FALSE(stats.advance(0.2));
  EXPECT_EQ(stats.text(), "FPS 60   Draw Calls 12");
  // 0.2 + 0.06 = 0.26 s passes the quarter second, while 0.2 s alone did not.
  EXPECT_TRUE(stats.advance(0.06));
  EXPECT_EQ(stats.text(), "FPS 30   Draw Calls 12");
  calls = 3;
  EXPECT_TRUE(stats.advance(5.0));  // a long frame refreshes once
  // The 5 s frame covered twenty quarters but leaves no refreshes owed, so a step of zero does
  // nothing.
  EXPECT_FALSE(stats.advance(0.0));
  EXPECT_EQ(stats.text(), "FPS 30   Draw Calls 3");
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

// Confirmation polls keep their pace while the game is paused or slowed down.
TEST(SceneTreeClock, TimersRunWhilePausedAndIgnoreTheTimeScale) {
  engine::SceneTree tree;
  SceneTreeClock clock(tree);
  // Paused and with a time scale of 0, a timer running on game time would never come due.
  tree.set_paused(true);
  tree.set_time_scale(0.0);
  std::vector<std::string> order;
  clock.next_frame([&] { order.push_back("frame"); });
  clock.after(0.08, [&] { order.push_back("poll"); });
  EXPECT_TRUE(order.empty());  // never from inside the call
  // At 0.05 s only the next-frame callback is due, as the poll waits for 0.08 s. The second frame
  // reaches 0.10 s and runs it.
  tree.process_frame(0.05);
  EXPECT_EQ(order, std::vector<std::string>{"frame"});
  tree.process_frame(0.05);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "poll"}));
  EXPECT_DOUBLE_EQ(clock.now_seconds(), 0.1);
  tree.process_frame(0.05);
  EXPECT_EQ(order.size(), 2u);  // each callback runs once
}

}  // namespace
}  // namespace framework
