// The Timer node: counts down in the frame and fires, once or repeatedly.
#include "engine/scene/timer.hpp"

#include <cmath>

#include "engine/scene/scene_tree.hpp"

namespace engine {

void Timer::set_wait_time(double seconds) {
  wait_time_ = std::isfinite(seconds) && seconds > 0.001 ? seconds : 0.001;
}

void Timer::start(double seconds) {
  if (std::isfinite(seconds) && seconds > 0.0) set_wait_time(seconds);
  time_left_ = wait_time_;
  stopped_ = false;
}

void Timer::stop() {
  stopped_ = true;
  time_left_ = 0.0;
}

void Timer::_ready() {
  if (autostart_) start();
}

void Timer::_process(double dt) {
  if (stopped_ || paused_) return;
  time_left_ -= ignore_time_scale_ ? tree()->real_delta() : dt;
  if (time_left_ > 0.0) return;
  if (one_shot_) {
    stop();
  } else {
    time_left_ += wait_time_;
    // Far behind (a long stall): restart the period rather than firing every frame to catch up.
    if (time_left_ <= 0.0) time_left_ = wait_time_;
  }
  timeout.emit();
}

}  // namespace engine
