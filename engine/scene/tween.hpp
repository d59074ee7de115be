// Tweens: timed steps that animate values through setters, in sequence or in parallel.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/scene/easing.hpp"

namespace engine {

class Node;

// One step of a tween. The setters return the step so they can be chained.
class TweenStep {
 public:
  TweenStep& set_trans(TransitionType trans) {
    trans_ = trans;
    return *this;
  }
  TweenStep& set_ease(EaseType type) {
    ease_ = type;
    return *this;
  }
  // Waits this long after its group starts before it begins.
  TweenStep& set_delay(double seconds) {
    delay_ = seconds > 0.0 ? seconds : 0.0;
    return *this;
  }

 private:
  friend class Tween;
  double duration_ = 0.0;
  double delay_ = 0.0;
  TransitionType trans_ = TRANS_LINEAR;
  EaseType ease_ = EASE_IN_OUT;
  std::function<void()> begin_;        // when the step begins (reads start values)
  std::function<void(double)> apply_;  // with the eased progress, exactly 1 at the end
  std::function<void()> callback_;     // a callback step
  bool begun_ = false;
  bool done_ = false;
};

// Made by SceneTree::create_tween or Node::create_tween. Steps run one after another; a step added
// after `parallel()` (or while `set_parallel(true)`) runs together with the previous one. A tween
// that has finished or been killed is no longer valid and runs nothing more.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // BOUND: pauses with its bound node, or with the tree when unbound. STOP: pauses with the tree.
  // PROCESS: runs while the tree is paused.
  enum class PauseMode { BOUND, STOP, PROCESS };

  // Calls `set` with values from `from` to `to` over `duration` seconds.
  TweenStep& tween_method(std::function<void(double)> set, double from, double to, double duration);
  TweenStep& tween_method(std::function<void(glm::vec2)> set, glm::vec2 from, glm::vec2 to,
                          double duration);
  TweenStep& tween_method(std::function<void(glm::vec4)> set, glm::vec4 from, glm::vec4 to,
                          double duration);
  // Like tween_method, but starts from `get()` read when the step begins.
  TweenStep& tween_property(std::function<double()> get, std::function<void(double)> set, double to,
                            double duration);
  TweenStep& tween_property(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                            glm::vec2 to, double duration);
  TweenStep& tween_property(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                            glm::vec4 to, double duration);
  // Waits.
  TweenStep& tween_interval(double seconds);
  // Calls `fn` once when the step is reached.
  TweenStep& tween_callback(std::function<void()> fn);

  // The next step joins the previous one.
  Tween& parallel();
  // All later steps join the previous one (until `chain()`).
  Tween& set_parallel(bool parallel = true);
  // The next step starts a new group after the previous one, even while parallel.
  Tween& chain();
  // Curve of the steps added after this call.
  Tween& set_trans(TransitionType trans);
  Tween& set_ease(EaseType type);

  Tween& set_pause_mode(PauseMode mode);
  // Counts real time whatever the tree's time scale.
  Tween& set_ignore_time_scale(bool ignore = true);
  // Pauses with `node` and dies when it leaves the tree (or is destroyed). Binding again replaces
  // the previous node.
  Tween& bind_node(Node* node);

  // Stops at once, where it is, without `finished`.
  void kill();
  bool is_valid() const { return valid_; }
  // Valid and has steps left.
  bool is_running() const { return valid_ && current_ < groups_.size(); }
  PauseMode pause_mode() const { return pause_mode_; }
  bool ignores_time_scale() const { return ignore_time_scale_; }
  // Time the tween has run.
  double elapsed() const { return elapsed_; }

  Signal<> finished;  // once, after the last step

 private:
  friend class SceneTree;
  friend class Node;
  struct Group {
    std::vector<std::size_t> steps;
    double elapsed = 0.0;
  };

  TweenStep& append(double duration);
  // Whether the tween may advance now, given the tree's pause state.
  bool can_run(bool tree_paused) const;
  // Advances by `dt`; returns true when the tween is done (finished or killed).
  bool advance(double dt);
  void update_step(TweenStep& step, double group_elapsed, bool group_ended);

  std::deque<TweenStep> steps_;  // a deque keeps returned step references valid
  std::vector<Group> groups_;
  std::size_t current_ = 0;
  double elapsed_ = 0.0;
  bool valid_ = true;
  bool parallel_all_ = false;
  bool join_next_ = false;
  bool chain_next_ = false;
  TransitionType trans_ = TRANS_LINEAR;
  EaseType ease_ = EASE_IN_OUT;
  PauseMode pause_mode_ = PauseMode::BOUND;
  bool ignore_time_scale_ = false;
  bool bound_ = false;
  Node* bound_node_ = nullptr;
  std::weak_ptr<void> bound_alive_;
};

}  // namespace engine
