// The 3D village view's render scale and multisampling, following the graphics-quality setting.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/render/renderer.hpp"
#include "framework/settings/host_platform.hpp"

namespace framework {
class FrameworkSettings;
}

namespace game {

struct ViewportQuality {
  // Fraction of the output resolution at which the 3D scene is drawn.
  double render_scale = 1.0;
  // Multisample anti-aliasing samples of the 3D scene; 0 for none.
  int msaa_samples = 0;
  bool operator==(const ViewportQuality&) const = default;
};

// The quality of a "graphics_quality" level ("low", "medium", "high" or any other text).
ViewportQuality viewport_quality(framework::HostPlatform platform, std::string_view level);

// A render target's settings with the quality's 3D scale and multisampling.
engine::RenderTargetSettings with_quality(engine::RenderTargetSettings settings,
                                          const ViewportQuality& quality);

// The settings the game's 3D views follow: the application sets its own once they have started
// and clears them when it shuts down. None in tests and tools until they set some.
void set_viewport_settings(framework::FrameworkSettings* settings);
framework::FrameworkSettings* viewport_settings();

class WorldViewport {
 public:
  using Sink = std::function<void(const ViewportQuality&)>;
  // Applies the current "graphics_quality" to `sink` now and again on every change of that key.
  void setup(framework::FrameworkSettings& settings, Sink sink,
             framework::HostPlatform platform = framework::host_platform());
  // The same over viewport_settings(); without any, the platform's default level, once.
  void setup(Sink sink, framework::HostPlatform platform = framework::host_platform());
  // The sink that gives a render target of `renderer` the quality (its size stays).
  static Sink target_sink(engine::Renderer& renderer, engine::RenderTargetId target);
  const ViewportQuality& quality() const { return quality_; }
  // The level applied last is "low": views with a lighter form of their world draw it.
  bool low_detail() const { return low_detail_; }

 private:
  void _apply(std::string_view level);
  Sink sink_;
  framework::HostPlatform platform_ = framework::HostPlatform::DESKTOP;
  ViewportQuality quality_;
  bool low_detail_ = false;
  engine::Tracker tracker_;
};

}  // namespace game
