// Tween steps, their grouping, and advancing a tween through its groups.
#include "engine/scene/tween.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace engine {

namespace {

// Weight `w` is not clamped, so progress outside 0..1 extrapolates past either end. lerp(10, 20,
// 0.25) gives 12.5. At w = 1 rounding can miss `b` slightly, which is why `applier` hands out `to`
// itself there.
double lerp(double a, double b, double w) { return a + (b - a) * w; }
glm::vec2 lerp(glm::vec2 a, glm::vec2 b, double w) { return a + (b - a) * static_cast<float>(w); }
glm::vec4 lerp(glm::vec4 a, glm::vec4 b, double w) { return a + (b - a) * static_cast<float>(w); }

// NaN, infinite and negative lengths become 0, which makes the step finish on its first update. An
// infinite length would give its group an end that is never reached.
double clean_duration(double seconds) {
  return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

// The step's apply function: eased progress to value, landing exactly on `to` at the end.
template <class T>
std::function<void(double)> applier(std::function<void(T)> set, std::shared_ptr<T> from, T to) {
  // `from` is shared and read on each call, so a property step can fill in the start value after
  // this closure has been built.
  return [set = std::move(set), from = std::move(from), to](double w) {
    if (set) set(w >= 1.0 ? to : lerp(*from, to, w));
  };
}

}  // namespace

// Copies the tween's current curve into the step, so a later `set_trans` or `set_ease` on the
// tween leaves this step alone.
TweenStep& Tween::append(double duration) {
  TweenStep& step = steps_.emplace_back();
  step.duration_ = clean_duration(duration);
  step.trans_ = trans_;
  step.ease_ = ease_;
  // The first step always opens a group, and `chain()` wins over both forms of joining. Adding A,
  // `parallel()`, B, then C yields the groups {A, B} and {C}, because the one-shot flags are
  // cleared below while `parallel_all_` stays set.
  const bool join = !groups_.empty() && !chain_next_ && (parallel_all_ || join_next_);
  if (!join) groups_.emplace_back();
  groups_.back().steps.push_back(steps_.size() - 1);
  join_next_ = false;
  chain_next_ = false;
  return step;
}

TweenStep& Tween::tween_method(std::function<void(double)> set, double from, double to,
                               double duration) {
  TweenStep& step = append(duration);
  step.apply_ = applier<double>(std::move(set), std::make_shared<double>(from), to);
  return step;
}

TweenStep& Tween::tween_method(std::function<void(glm::vec2)> set, glm::vec2 from, glm::vec2 to,
                               double duration) {
  TweenStep& step = append(duration);
  step.apply_ = applier<glm::vec2>(std::move(set), std::make_shared<glm::vec2>(from), to);
  return step;
}

TweenStep& Tween::tween_method(std::function<void(glm::vec4)> set, glm::vec4 from, glm::vec4 to,
                               double duration) {
  TweenStep& step = append(duration);
  step.apply_ = applier<glm::vec4>(std::move(set), std::make_shared<glm::vec4>(from), to);
  return step;
}

namespace {

// Begin and apply functions of a property step: the start value is read when the step begins.
template <class T>
std::pair<std::function<void()>, std::function<void(double)>> property_step(
    std::function<T()> get, std::function<void(T)> set, T to) {
  // Starts out equal to `to`, so with an empty getter the step simply holds the end value.
  auto from = std::make_shared<T>(to);
  auto begin = [get = std::move(get), from] {
    if (get) *from = get();
  };
  return {std::move(begin), applier<T>(std::move(set), from, to)};
}

}  // namespace

TweenStep& Tween::tween_property(std::function<double()> get, std::function<void(double)> set,
                                 double to, double duration) {
  TweenStep& step = append(duration);
  // Both functions share one start value: `begin_` writes it and `apply_` reads it.
  std::tie(step.begin_, step.apply_) = property_step<double>(std::move(get), std::move(set), to);
  return step;
}

TweenStep& Tween::tween_property(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                                 glm::vec2 to, double duration) {
  TweenStep& step = append(duration);
  std::tie(step.begin_, step.apply_) = property_step<glm::vec2>(std::move(get), std::move(set), to);
  return step;
}

TweenStep& Tween::tween_property(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                                 glm::vec4 to, double duration) {
  TweenStep& step = append(duration);
  std::tie(step.begin_, step.apply_) = property_step<glm::vec4>(std::move(get), std::move(set), to);
  return step;
}

// The step has nothing to apply; its duration only pushes back the end of its group.
TweenStep& Tween::tween_interval(double seconds) { return append(seconds); }

TweenStep& Tween::tween_callback(std::function<void()> fn) {
  // Zero length, but it still goes through `append`, so a callback can join a group like any other
  // step.
  TweenStep& step = append(0.0);
  step.callback_ = std::move(fn);
  return step;
}

Tween& Tween::parallel() {
  join_next_ = true;
  return *this;
}

Tween& Tween::set_parallel(bool parallel) {
  parallel_all_ = parallel;
  return *this;
}

Tween& Tween::chain() {
  chain_next_ = true;
  return *this;
}

Tween& Tween::set_trans(TransitionType trans) {
  trans_ = trans;
  return *this;
}

Tween& Tween::set_ease(EaseType type) {
  ease_ = type;
  return *this;
}

Tween& Tween::set_pause_mode(PauseMode mode) {
  pause_mode_ = mode;
  return *this;
}

Tween& Tween::set_ignore_time_scale(bool ignore) {
  ignore_time_scale_ = ignore;
  return *this;
}

// A null node leaves any existing binding as it is.
Tween& Tween::bind_node(Node* node) {
  if (!node) return *this;
  if (bound_ && !bound_alive_.expired()) {
    // Binding again moves the tween: the old node no longer pauses or kills it.
    std::erase_if(bound_node_->bound_tweens_, [this](const std::weak_ptr<Tween>& w) {
      // Entries whose tween is already gone are swept out as well.
      auto t = w.lock();
      return !t || t.get() == this;
    });
  }
  bound_ = true;
  bound_node_ = node;
  bound_alive_ = node->tracker().token();
  // Needs a tween owned by a shared_ptr; otherwise the stored weak pointer is empty.
  node->bound_tweens_.push_back(weak_from_this());
  return *this;
}

void Tween::kill() { valid_ = false; }

bool Tween::can_run(bool tree_paused) const {
  switch (pause_mode_) {
    case PauseMode::PROCESS:
      return true;
    case PauseMode::STOP:
      return !tree_paused;
    case PauseMode::BOUND:
      break;
  }
  // Without a node, BOUND behaves like STOP.
  if (!bound_) return !tree_paused;
  // The token is checked first because `bound_node_` is a raw pointer that may dangle once it has
  // expired.
  return !bound_alive_.expired() && bound_node_->can_process();
}

void Tween::update_step(TweenStep& step, double group_elapsed, bool group_ended) {
  if (step.done_ || group_elapsed < step.delay_) return;
  if (!step.begun_) {
    step.begun_ = true;
    // Runs once, after the delay, so a getter sees whatever earlier steps left behind.
    if (step.begin_) step.begin_();
  }
  if (step.callback_) {
    step.done_ = true;
    auto fn = step.callback_;  // the callback may append steps, so do not hold the step
    fn();
    return;
  }
  const double local = group_elapsed - step.delay_;
  // At the group's end every step lands on its end value, whatever the rounding of `local`.
  const double t =
      group_ended || step.duration_ <= 0.0 ? 1.0 : std::min(local / step.duration_, 1.0);
  if (t >= 1.0) step.done_ = true;
  if (step.apply_) step.apply_(ease(step.trans_, step.ease_, t));
}

bool Tween::advance(double dt) {
  if (!valid_) return true;
  if (bound_ && bound_alive_.expired()) {
    valid_ = false;
    return true;
  }
  // Counts the whole `dt`, including any part beyond the last step.
  elapsed_ += dt;
  while (valid_ && current_ < groups_.size()) {
    const std::size_t g = current_;
    double end = 0.0;
    // The group lasts as long as its slowest step: delay 0.5 plus duration 1 ends at 1.5. It is
    // worked out on each pass, so delays set after the step was added count.
    for (std::size_t s : groups_[g].steps)
      end = std::max(end, steps_[s].delay_ + steps_[s].duration_);
    const double before = groups_[g].elapsed;
    // Clamped to the group's end. With before = 0.9, dt = 0.3 and end = 1.0, `now` is 1.0 and 0.2
    // is left for the next group.
    const double now = std::min(before + dt, end);
    groups_[g].elapsed = now;
    // Index loop: a callback may add steps to this group or new groups.
    for (std::size_t i = 0; i < groups_[g].steps.size() && valid_; ++i)
      update_step(steps_[groups_[g].steps[i]], now, now >= end);
    // A setter or callback may have called `kill()`.
    if (!valid_) return true;
    bool done = true;
    for (std::size_t s : groups_[g].steps) done = done && steps_[s].done_;
    if (!done) return false;
    // The time left after this group carries into the next one within the same frame.
    dt = std::max(0.0, dt - (end - before));
    // Groups of zero length pass straight through this loop, so several callbacks in a row can run
    // in one call.
    ++current_;
  }
  // Reached with `valid_` still true, which tells a finished tween from a killed one. A tween
  // without steps gets here on its first call.
  return true;
}

}  // namespace engine
