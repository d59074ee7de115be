// The hand-driven frame clock.
#include "framework/runtime/frame_clock.hpp"

#include <algorithm>

namespace framework {

// Holds callbacks until advance() steps the time, so nothing runs inside next_frame() or after().
// Delays become absolute due times, with a running number that keeps timers due at the same moment
// in the order they were requested.
void ManualClock::next_frame(std::function<void()> fn) { frame_.push_back(std::move(fn)); }

void ManualClock::after(double seconds, std::function<void()> fn) {
  timers_.push_back(Timer{now_ + std::max(0.0, seconds), next_order_++, std::move(fn)});
}

void ManualClock::advance(double seconds) {
  now_ += std::max(0.0, seconds);
  // Take this frame's work first: what it schedules waits for a later frame.
  std::vector<Timer> due;
  auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                     [&](const Timer& t) { return t.due > now_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
  timers_.erase(split, timers_.end());
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  std::vector<std::function<void()>> frame;
  frame.swap(frame_);
  // Callbacks may call after() or next_frame(), which grow the member vectors; looping over the
  // local ones keeps the iteration valid.
  for (auto& t : due) t.fn();
  for (auto& fn : frame) fn();
}

int ManualClock::run_until_idle(double frame_seconds, double max_seconds) {
  int frames = 0;
  const double end = now_ + max_seconds;
  // frame_seconds must be above 0, or a waiting timer never falls due and `end` is never reached.
  while (!idle() && now_ < end) {
    advance(frame_seconds);
    ++frames;
  }
  return frames;
}

}  // namespace framework
