// The coast's ground as the coastal watch makes it, on a real GL ES 3 context without a display:
// the watch builds its board before it has a renderer, so the ground's material must still get
// its program and tile atlas when the watch's materials resolve at its first picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/coast/coast_view.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar {
namespace {

TEST(CoastGroundGl, TheGroundBuiltBeforeItsRendererIsDrawnOnceItResolves) {
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = 64;
  config.height = 64;
  std::unique_ptr<engine::Platform> platform = engine::make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  engine::Renderer* renderer = platform->renderer();
  ASSERT_NE(renderer, nullptr);

  engine::World world;
  view::ModelMaterials materials;  // no renderer yet, as the watch's
  view::CoastScenery coast;
  coast.build(
      world, materials,
      [renderer](const engine::TextureDesc& d, const std::uint8_t* texels, std::size_t bytes) {
        return renderer->create_texture(d, texels, bytes);
      },
      10.2f);
  const engine::Node3D* ground = world.node(coast.ground);
  ASSERT_NE(ground, nullptr);
  ASSERT_TRUE(ground->material_override);
  materials.resolve(*renderer);
  const engine::Material& paint = *ground->material_override;
  EXPECT_NE(paint.shader, 0u) << "without a program the renderer skips the whole ground";
  ASSERT_TRUE(paint.textures.count("atlas"));
  EXPECT_NE(paint.textures.at("atlas"), 0u);
  EXPECT_NE(paint.textures.at("road_mask"), 0u);
  EXPECT_NE(paint.textures.at("field_mask"), 0u);
}

}  // namespace
}  // namespace vellmar
