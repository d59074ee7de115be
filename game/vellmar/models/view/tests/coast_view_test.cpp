// The coast's scenery in a world: one ground with its road mask, four wood batches bound to
// the see-through foliage, built once.
#include <gtest/gtest.h>

#include "game/vellmar/models/coastal_landscape.hpp"
#include "game/vellmar/models/view/coast_view.hpp"

namespace vellmar::view {
namespace {

// The fake loaders hand out fixed ids, so no shader or image is loaded. Calling build twice on one
// scenery must leave a single mask, the planted count and four batches, which a second pass would
// double.
TEST(CoastView, GroundMaskAndWoodsBuiltOnce) {
  engine::World world;
  ModelMaterials materials([](const std::string&) -> engine::ShaderId { return 3; },
                           [](const std::string&) -> engine::TextureId { return 2; });
  int masks = 0;
  engine::TextureDesc seen;
  const auto make_mask = [&](const engine::TextureDesc& d, const std::uint8_t*, std::size_t bytes) {
    ++masks;
    seen = d;
    // R8 holds one byte per pixel, so the byte count must equal width times height.
    EXPECT_EQ(bytes, std::size_t(Coast::SIZE.x * Coast::SIZE.y));
    return engine::TextureId(55);
  };
  CoastScenery coast;
  coast.build(world, materials, make_mask, 10.2f);
  coast.build(world, materials, make_mask, 10.2f);
  EXPECT_EQ(masks, 1);
  EXPECT_EQ(seen.format, engine::TextureFormat::R8);
  EXPECT_EQ(seen.width, Coast::SIZE.x);
  const engine::Node3D* ground = world.node(coast.ground);
  ASSERT_NE(ground, nullptr);
  // 55 comes only from make_mask, while the texture loader gives 2, so this value shows that the
  // generated mask reached the ground's material.
  EXPECT_EQ(ground->material_override->textures.at("road_mask"), 55u);
  int planted = 0;
  for (engine::NodeId batch : coast.woods) {
    const engine::Node3D* n = world.node(batch);
    ASSERT_NE(n, nullptr);
    planted += n->multimesh->capacity();
  }
  // Summed over the batches, the capacity must match the planting list, so no plant is dropped or
  // counted twice.
  EXPECT_EQ(planted, int(Coast::plant_woods().size()));
  EXPECT_EQ(coast.cutaway.batches().size(), 4u);
}

// Without build, the ground id stays 0 and the world holds nothing but the four batches.
TEST(CoastView, WoodsAloneForTheRegionalMap) {
  engine::World world;
  ModelMaterials materials([](const std::string&) -> engine::ShaderId { return 3; },
                           [](const std::string&) -> engine::TextureId { return 2; });
  CoastScenery coast;
  coast.plant_woods(world, materials);
  EXPECT_EQ(coast.ground, 0u);
  EXPECT_EQ(coast.cutaway.batches().size(), 4u);
  EXPECT_EQ(world.node_count(), 4u);
}

}  // namespace
}  // namespace vellmar::view
