// The headless back end: frames run, nothing is drawn, no display or GL is touched.
#include <atomic>
#include <csignal>

#include "engine/platform/platform.hpp"

namespace engine {

namespace {

std::atomic<bool> g_signalled{false};

extern "C" void on_stop_signal(int) { g_signalled = true; }

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformConfig& config) : config_(config) {}

  Backend backend() const override { return Backend::HEADLESS; }
  bool start(std::string*) override {
    // Ctrl+C or a stop from the process manager ends the loop cleanly (saves get written).
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    return true;
  }
  void poll(std::vector<InputEvent>&, std::vector<WindowEvent>&) override {}
  bool quit_requested() const override { return quit_ || g_signalled; }
  void request_quit() override { quit_ = true; }
  Renderer* renderer() override { return nullptr; }
  void present() override {}
  Size screen_size() const override { return {config_.width, config_.height}; }
  Size window_size() const override { return {config_.width, config_.height}; }
  Size drawable_size() const override { return {config_.width, config_.height}; }
  void set_text_input(bool) override {}

 private:
  PlatformConfig config_;
  bool quit_ = false;
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform(const PlatformConfig& config) {
  return std::make_unique<HeadlessPlatform>(config);
}

}  // namespace engine
