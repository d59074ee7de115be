// The lesson's veil drawn by its shader on a real GL ES 3 context without a display: the veil's
// colour over the screen, clear holes with rounded corners and soft edges, unused slots ignored.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_library.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_spotlight.hpp"

namespace vellmar {
namespace {

constexpr int W = 320, H = 240;

TEST(SpotlightMaskGl, VeilsTheScreenAndLeavesRoundedSoftHoles) {
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = W;
  config.height = H;
  std::unique_ptr<engine::Platform> platform = engine::make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  engine::Renderer* renderer = platform->renderer();
  ASSERT_NE(renderer, nullptr);
  const engine::ShaderId shader = engine::ui_shaders().get(SpotlightMask::SHADER);
  ASSERT_NE(shader, 0u) << "the shader is packaged";

  SpotlightMask mask;
  // One hole in use; a second rectangle in the next slot must be ignored by the count.
  mask.set_holes({engine::ui::Rect2{{100, 60}, {120, 80}}}, {float(W), float(H)});
  mask.holes[1] = {0, 0, 60, 60};
  renderer->begin_frame(W, H);
  renderer->clear(engine::WHITE);
  engine::DrawList list;
  list.add_shader_rect({0, 0, float(W), float(H)}, shader, mask.shader_params(), mask.mask_color);
  renderer->draw(list);
  const engine::Image img = renderer->read_pixels();
  const auto red = [&img](int x, int y) { return img.pixel(x, y)[0] / 255.0f; };
  // White under the veil: 0.32 of white plus 0.68 of the veil's red.
  const float veiled = 0.32f + 0.68f * 0.05f;
  struct Probe {
    const char* what;
    int x, y;
    float red;
  };
  const std::vector<Probe> probes{
      {"veil", 300, 200, veiled},
      {"the unused slot stays veiled", 20, 20, veiled},
      {"hole centre", 160, 100, 1.0f},
      {"just inside an edge", 104, 100, 1.0f},
      {"just outside an edge", 96, 100, veiled},
      {"rounded corner", 101, 61, veiled},
  };
  for (const Probe& p : probes) EXPECT_NEAR(red(p.x, p.y), p.red, 3.0f / 255.0f) << p.what;
  // The edge is soft: the pixel on it lies between clear and veiled.
  const float edge = red(100, 100);
  EXPECT_GT(edge, veiled + 0.05f);
  EXPECT_LT(edge, 1.0f - 0.05f);
}

}  // namespace
}  // namespace vellmar
