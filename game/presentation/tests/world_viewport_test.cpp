// The 3D view's quality per platform and level, and its following of the setting.
#include "game/presentation/world_viewport.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"

namespace game {
namespace {

using framework::HostPlatform;

// Checks the step from a platform and level name to a 3D scale and MSAA count, the copying of that
// pair into render target settings, and the object that applies it again when the setting changes.
// The first two are plain function calls; the last goes through the settings signal and a callback
// that records what it is handed.
TEST(WorldViewportTest, QualityTable) {
  struct Case {
    HostPlatform platform;
    const char* level;
    ViewportQuality quality;
  };
  // Level names match by exact case: "High" on the desktop gets the fallback {1.0, 2}, not the
  // {1.0, 4} of "high". The fallback depends on the platform, as "ultra" on Android gives {1.0,
  // 0}.
  const Case cases[] = {
      {HostPlatform::ANDROID, "low", {0.85, 0}}, {HostPlatform::ANDROID, "medium", {1.0, 0}},
      {HostPlatform::ANDROID, "high", {1.0, 2}}, {HostPlatform::ANDROID, "ultra", {1.0, 0}},
      {HostPlatform::WEB, "low", {0.75, 0}},     {HostPlatform::WEB, "medium", {0.85, 0}},
      {HostPlatform::WEB, "high", {1.0, 4}},     {HostPlatform::WEB, "", {1.0, 2}},
      {HostPlatform::DESKTOP, "low", {0.75, 0}}, {HostPlatform::DESKTOP, "medium", {1.0, 2}},
      {HostPlatform::DESKTOP, "high", {1.0, 4}}, {HostPlatform::DESKTOP, "High", {1.0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(viewport_quality(c.platform, c.level), c.quality);
  }
}

TEST(WorldViewportTest, QualityReachesARenderTarget) {
  engine::RenderTargetSettings s;
  s.width = 640, s.height = 360, s.transparent = true;
  const auto low = with_quality(s, viewport_quality(HostPlatform::DESKTOP, "low"));
  EXPECT_FLOAT_EQ(low.scale_3d, 0.75f);
  EXPECT_EQ(low.msaa, 0);
  EXPECT_EQ(low.width, 640);
  EXPECT_TRUE(low.transparent);
  EXPECT_EQ(with_quality(s, viewport_quality(HostPlatform::WEB, "high")).msaa, 4);
}

TEST(WorldViewportTest, AppliesAtSetUpAndFollowsOnlyItsKey) {
  framework::FrameworkSettings settings(framework::MenuSettings::DEFAULTS());
  std::vector<ViewportQuality> seen;
  WorldViewport view;
  view.setup(
      settings, [&](const ViewportQuality& q) { seen.push_back(q); }, HostPlatform::WEB);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (ViewportQuality{1.0, 4}));
  // The test emits the signal without storing a value, so the new level has to come from the
  // signal's argument.
  settings.changed.emit("graphics_quality", "low");
  settings.changed.emit("music_volume", 3);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(view.quality(), (ViewportQuality{0.75, 0}));
}

}  // namespace
}  // namespace game
