// The hunter's character: his look, lighting and trimmed skin, his build against the world scale,
// the straw hat widened and flattened on his head, and his idle motion.
#include "game/vellmar/models/village_view/figures/hunter_figure.hpp"

#include <gtest/gtest.h>

#include "engine/render/math3d.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"

namespace vellmar {
namespace {

TEST(HunterFigure, HeStandsInHisLookAndBuildUnderHisStrawHat) {
  engine::World world;
  const std::unique_ptr<Actor> hunter = Hunter::figure(world, 0, {3.0f, 0.5f, -2.0f});
  ASSERT_TRUE(hunter->entered());
  EXPECT_EQ(hunter->appearance, Hunter::look());
  EXPECT_TRUE(hunter->village_lighting);
  EXPECT_TRUE(hunter->trim_covered_skin);
  EXPECT_EQ(hunter->surface(figure::BODY)->mesh.rest(), FigureLibrary::shared().body_clothed);
  EXPECT_EQ(hunter->slot("outfit").part, "Outfit_M02");
  EXPECT_EQ(hunter->slot("headwear").part, "Headwear_S01");
  EXPECT_EQ(hunter->motion, "Idle");

  // Placed at the point, a unit step along each axis stretched by his build.
  const engine::Mat4& root = world.node(hunter->root())->transform;
  const engine::Vec3 at = engine::transform_point(root, {0, 0, 0});
  EXPECT_NEAR(at.x, 3.0f, 1e-5f);
  EXPECT_NEAR(at.y, 0.5f, 1e-5f);
  EXPECT_NEAR(at.z, -2.0f, 1e-5f);
  const float s = Stature::WORLD_SCALE;
  EXPECT_NEAR(engine::length(engine::transform_vector(root, {1, 0, 0})), s * 1.17f, 1e-5f);
  EXPECT_NEAR(engine::length(engine::transform_vector(root, {0, 1, 0})), s * 1.08f, 1e-5f);
  EXPECT_NEAR(engine::length(engine::transform_vector(root, {0, 0, 1})), s * 1.14f, 1e-5f);

  // The hat: 1.12 wider, 0.9 as tall, its brim's middle where it was.
  const Actor::Slot& hat = hunter->slot("headwear");
  const engine::Mat4& shaped = world.node(hat.node)->transform;
  const engine::Aabb box = engine::mesh_bounds(*hat.mesh.rest());
  const engine::Vec3 brim{(box.min.x + box.max.x) / 2, box.min.y, (box.min.z + box.max.z) / 2};
  const engine::Vec3 kept = engine::transform_point(shaped, brim);
  EXPECT_NEAR(kept.x, brim.x, 1e-4f);
  EXPECT_NEAR(kept.y, brim.y, 1e-4f);
  EXPECT_NEAR(kept.z, brim.z, 1e-4f);
  EXPECT_NEAR(engine::length(engine::transform_vector(shaped, {1, 0, 0})), 1.12f, 1e-5f);
  EXPECT_NEAR(engine::length(engine::transform_vector(shaped, {0, 1, 0})), 0.9f, 1e-5f);
  EXPECT_NEAR(engine::length(engine::transform_vector(shaped, {0, 0, 1})), 1.12f, 1e-5f);
  hunter->leave();
}

}  // namespace
}  // namespace vellmar
