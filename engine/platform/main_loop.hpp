// The frame loop shared by every back end: input, a step, drawing, screenshots, present.
#pragma once

#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "engine/platform/input_script.hpp"
#include "engine/render/render_stats.hpp"

namespace engine {

class Platform;
class Renderer;
struct WindowEvent;

// Frames per second of real time, counted over whole seconds: 0 until the first second is over,
// then the rate of the last whole second.
class FrameRate {
 public:
  // A frame began `seconds` after any fixed start (non-decreasing from call to call).
  void tick(double seconds);
  int value() const { return value_; }

 private:
  double window_start_ = -1.0;
  int frames_ = 0;
  int value_ = 0;
};

// Figures of the frame the loop has just drawn.
struct FrameFigures {
  int frames_per_second = 0;
  RenderStats render;
};

// What a checkpoint records of the program: one line of its state (words "key=value"), and the
// window positions of the named things on screen that a script may aim at ("@name").
struct CheckpointRecord {
  struct Target {
    std::string name;
    glm::vec2 at{0.0f};
  };
  std::string state;
  std::vector<Target> targets;
  // The target of that name, or nullptr.
  const Target* find(std::string_view name) const;
};

// What the loop drives. The application shell (a scene tree and its interface) implements it.
class FrameClient {
 public:
  virtual ~FrameClient() = default;
  // One input event, real or injected, before the frame's step.
  virtual void input(InputEvent& event) { (void)event; }
  virtual void window_event(const WindowEvent& event) { (void)event; }
  // The frame's step; `dt` in seconds.
  virtual void frame(double dt) = 0;
  // Draws the frame into a target of width x height pixels. Not called headless.
  virtual void draw(Renderer& renderer, int width, int height) = 0;
  // After each drawn frame (also not headless), before it is shown.
  virtual void frame_drawn(const FrameFigures& figures) { (void)figures; }
  // True to end the loop after this frame.
  virtual bool wants_quit() const { return false; }
  // True while a load runs behind the program's loading screen: a script's clock stands still
  // meanwhile. A load takes as many frames as the machine needs for it; the script's next line
  // then comes as many frames after it as on any other machine.
  virtual bool holds_script() const { return false; }
  // Fills in the state and the targets shown now (for checkpoints and aimed script actions).
  virtual void checkpoint(CheckpointRecord& out) { (void)out; }
};

struct LoopSettings {
  int max_frames = 0;     // 0: until quit
  double fixed_dt = 0.0;  // seconds per frame; 0: the real time between frames
  // With a fixed step, also wait so frames come no faster than real time (a display-less run
  // that is not counting frames should not spin).
  bool pace = false;
  std::string screenshot;  // PNG of the last frame drawn
  InputScript script;
  // Where the script's checkpoints are recorded: each appends its block to this file (emptied at
  // the start) and saves its frame beside it as "NN-name.png" (NN counts from 01). Empty: the
  // checkpoints are only logged.
  std::string checkpoint_file;
  // Draw only the frames that are saved (a run without a display): the others are stepped and
  // their interface is laid out and listed, but the renderer draws nothing (Renderer::unseen).
  bool draw_only_saved = false;
};

// The loop one frame at a time, for hosts that call it (a browser's animation frames) instead of
// being called by it. The platform and the client must outlive it.
class FrameLoop {
 public:
  FrameLoop(Platform& platform, FrameClient& client, LoopSettings settings);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs one frame; false once that was the last one (nothing more may be run then). `drawn`:
  // the frame is drawn even when the loop draws only the frames it saves.
  bool step(bool drawn = false);
  // Seconds the frames run so far have moved the game on, loading screens left out: the clock a
  // script's times count on.
  double seconds() const;
  // The clock the next frame will have (with a fixed step; the clock now without one).
  double next_seconds() const;
  // Frames run so far, loading screens included.
  int frames_run() const;

  // For a host whose frames are paced from outside, as a browser test's driver does (it sends
  // each event only once the frames before the event's time have run, so the event arrives on
  // the frame a script's line would fire on). Runs fixed steps while the next frame's clock has
  // not reached `until` or, with `through`, until a frame has reached it; that frame is drawn,
  // the others only when the loop draws every frame. Stops after `budget` real seconds (one
  // frame at least when one is due). "Reached" is a script's rule: within 1e-9 s. Without a
  // fixed step nothing is run (HELD).
  enum class Paced { HELD, MORE, ENDED };  // HELD: no frame is due before `until` moves on
  Paced run_until(double until, bool through, double budget);
  // The process exit code: 0, or 1 when a screenshot or a checkpoint could not be written or a
  // script's target was not on screen.
  int exit_code() const { return failed_ ? 1 : 0; }

 private:
  struct State;
  // Records the checkpoints due this frame: the file and the saved frames.
  void _record_checkpoints();
  Platform& platform_;
  FrameClient& client_;
  LoopSettings settings_;
  std::unique_ptr<State> state_;
  bool failed_ = false;
  bool ended_ = false;
};

// Runs until the platform or the client asks to quit, the frame limit is reached, or the script
// says quit or aims at a target that is not there. Answers the process exit code (as
// FrameLoop::exit_code).
int run_loop(Platform& platform, FrameClient& client, LoopSettings settings);

}  // namespace engine
