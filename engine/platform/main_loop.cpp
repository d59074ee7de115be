// The frame loop: poll, scripted input, step, draw, screenshots, present.
#include "engine/platform/main_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

using Clock = std::chrono::steady_clock;

void FrameRate::tick(double seconds) {
  if (window_start_ < 0.0) window_start_ = seconds;
  const double span = seconds - window_start_;
  if (span >= 1.0) {
    // The frames begun in the window just closed, at the window's real length (a stall makes
    // it longer than a second).
    value_ = static_cast<int>(std::lround(frames_ / span));
    window_start_ = seconds;
    frames_ = 0;
  }
  ++frames_;
}

struct FrameLoop::State {
  explicit State(InputScript script) : player(std::move(script)) {}
  ScriptPlayer player;
  std::vector<InputEvent> input;
  std::vector<WindowEvent> window;
  std::vector<std::string> screenshots;
  double clock = 0.0;
  int frames = 0;
  const Clock::time_point began = Clock::now();
  Clock::time_point last = began;
  FrameRate rate;
};

FrameLoop::FrameLoop(Platform& platform, FrameClient& client, LoopSettings settings)
    : platform_(platform),
      client_(client),
      settings_(std::move(settings)),
      state_(std::make_unique<State>(std::move(settings_.script))) {}

FrameLoop::~FrameLoop() {
  if (!state_->player.finished()) {
    log_warning("INPUT the run ended before the input script did (at " +
                std::to_string(state_->clock) + " s of " +
                std::to_string(state_->player.end_time()) + " s)");
  }
}

bool FrameLoop::step() {
  if (ended_) return false;
  State& s = *state_;
  const Clock::time_point frame_start = Clock::now();
  s.input.clear();
  s.window.clear();
  s.screenshots.clear();
  platform_.poll(s.input, s.window);
  for (const WindowEvent& w : s.window) client_.window_event(w);
  for (InputEvent& e : s.input) client_.input(e);

  double dt = settings_.fixed_dt;
  if (dt <= 0.0) {
    // Long stalls (a debugger, a dragged window) count as one slow frame, not a jump.
    dt = std::min(0.25, std::chrono::duration<double>(frame_start - s.last).count());
  }
  s.last = frame_start;
  s.clock += dt;
  s.rate.tick(std::chrono::duration<double>(frame_start - s.began).count());

  bool script_quit = false;
  s.input.clear();
  std::vector<bool> lifecycle;
  s.player.take(s.clock, s.input, s.screenshots, script_quit, &lifecycle);
  for (bool away : lifecycle)
    client_.window_event({away ? WindowEvent::Kind::BACKGROUND : WindowEvent::Kind::FOREGROUND, 0});
  for (InputEvent& e : s.input) client_.input(e);

  client_.frame(dt);
  ++s.frames;
  const bool last_frame = platform_.quit_requested() || client_.wants_quit() || script_quit ||
                          (settings_.max_frames > 0 && s.frames >= settings_.max_frames);

  if (Renderer* renderer = platform_.renderer()) {
    const Size size = platform_.drawable_size();
    const bool saved = !s.screenshots.empty() || (last_frame && !settings_.screenshot.empty());
    const bool unseen = settings_.draw_only_saved && !saved;
    renderer->begin_frame(size.width, size.height);
    renderer->set_unseen(unseen);
    client_.draw(*renderer, size.width, size.height);
    renderer->set_unseen(false);
    if (!unseen) client_.frame_drawn({s.rate.value(), renderer->stats()});
    for (const std::string& path : s.screenshots) {
      failed_ |= renderer->save_screenshot(path) != Error::OK;
    }
    if (last_frame && !settings_.screenshot.empty()) {
      failed_ |= renderer->save_screenshot(settings_.screenshot) != Error::OK;
    }
  } else if (!s.screenshots.empty()) {
    log_warning("INPUT screenshot skipped: nothing is drawn without a renderer");
  }
  platform_.present();
  if (last_frame) {
    ended_ = true;
    return false;
  }

  if (settings_.pace && settings_.fixed_dt > 0.0) {
    std::this_thread::sleep_until(frame_start +
                                  std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(settings_.fixed_dt)));
  }
  return true;
}

int run_loop(Platform& platform, FrameClient& client, LoopSettings settings) {
  FrameLoop loop(platform, client, std::move(settings));
  while (loop.step()) {
  }
  return loop.exit_code();
}

}  // namespace engine
