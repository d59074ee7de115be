// Timers: one-shot timers made by the tree, and the Timer node (one-shot or repeating).
#pragma once

#include "engine/core/signal.hpp"
#include "engine/scene/node.hpp"

namespace engine {

// Made by SceneTree::create_timer; fires `timeout` once and is then dropped by the tree.
class SceneTreeTimer {
 public:
  SceneTreeTimer(double seconds, bool process_always, bool ignore_time_scale)
      : time_left_(seconds),
        process_always_(process_always),
        ignore_time_scale_(ignore_time_scale) {}

  double time_left() const { return time_left_ > 0.0 ? time_left_ : 0.0; }
  void set_time_left(double seconds) { time_left_ = seconds; }
  bool process_always() const { return process_always_; }
  bool ignore_time_scale() const { return ignore_time_scale_; }
  bool fired() const { return fired_; }

  Signal<> timeout;

 private:
  friend class SceneTree;
  double time_left_;
  bool process_always_;
  bool ignore_time_scale_;
  bool fired_ = false;
};

// A timer in the tree: counts down in `_process`, so it follows its process mode; it counts scaled
// time unless `ignore_time_scale`. A repeating timer fires at most once per frame and keeps the
// overshoot, so it does not drift.
class Timer : public Node {
 public:
  explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}

  double wait_time() const { return wait_time_; }
  // Values below a millisecond are raised to it, so a repeating timer cannot spin.
  void set_wait_time(double seconds);
  bool one_shot() const { return one_shot_; }
  void set_one_shot(bool one_shot) { one_shot_ = one_shot; }
  bool autostart() const { return autostart_; }
  // Starts the timer when it becomes ready.
  void set_autostart(bool autostart) { autostart_ = autostart; }
  bool ignore_time_scale() const { return ignore_time_scale_; }
  void set_ignore_time_scale(bool ignore) { ignore_time_scale_ = ignore; }

  // (Re)starts counting `seconds` (the wait time when not positive), which also becomes the wait
  // time.
  void start(double seconds = -1.0);
  void stop();
  bool is_stopped() const { return stopped_; }
  // Holds the count without resetting it.
  void set_paused(bool paused) { paused_ = paused; }
  bool is_paused() const { return paused_; }
  double time_left() const { return stopped_ ? 0.0 : time_left_; }

  Signal<> timeout;

 protected:
  void _ready() override;
  void _process(double dt) override;

 private:
  double wait_time_ = 1.0;
  double time_left_ = 0.0;
  bool one_shot_ = false;
  bool autostart_ = false;
  bool ignore_time_scale_ = false;
  bool stopped_ = true;
  bool paused_ = false;
};

}  // namespace engine
