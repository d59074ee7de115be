// Frame tasks: steps run at the start of the owner's frames, dropped when it leaves the tree.
#include "engine/scene/frame_tasks.hpp"

#include <utility>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace engine {

FrameTasks::FrameTasks(Node& owner) : owner_(owner) {
  owner_.tree_entered.connect(alive_, [this] { _attach(); });
  owner_.tree_exiting.connect(alive_, [this] {
    clear();
    frame_.disconnect();
  });
  // An owner already in the tree will not emit tree_entered for this entry, so the frame hook is
  // made here.
  if (owner_.is_inside_tree()) _attach();
}

FrameTasks::~FrameTasks() = default;

void FrameTasks::_attach() {
  if (SceneTree* tree = owner_.tree()) {
    frame_ = tree->frame_started.connect(alive_, [this] { _run(); });
  }
}

void FrameTasks::add(Step step) {
  if (!step) return;
  (running_ ? added_ : tasks_).push_back(std::move(step));
}

void FrameTasks::after_frames(int frames, std::function<void()> then) {
  // The count sits on the heap because the lambda's captures are const. With 3, the runs leave 2,
  // then 1, then 0, and the third calls `then`.
  auto left = std::make_shared<int>(frames < 1 ? 1 : frames);
  add([left, then = std::move(then)] {
    if (--*left > 0) return false;
    if (then) then();
    return true;
  });
}

void FrameTasks::when(std::function<bool()> ready, std::function<void()> then) {
  add([ready = std::move(ready), then = std::move(then)] {
    // An empty `ready` counts as true, so `then` runs on the first step.
    if (ready && !ready()) return false;
    if (then) then();
    return true;
  });
}

void FrameTasks::clear() {
  tasks_.clear();
  added_.clear();
  // The steps being run sit in a local list of `_run`, out of reach here; the flag makes it drop
  // them.
  if (running_) cleared_ = true;
}

void FrameTasks::_run() {
  if (running_ || !owner_.is_inside_tree() || !owner_.can_process()) return;
  if (tasks_.empty()) return;
  const std::weak_ptr<void> alive = alive_.token();
  running_ = true;
  cleared_ = false;
  // Held locally, a step's function object survives its own call even if that call clears the list
  // or destroys this object.
  std::vector<Step> now = std::move(tasks_);
  tasks_.clear();
  std::vector<Step> kept;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const bool done = now[i]();
    // A step may free the owner (and these tasks with it) or clear the list.
    if (alive.expired()) return;
    if (cleared_) break;
    if (!done) kept.push_back(std::move(now[i]));
  }
  running_ = false;
  if (cleared_) {
    cleared_ = false;
    return;
  }
  // Unfinished steps go before new ones, keeping the order of adding.
  kept.insert(kept.end(), std::make_move_iterator(added_.begin()),
              std::make_move_iterator(added_.end()));
  added_.clear();
  tasks_ = std::move(kept);
}

}  // namespace engine
