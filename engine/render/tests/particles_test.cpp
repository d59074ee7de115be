// One-shot particle bursts: near-simultaneous emission, gravity, fading, world space, and the
// node freed when every particle has died.
#include <gtest/gtest.h>

#include "engine/render/frame_plan.hpp"
#include "engine/render/primitives.hpp"

namespace engine {
namespace {

ParticleEmitter chips() {
  ParticleEmitter e;
  e.mesh = Mesh::make(box_mesh({0.1f, 0.1f, 0.1f}));
  e.count = 24;
  e.explosiveness = 0.9f;
  e.lifetime = 0.8f;
  e.speed_min = 2, e.speed_max = 3;
  e.spin_min = 1, e.spin_max = 4;
  e.scale_min = 0.5f, e.scale_max = 1.5f;
  return e;
}

TEST(Particles, BurstLivesThenIsFreed) {
  World w;
  Node3D anchor;
  anchor.transform = translation({5, 0, 0});
  const NodeId at = w.add(anchor);
  const NodeId burst = w.emit(chips(), at, translation({0, 1, 0}));
  ASSERT_NE(burst, 0u);
  w.update(0.05f);
  const auto& p = *w.node(burst)->burst;
  // 0.9 explosiveness: all leave within the first 0.08 s.
  EXPECT_GT(p.alive_count(), 0);
  w.update(0.05f);
  EXPECT_EQ(p.alive_count(), 24);
  // World space: moving the anchor leaves the particles where they are.
  w.set_transform(at, translation({-50, 0, 0}));
  const Vec3 first = translation_of(p.instances()->transforms()[0]);
  EXPECT_GT(first.x, 3.0f);
  EXPECT_LT(p.instances()->colors()[0].a, 1.0f) << "fading";
  FramePlan plan;
  Camera c;
  c.position = {5, 1, 10};
  c.target = {5, 1, 0};
  build_frame_plan(w, c, 1.0f, plan);
  EXPECT_EQ(plan.color.stats.instances, 24);
  for (int i = 0; i < 20 && w.alive(burst); ++i) w.update(0.05f);
  EXPECT_FALSE(w.alive(burst)) << "freed when done";
}

TEST(Particles, GravityAndDirection) {
  ParticleEmitter e = chips();
  e.explosiveness = 1.0f;
  e.spread_degrees = 0.0f;
  e.direction = {1, 0, 0};
  e.speed_min = e.speed_max = 2;
  e.gravity = {0, -10, 0};
  ParticleBurst b(e, Mat4{});
  for (int i = 0; i < 10; ++i) b.update(0.05f);
  const Vec3 p = translation_of(b.instances()->transforms()[0]);
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  EXPECT_LT(p.y, -1.0f);
  EXPECT_GT(p.y, -1.5f);
}

}  // namespace
}  // namespace engine
