// The frame loop: timers and tweens, fixed steps, per-frame calls, deferred calls and frees.
#include "engine/scene/scene_tree.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/input_event.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/timer.hpp"
#include "engine/scene/tween.hpp"

namespace engine {

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
  root_->propagate_enter(this);
  root_->propagate_ready();
}

SceneTree::~SceneTree() {
  root_->propagate_exit();
  for (auto& t : tweens_) t->kill();
}

void SceneTree::set_time_scale(double scale) {
  if (std::isfinite(scale)) time_scale_ = std::max(0.0, scale);
}

void SceneTree::set_physics_ticks_per_second(int hz) { physics_hz_ = std::clamp(hz, 1, 1000); }

std::vector<SceneTree::Entry> SceneTree::snapshot() const {
  std::vector<Entry> order;
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    order.push_back({n, n->tracker().token()});
    for (std::size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
  }
  return order;
}

namespace {

// A node captured in a snapshot that is still alive, still in `tree`, and may run now.
bool runnable(const std::weak_ptr<void>& alive, const Node* node, const SceneTree* tree) {
  return !alive.expired() && node->tree() == tree && node->can_process();
}

}  // namespace

void SceneTree::process_frame(double real_dt) {
  if (!std::isfinite(real_dt) || real_dt < 0.0) real_dt = 0.0;
  ++frame_;
  real_dt_ = real_dt;
  scaled_dt_ = real_dt * time_scale_;
  elapsed_real_ += real_dt_;
  elapsed_scaled_ += scaled_dt_;

  frame_started.emit();
  process_timers_and_tweens();

  const double step = 1.0 / physics_hz_;
  physics_accumulator_ += real_dt;
  int steps = 0;
  while (physics_accumulator_ >= step && steps < MAX_PHYSICS_STEPS) {
    physics_accumulator_ -= step;
    ++steps;
    ++physics_frame_;
    for (auto& [node, alive] : snapshot())
      if (runnable(alive, node, this) && node->physics_on_)
        node->_physics_process(step * time_scale_);
  }
  // A frame too long to catch up drops the surplus instead of snowballing into the next one.
  if (physics_accumulator_ >= step) physics_accumulator_ = std::fmod(physics_accumulator_, step);

  for (auto& [node, alive] : snapshot())
    if (runnable(alive, node, this) && node->process_on_) node->_process(scaled_dt_);

  flush_deferred();
  free_queued();
}

void SceneTree::process_timers_and_tweens() {
  // Timers and tweens made during this pass start on the next frame.
  auto timers = timers_;
  for (auto& t : timers) {
    if (t->fired_ || (paused_ && !t->process_always_)) continue;
    t->time_left_ -= t->ignore_time_scale_ ? real_dt_ : scaled_dt_;
    if (t->time_left_ <= 0.0) {
      t->fired_ = true;
      t->timeout.emit();
    }
  }
  std::erase_if(timers_, [](const std::shared_ptr<SceneTreeTimer>& t) { return t->fired_; });

  auto tweens = tweens_;
  for (auto& t : tweens) {
    if (!t->valid_ || !t->can_run(paused_)) continue;
    if (t->advance(t->ignore_time_scale_ ? real_dt_ : scaled_dt_) && t->valid_) {
      t->valid_ = false;
      t->finished.emit();
    }
  }
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->valid_; });
}

void SceneTree::flush_deferred() {
  // Calls queued while flushing run in this same flush, after the ones already queued.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    auto fn = std::move(deferred_[i]);
    if (fn) fn();
  }
  deferred_.clear();
}

void SceneTree::free_queued() {
  // Freeing can queue more frees (exit callbacks); those are handled in the same pass.
  for (std::size_t i = 0; i < free_queue_.size(); ++i) {
    Entry e = free_queue_[i];
    if (e.alive.expired() || e.node == root_.get()) continue;
    Node* parent = e.node->parent();
    if (!parent) continue;  // detached: its owner holds it; it is freed if it re-enters a tree
    std::unique_ptr<Node> owned = parent->remove_child(e.node);
  }
  free_queue_.clear();
}

bool SceneTree::input(InputEvent& event) {
  const bool outer = input_handled_;  // an input callback may inject an event of its own
  input_handled_ = false;
  auto order = snapshot();
  dispatch_input(event, false, order);
  if (!input_handled_ && gui_input_ && gui_input_(event)) input_handled_ = true;
  if (!input_handled_) dispatch_input(event, true, order);
  const bool handled = input_handled_;
  input_handled_ = outer;
  return handled;
}

void SceneTree::dispatch_input(InputEvent& event, bool unhandled, const std::vector<Entry>& order) {
  for (auto it = order.rbegin(); it != order.rend() && !input_handled_; ++it) {
    if (!runnable(it->alive, it->node, this) || !it->node->input_on_) continue;
    if (unhandled)
      it->node->_unhandled_input(event);
    else
      it->node->_input(event);
  }
}

void SceneTree::set_gui_input_handler(std::function<bool(InputEvent&)> handler) {
  gui_input_ = std::move(handler);
}

void SceneTree::call_deferred(std::function<void()> fn) {
  if (fn) deferred_.push_back(std::move(fn));
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always,
                                                        bool ignore_time_scale) {
  if (!std::isfinite(seconds)) seconds = 0.0;
  auto t = std::make_shared<SceneTreeTimer>(seconds, process_always, ignore_time_scale);
  timers_.push_back(t);
  return t;
}

std::shared_ptr<Tween> SceneTree::create_tween() {
  auto t = std::make_shared<Tween>();
  tweens_.push_back(t);
  return t;
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
  std::vector<Node*> found;
  for (auto& e : snapshot())
    if (e.node->is_in_group(group)) found.push_back(e.node);
  return found;
}

Node* SceneTree::first_node_in_group(std::string_view group) const {
  for (auto& e : snapshot())
    if (e.node->is_in_group(group)) return e.node;
  return nullptr;
}

void SceneTree::quit(int exit_code) {
  quit_requested_ = true;
  exit_code_ = exit_code;
}

}  // namespace engine
