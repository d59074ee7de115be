// An offscreen GL ES 3 context for tests that draw the real village view, with the figure
// library's GPU path bound to it for as long as the context lives: a test that stops early on a
// failed assertion still unbinds it, so no later test draws figures through a dead context.
#pragma once

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"

namespace vellmar::testing {

struct OffscreenGl {
  std::unique_ptr<engine::Platform> platform;
  std::string error;  // why there is no context, when there is none

  OffscreenGl(int width = 1280, int height = 720) {
    engine::set_log_quiet(true);
    engine::PlatformConfig config;
    config.backend = engine::Backend::OFFSCREEN;
    config.width = width;
    config.height = height;
    platform = engine::make_platform(config);
    if (!platform->start(&error)) {
      platform.reset();
      return;
    }
    FigureLibrary::use_gpu(figure_gpu(*platform->renderer()));
  }
  ~OffscreenGl() {
    if (platform) FigureLibrary::use_gpu(FigureGpu{});
  }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  explicit operator bool() const { return platform != nullptr; }
  engine::Renderer& renderer() const { return *platform->renderer(); }
};

}  // namespace vellmar::testing
