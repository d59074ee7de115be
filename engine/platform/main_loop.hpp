// The frame loop shared by every back end: input, a step, drawing, screenshots, present.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/input_script.hpp"

namespace engine {

class Platform;
class Renderer;
struct WindowEvent;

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
  // True to end the loop after this frame.
  virtual bool wants_quit() const { return false; }
};

struct LoopSettings {
  int max_frames = 0;     // 0: until quit
  double fixed_dt = 0.0;  // seconds per frame; 0: the real time between frames
  // With a fixed step, also wait so frames come no faster than real time (a display-less run
  // that is not counting frames should not spin).
  bool pace = false;
  std::string screenshot;  // PNG of the last frame drawn
  InputScript script;
};

// Runs until the platform or the client asks to quit, the frame limit is reached, or the script
// says quit. Answers the process exit code: 0, or 1 when a screenshot could not be written.
int run_loop(Platform& platform, FrameClient& client, LoopSettings settings);

}  // namespace engine
