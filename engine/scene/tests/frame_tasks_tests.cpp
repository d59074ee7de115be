// Frame tasks: waits across frames, their order, pause, and dropping on leaving the tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/frame_tasks.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace engine::test {
namespace {

// The tests drive FrameTasks through SceneTree::process_frame, one call per frame, and compare
// what the tasks logged or counted. Tasks sit in a member of the Owner node, so they run only
// while that node is in the tree and may process. The callables capture test locals by reference,
// so those locals must outlive the frames that run them.
struct Owner : Node {
  Owner() : Node("Owner") {}
  FrameTasks tasks{*this};
};

TEST(FrameTasks, StepsRunOnceAFrameFromTheNextOneUntilDone) {
  SceneTree tree;
  auto* owner = tree.root()->add_child(std::make_unique<Owner>());
  std::vector<std::string> log;
  int runs = 0;
  owner->tasks.add([&] {
    log.push_back("step" + std::to_string(++runs));
    // Returning true ends the task: false on frames one and two, true on the third, so the fourth
    // call adds no step.
    return runs == 3;
  });
  owner->tasks.after_frames(2, [&] { log.push_back("two frames"); });
  bool ready = false;
  owner->tasks.when([&] { return ready; }, [&] { log.push_back("ready"); });
  EXPECT_TRUE(log.empty());  // nothing runs before the next frame
  tree.process_frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"step1"}));
  tree.process_frame(0.1);
  // Set between frames two and three, so "ready" lands in the third frame, after "step3" because
  // it was added later.
  ready = true;
  tree.process_frame(0.1);
  tree.process_frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "two frames", "step3", "ready"}));
  EXPECT_EQ(owner->tasks.pending(), 0u);
}

TEST(FrameTasks, ATaskAddedByATaskStartsOnTheFollowingFrame) {
  SceneTree tree;
  auto* owner = tree.root()->add_child(std::make_unique<Owner>());
  std::vector<int> frames;
  owner->tasks.add([&] {
    frames.push_back(1);
    owner->tasks.add([&] {
      frames.push_back(2);
      return true;
    });
    return true;
  });
  tree.process_frame(0.1);
  EXPECT_EQ(frames, (std::vector<int>{1}));
  tree.process_frame(0.1);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST(FrameTasks, PausedOwnersWaitAndLeavingTheTreeDropsEverything) {
  SceneTree tree;
  auto made = std::make_unique<Owner>();
  Owner* owner = made.get();
  int runs = 0;
  // The comma expression counts the run and yields false, so this task never finishes by itself.
  owner->tasks.add([&] { return ++runs, false; });  // waits before entering the tree too
  tree.process_frame(0.1);
  tree.root()->add_child(std::move(made));
  tree.process_frame(0.1);
  EXPECT_EQ(runs, 1);
  tree.set_paused(true);
  tree.process_frame(0.1);
  EXPECT_EQ(runs, 1);
  tree.set_paused(false);
  // Holding the returned pointer keeps the node alive, so owner stays valid below.
  std::unique_ptr<Node> out = tree.root()->remove_child(owner);
  EXPECT_EQ(owner->tasks.pending(), 0u);
  tree.process_frame(0.1);
  EXPECT_EQ(runs, 1);
  // Back in a tree, new tasks run again; a step that frees its owner ends the round safely.
  tree.root()->add_child(std::move(out));
  owner->tasks.add([&] {
    owner->queue_free();
    return false;
  });
  tree.process_frame(0.1);
  tree.process_frame(0.1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine::test
