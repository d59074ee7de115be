// Graphics-quality levels per platform for the 3D view.
#include "game/presentation/world_viewport.hpp"

#include <nlohmann/json.hpp>

#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"

namespace game {

using framework::HostPlatform;

namespace {
// Turns a graphics-quality level into a render scale and a sample count for the platform and
// passes them to a sink. setup stores the sink and platform, applies the present level through
// _apply, and repeats that when the setting changes. A sink from target_sink writes the result
// into a render target. The slot here holds the one shared settings pointer, not owned, which the
// setup without a settings argument looks up.
framework::FrameworkSettings*& settings_slot() {
  static framework::FrameworkSettings* settings = nullptr;
  return settings;
}
}  // namespace

void set_viewport_settings(framework::FrameworkSettings* settings) { settings_slot() = settings; }
framework::FrameworkSettings* viewport_settings() { return settings_slot(); }

ViewportQuality viewport_quality(HostPlatform platform, std::string_view level) {
  // Any other text, the empty one included, takes the fourth column: on WEB "high" gives scale 1.0
  // with 4 samples, "" gives 1.0 with 2.
  const int i = level == "low" ? 0 : level == "medium" ? 1 : level == "high" ? 2 : 3;
  static constexpr ViewportQuality ANDROID[4] = {{0.85, 0}, {1.0, 0}, {1.0, 2}, {1.0, 0}};
  static constexpr ViewportQuality WEB[4] = {{0.75, 0}, {0.85, 0}, {1.0, 4}, {1.0, 2}};
  static constexpr ViewportQuality OTHER[4] = {{0.75, 0}, {1.0, 2}, {1.0, 4}, {1.0, 2}};
  switch (platform) {
    case HostPlatform::ANDROID:
      return ANDROID[i];
    case HostPlatform::WEB:
      return WEB[i];
    default:
      return OTHER[i];
  }
}

engine::RenderTargetSettings with_quality(engine::RenderTargetSettings settings,
                                          const ViewportQuality& quality) {
  settings.scale_3d = static_cast<float>(quality.render_scale);
  settings.msaa = quality.msaa_samples;
  return settings;
}

WorldViewport::Sink WorldViewport::target_sink(engine::Renderer& renderer,
                                               engine::RenderTargetId target) {
  // Keeps a reference to the renderer, which must outlive the sink. The target's settings are read
  // afresh at each call, so its current size survives, and an unknown target is skipped.
  return [&renderer, target](const ViewportQuality& q) {
    if (const engine::RenderTargetSettings* s = renderer.render_target(target))
      renderer.set_render_target(target, with_quality(*s, q));
  };
}

void WorldViewport::setup(framework::FrameworkSettings& settings, Sink sink,
                          HostPlatform platform) {
  // Sink and platform must be in place before _apply, which reads both.
  sink_ = std::move(sink);
  platform_ = platform;
  const auto level = settings.value("graphics_quality");
  _apply(level.is_string() ? level.get<std::string>() : std::string());
  // The handler captures this, so the view must stay at its address while connected.
  settings.changed.connect(tracker_, [this](const std::string& key, const nlohmann::json& v) {
    if (key == "graphics_quality") _apply(v.is_string() ? v.get<std::string>() : std::string());
  });
}

void WorldViewport::setup(Sink sink, HostPlatform platform) {
  // Looked up only at this call; settings registered later are not followed.
  if (framework::FrameworkSettings* settings = viewport_settings()) {
    setup(*settings, std::move(sink), platform);
    return;
  }
  sink_ = std::move(sink);
  platform_ = platform;
  const nlohmann::json level = framework::MenuSettings::defaults(platform)["graphics_quality"];
  _apply(level.is_string() ? level.get<std::string>() : std::string());
}

void WorldViewport::_apply(std::string_view level) {
  quality_ = viewport_quality(platform_, level);
  // Set before the sink runs, so a sink asking low_detail() gets the new answer.
  low_detail_ = level == "low";
  if (sink_) sink_(quality_);
}

}  // namespace game
