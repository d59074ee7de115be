// The frame clock of the running scene tree: real time that runs while paused and ignores the
// time scale, as the waiting operations (web durability) need it.
#pragma once

#include "framework/runtime/frame_clock.hpp"

namespace engine {
class SceneTree;
}

namespace framework {

class SceneTreeClock : public FrameClock {
 public:
  // `tree` must outlive the clock and every callback it schedules.
  explicit SceneTreeClock(engine::SceneTree& tree) : tree_(tree) {}
  double now_seconds() const override;
  void next_frame(std::function<void()> fn) override;
  void after(double seconds, std::function<void()> fn) override;

 private:
  engine::SceneTree& tree_;
};

}  // namespace framework
