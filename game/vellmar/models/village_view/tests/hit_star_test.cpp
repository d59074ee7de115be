// The battle's hit star: it faces the camera wherever the camera stands, rolls in its plane, is
// larger when heavy, and is gone after 0.3 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/math3d.hpp"
#include "game/vellmar/models/village_view/slash_trails.hpp"

namespace vellmar {
namespace {

engine::Vec3 column(const engine::Mat4& m, int c) {
  return {m.m[c * 4 + 0], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

TEST(HitStar, FacesTheCameraFromAnySideAndFades) {
  struct Case {
    engine::Vec3 eye;
  };
  for (const Case& c : {Case{{0, 0, 5}}, Case{{4, 3, -6}}, Case{{-7, 2, 1}}}) {
    engine::World world;
    std::unique_ptr<Slash> slash = make_slash();
    slash->impact(world, 0, {1.0f, 0.5f, 2.0f}, 0, false);
    ASSERT_EQ(slash->live(), 1u);
    engine::Camera camera;
    camera.position = c.eye;
    camera.target = {1.0f, 0.5f, 2.0f};
    slash->update(world, camera, 0.05);
    engine::NodeId star = 0;
    world.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.name == "HitStar") star = id;
    });
    ASSERT_NE(star, 0u);
    const engine::Mat4 m = world.global_transform(star);
    const engine::Vec3 at = engine::translation_of(m);
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    // The star's face (+z) points at the eye.
    const engine::Vec3 face = engine::normalize(column(m, 2));
    const engine::Vec3 to_eye = engine::normalize(c.eye - at);
    EXPECT_NEAR(engine::dot(face, to_eye), 1.0f, 1e-4f);
    // Rolled 0.55 in its plane: its x axis is off the camera's right by that angle.
    const engine::Vec3 x = engine::normalize(column(m, 0));
    EXPECT_NEAR(engine::dot(x, engine::camera_right(camera)), std::cos(0.55f), 1e-4f);
    slash->update(world, camera, 0.3);
    EXPECT_EQ(slash->live(), 0u);
    EXPECT_FALSE(world.alive(star));
  }
}

TEST(HitStar, HeavyStarsAreLarger) {
  engine::World world;
  std::unique_ptr<Slash> slash = make_slash();
  slash->impact(world, 0, {}, 0, false);
  slash->impact(world, 0, {}, 0, true);
  std::vector<float> reach;
  world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.name != "HitStar") return;
    float r = 0.0f;
    for (const engine::Vec3& p : n.mesh->data().positions) r = std::max(r, engine::length(p));
    reach.push_back(r);
  });
  ASSERT_EQ(reach.size(), 2u);
  EXPECT_GT(reach[1], reach[0] * 1.3f);
}

}  // namespace
}  // namespace vellmar
