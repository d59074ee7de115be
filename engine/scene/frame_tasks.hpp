// Work of a node that waits across frames: each task runs once a frame until it says it is done,
// and every task is dropped when the node leaves the tree.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/signal.hpp"

namespace engine {

class Node;

class FrameTasks {
 public:
  // One step of a task; true when the task is finished.
  using Step = std::function<bool()>;

  // `owner` must outlive the tasks object (it is usually a member of the owner). Tasks run at the
  // start of each frame while the owner is in a tree and may process (not while it is paused).
  explicit FrameTasks(Node& owner);
  FrameTasks(const FrameTasks&) = delete;
  FrameTasks& operator=(const FrameTasks&) = delete;
  ~FrameTasks();

  // Runs `step` from the next frame on, once a frame, until it answers true.
  void add(Step step);
  // Calls `then` on the `frames`-th frame from now (1: the next frame; less counts as 1).
  void after_frames(int frames, std::function<void()> then);
  // Calls `then` on the first frame, from the next one on, at which `ready` answers true.
  void when(std::function<bool()> ready, std::function<void()> then);
  std::size_t pending() const { return tasks_.size() + added_.size(); }
  // Forgets every task without running it.
  void clear();

 private:
  void _attach();
  void _run();

  Node& owner_;
  std::vector<Step> tasks_;
  std::vector<Step> added_;  // added while the tasks run: they start on the next frame
  bool running_ = false;
  bool cleared_ = false;
  ScopedConnection frame_;
  Tracker alive_;
};

}  // namespace engine
