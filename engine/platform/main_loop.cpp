// The frame loop: poll, scripted input, step, draw, screenshots, present.
#include "engine/platform/main_loop.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

int run_loop(Platform& platform, FrameClient& client, LoopSettings settings) {
  using Clock = std::chrono::steady_clock;
  ScriptPlayer player(std::move(settings.script));
  std::vector<InputEvent> input;
  std::vector<WindowEvent> window;
  std::vector<std::string> screenshots;
  double clock = 0.0;
  int frames = 0;
  bool failed = false;
  Clock::time_point last = Clock::now();

  while (true) {
    const Clock::time_point frame_start = Clock::now();
    input.clear();
    window.clear();
    screenshots.clear();
    platform.poll(input, window);
    for (const WindowEvent& w : window) client.window_event(w);
    for (InputEvent& e : input) client.input(e);

    double dt = settings.fixed_dt;
    if (dt <= 0.0) {
      // Long stalls (a debugger, a dragged window) count as one slow frame, not a jump.
      dt = std::min(0.25, std::chrono::duration<double>(frame_start - last).count());
    }
    last = frame_start;
    clock += dt;

    bool script_quit = false;
    input.clear();
    player.take(clock, input, screenshots, script_quit);
    for (InputEvent& e : input) client.input(e);

    client.frame(dt);
    ++frames;
    const bool last_frame = platform.quit_requested() || client.wants_quit() || script_quit ||
                            (settings.max_frames > 0 && frames >= settings.max_frames);

    if (Renderer* renderer = platform.renderer()) {
      const Size size = platform.drawable_size();
      renderer->begin_frame(size.width, size.height);
      client.draw(*renderer, size.width, size.height);
      for (const std::string& path : screenshots) {
        failed |= renderer->save_screenshot(path) != Error::OK;
      }
      if (last_frame && !settings.screenshot.empty()) {
        failed |= renderer->save_screenshot(settings.screenshot) != Error::OK;
      }
    } else if (!screenshots.empty()) {
      log_warning("INPUT screenshot skipped: nothing is drawn without a renderer");
    }
    platform.present();
    if (last_frame) break;

    if (settings.pace && settings.fixed_dt > 0.0) {
      std::this_thread::sleep_until(frame_start +
                                    std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(settings.fixed_dt)));
    }
  }
  if (!player.finished()) {
    log_warning("INPUT the run ended before the input script did (at " + std::to_string(clock) +
                " s of " + std::to_string(player.end_time()) + " s)");
  }
  return failed ? 1 : 0;
}

}  // namespace engine
