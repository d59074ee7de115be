// Frame callbacks and pause-proof, unscaled timers on the scene tree.
#include "framework/runtime/scene_tree_clock.hpp"

#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/scene/timer.hpp"

namespace framework {

double SceneTreeClock::now_seconds() const { return tree_.elapsed_real(); }

void SceneTreeClock::next_frame(std::function<void()> fn) {
  auto once = std::make_shared<engine::Connection>();
  *once = tree_.frame_started.connect([once, fn = std::move(fn)] {
    once->disconnect();
    fn();
  });
}

void SceneTreeClock::after(double seconds, std::function<void()> fn) {
  auto timer = tree_.create_timer(seconds, /*process_always=*/true, /*ignore_time_scale=*/true);
  timer->timeout.connect(std::move(fn));
}

}  // namespace framework
