// The coast's scenery in a world: one ground with its road mask, the grass batches of its 40
// chunks, the wood batches (one per kind and patch) bound to the see-through foliage, built
// once; a view of one end of the road leaves the far woods out.
#include "game/vellmar/models/view/coast/coast_view.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/frame_plan.hpp"

#include "game/vellmar/models/coast/coastal_landscape.hpp"

namespace vellmar::view {
namespace {

TEST(CoastView, GroundMaskAndWoodsBuiltOnce) {
  engine::World world;
  ModelMaterials materials([](const std::string&) -> engine::ShaderId { return 3; },
                           [](const std::string&) -> engine::TextureId { return 2; });
  // The road mask, then a field mask with no tilled texel.
  std::vector<engine::TextureDesc> seen;
  std::vector<std::uint8_t> last;
  const auto make_mask = [&](const engine::TextureDesc& d, const std::uint8_t* texels,
                             std::size_t bytes) {
    seen.push_back(d);
    last.assign(texels, texels + bytes);
    EXPECT_EQ(bytes, std::size_t(d.width * d.height));
    return engine::TextureId(55 + seen.size() - 1);
  };
  CoastScenery coast;
  coast.build(world, materials, make_mask, 10.2f);
  coast.build(world, materials, make_mask, 10.2f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].format, engine::TextureFormat::R8);
  EXPECT_EQ(seen[0].width, Coast::SIZE.x);
  EXPECT_EQ(seen[0].height, Coast::SIZE.y);
  EXPECT_EQ(seen[1].format, engine::TextureFormat::R8);
  EXPECT_EQ(last, std::vector<std::uint8_t>{0});
  const engine::Node3D* ground = world.node(coast.ground);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->material_override->textures.at("road_mask"), 55u);
  EXPECT_EQ(ground->material_override->textures.at("field_mask"), 56u);
  // One grass batch a chunk, drawn as the village's are: the card in the grass paint with the
  // coast's road mask at its origin, no shadow, every tuft an instance.
  ASSERT_EQ(coast.grass_batches.size(), Coast::grass_chunks().size());
  EXPECT_EQ(coast.grass.patches.size(), 40u);
  std::size_t tufts = 0;
  for (engine::NodeId id : coast.grass_batches) {
    const engine::Node3D* n = world.node(id);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name.rfind("GroundFlora_", 0), 0u);
    EXPECT_EQ(n->shadow, engine::ShadowCasting::OFF);
    EXPECT_EQ(n->layers, engine::LAYER_GROUND);
    ASSERT_EQ(n->multimesh->mesh->surface_count(), 1u);
    EXPECT_EQ(n->multimesh->mesh->data().surfaces[0].material, coast.grass_paint);
    tufts += std::size_t(n->multimesh->capacity());
  }
  EXPECT_EQ(world.node(coast.grass_batches.front())->name, "GroundFlora_-2_-7");
  const Coast land;
  std::size_t sampled = 0;
  for (const Cell chunk : Coast::grass_chunks())
    sampled += coast.grass.sample_chunk(land, chunk).poses.size();
  EXPECT_EQ(tufts, sampled);
  EXPECT_EQ(coast.grass_paint->textures.at("road_mask"), 55u);
  EXPECT_EQ(coast.grass_paint->textures.at("field_mask"), 56u);
  EXPECT_EQ(coast.grass_paint->params.at("road_mask_origin").v[1], float(Coast::ORIGIN.y));
  EXPECT_EQ(coast.grass_paint->cull, engine::CullMode::NONE);
  // Every tree planted once, each batch one kind's trees within one patch, and every batch
  // see-through.
  int planted = 0;
  for (engine::NodeId batch : coast.woods) {
    const engine::Node3D* n = world.node(batch);
    ASSERT_NE(n, nullptr);
    planted += n->multimesh->capacity();
    const std::vector<engine::Mat4>& at = n->multimesh->transforms();
    for (const engine::Mat4& m : at) {
      EXPECT_EQ(std::floor(m.m[12] / CoastScenery::WOODS_PATCH),
                std::floor(at.front().m[12] / CoastScenery::WOODS_PATCH));
      EXPECT_EQ(std::floor(m.m[14] / CoastScenery::WOODS_PATCH),
                std::floor(at.front().m[14] / CoastScenery::WOODS_PATCH));
    }
  }
  EXPECT_EQ(planted, int(Coast::plant_woods().size()));
  EXPECT_EQ(coast.cutaway.bound(), coast.woods);
}

TEST(CoastView, AViewOfOneEndLeavesTheFarWoodsOut) {
  engine::World world;
  ModelMaterials materials([](const std::string&) -> engine::ShaderId { return 3; },
                           [](const std::string&) -> engine::TextureId { return 2; });
  CoastScenery coast;
  coast.plant_woods(world, materials);
  const auto drawn = [&](const engine::Camera& camera) {
    engine::FramePlan plan;
    engine::PlanOptions options;
    options.shadows = false;
    engine::build_frame_plan(world, camera, 16.0f / 9.0f, plan, options);
    return plan.color.stats.instances;
  };
  // From high above the middle every tree is in view; close over the southern end only the
  // nearby ones are drawn, still as few draws as there are kinds' surfaces.
  engine::Camera whole;
  whole.position = {3.0f, 300.0f, -29.0f};
  whole.target = {3.0f, 0.0f, -29.0f};
  whole.up = {0.0f, 0.0f, -1.0f};
  whole.far_plane = 1000.0f;
  EXPECT_EQ(drawn(whole), int(Coast::plant_woods().size()));
  engine::Camera south;
  south.position = {3.0f, 12.0f, 8.0f};
  south.target = {3.0f, 0.0f, 0.0f};
  south.far_plane = 40.0f;
  const int near = drawn(south);
  EXPECT_GT(near, 0);
  EXPECT_LT(near, int(Coast::plant_woods().size()) / 2);
}

TEST(CoastView, WoodsAloneForTheRegionalMap) {
  engine::World world;
  ModelMaterials materials([](const std::string&) -> engine::ShaderId { return 3; },
                           [](const std::string&) -> engine::TextureId { return 2; });
  CoastScenery coast;
  coast.plant_woods(world, materials);
  EXPECT_EQ(coast.ground, 0u);
  EXPECT_EQ(coast.cutaway.bound(), coast.woods);
  EXPECT_EQ(world.node_count(), coast.woods.size());
}

}  // namespace
}  // namespace vellmar::view
