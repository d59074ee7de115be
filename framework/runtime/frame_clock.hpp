// The frame and real-time timer source that waiting operations poll on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace framework {

// Time as the waiting operations need it: real seconds that keep running while the game is
// paused and ignore the time scale, one callback per frame, and one-shot timers.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double now_seconds() const = 0;
  // Calls `fn` once, on the next frame (never from inside this call).
  virtual void next_frame(std::function<void()> fn) = 0;
  // Calls `fn` once, `seconds` of real time from now, on a frame.
  virtual void after(double seconds, std::function<void()> fn) = 0;
};

// A clock driven by its owner: each advance() is one frame. The main loop advances the
// application's clock every frame with the real frame time; tests advance it by hand.
class ManualClock : public FrameClock {
 public:
  double now_seconds() const override { return now_; }
  void next_frame(std::function<void()> fn) override;
  void after(double seconds, std::function<void()> fn) override;

  // One frame: time moves on by `seconds` (negative counts as 0), timers that are due run in
  // the order they fall due, then the callbacks queued for this frame.
  void advance(double seconds);
  // Frames until nothing is waiting any more or `max_seconds` have passed; answers the frames.
  int run_until_idle(double frame_seconds, double max_seconds);
  bool idle() const { return frame_.empty() && timers_.empty(); }

 private:
  struct Timer {
    double due;
    std::uint64_t order;
    std::function<void()> fn;
  };
  double now_ = 0.0;
  std::uint64_t next_order_ = 0;
  std::vector<std::function<void()>> frame_;
  std::vector<Timer> timers_;
};

}  // namespace framework
