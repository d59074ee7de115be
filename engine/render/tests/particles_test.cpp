// Particle emitters: one-shot bursts (near-simultaneous emission, gravity, fading, world space,
// the node freed when every particle has died) and continuous emitters (pre-run, birth shapes,
// lifetime randomness, scale curve and colour ramp, never freed).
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

ParticleEmitter flame() {
  ParticleEmitter e;
  e.mesh = Mesh::make(box_mesh({0.1f, 0.1f, 0.1f}));
  e.count = 8;
  e.lifetime = 0.6f;
  e.continuous = true;
  e.world_space = false;
  e.speed_min = e.speed_max = 0.0f;
  e.gravity = {0, 0, 0};
  return e;
}

TEST(Particles, ContinuousEmitterKeepsBurningFromItsPreRun) {
  World w;
  ParticleEmitter e = flame();
  e.preprocess = e.lifetime;
  const NodeId fire = w.emit(e, 0, Mat4{});
  // Pre-run for one lifetime: every particle is already out on the first frame.
  EXPECT_EQ(w.node(fire)->burst->alive_count(), 8);
  for (int i = 0; i < 100; ++i) w.update(0.05f);  // more than eight lifetimes
  ASSERT_TRUE(w.alive(fire)) << "a continuous emitter is never freed";
  EXPECT_EQ(w.node(fire)->burst->alive_count(), 8);
  // Without a pre-run the starts are spread over one lifetime: only the first is out at once.
  ParticleBurst cold(flame(), Mat4{});
  EXPECT_LT(cold.alive_count(), 8);
}

TEST(Particles, ContinuousBirthShapes) {
  struct Case {
    ParticleEmitter::Shape shape;
    float min_r, max_r;  // distance of a newborn from the centre
  };
  const Case cases[] = {{ParticleEmitter::Shape::POINT, 0.0f, 1e-4f},
                        {ParticleEmitter::Shape::SPHERE, 0.0f, 0.5f},
                        {ParticleEmitter::Shape::RING, 0.4999f, 0.5001f}};
  for (const Case& c : cases) {
    ParticleEmitter e = flame();
    e.count = 40;
    e.shape = c.shape;
    e.shape_radius = 0.5f;
    e.offset = {0, 1, 0};
    e.preprocess = 2.0f;  // several throws each
    ParticleBurst b(e, translation({3, 0, 0}));
    float nearest = 9, farthest = 0, lowest = 9, highest = -9;
    for (const Mat4& m : b.instances()->transforms()) {
      const Vec3 p = translation_of(m) - Vec3{3, 1, 0};
      nearest = std::min(nearest, length(p)), farthest = std::max(farthest, length(p));
      lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    }
    EXPECT_GE(nearest, c.min_r) << int(c.shape);
    EXPECT_LE(farthest, c.max_r) << int(c.shape);
    if (c.shape == ParticleEmitter::Shape::SPHERE) {
      EXPECT_GT(highest - lowest, 0.2f) << "a ball";
    }
    if (c.shape == ParticleEmitter::Shape::RING) {
      EXPECT_NEAR(highest - lowest, 0.0f, 1e-4f);
    }
  }
}

TEST(Particles, CurvesAndRampsOverALife) {
  const std::vector<std::pair<float, float>> curve = {{0.0f, 0.55f}, {0.27f, 1.0f}, {1.0f, 0.07f}};
  const struct {
    float t, value;
  } points[] = {{-1.0f, 0.55f}, {0.0f, 0.55f}, {0.135f, 0.775f}, {0.27f, 1.0f}, {1.0f, 0.07f},
                {2.0f, 0.07f}};
  for (const auto& p : points) EXPECT_NEAR(curve_at(curve, p.t), p.value, 1e-5f) << p.t;
  EXPECT_EQ(curve_at({}, 0.5f), 1.0f);
  const Color hot{1, 0, 0, 1}, cool{0, 0, 1, 1};
  const std::vector<std::pair<float, Color>> ramp = {
      {0.0f, hot}, {0.78f, cool}, {1.0f, {0, 0, 1, 0}}};
  EXPECT_NEAR(ramp_at(ramp, 0.39f).r, 0.5f, 1e-5f);
  EXPECT_NEAR(ramp_at(ramp, 0.89f).a, 0.5f, 1e-5f);
  EXPECT_EQ(ramp_at(ramp, 1.5f).a, 0.0f);

  // A particle late in its life is drawn at the curve's and the ramp's late values.
  ParticleEmitter e = flame();
  e.count = 1;
  e.scale_curve = curve;
  e.color_ramp = ramp;
  ParticleBurst b(e, Mat4{});
  b.update(0.585f);  // 0.975 of its life
  const Mat4& m = b.instances()->transforms()[0];
  EXPECT_NEAR(length(Vec3{m.m[0], m.m[1], m.m[2]}), curve_at(curve, 0.975f), 1e-3f);
  EXPECT_NEAR(b.instances()->colors()[0].a, ramp_at(ramp, 0.975f).a, 1e-3f);
}

TEST(Particles, LifetimeRandomnessShortensLivesWithinItsShare) {
  ParticleEmitter e = flame();
  e.count = 64;
  e.lifetime_randomness = 0.3f;
  ParticleBurst b(e, Mat4{});
  float shortest = 1, longest = 0;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 64; ++i) {
      shortest = std::min(shortest, b.life_of(i)), longest = std::max(longest, b.life_of(i));
    }
    b.update(0.3f);  // thrown again: new lives
  }
  EXPECT_GE(shortest, 0.42f - 1e-5f);
  EXPECT_LE(longest, 0.6f);
  EXPECT_LT(shortest, 0.45f) << "lives spread over the share";
  EXPECT_GT(longest, 0.57f);
}

}  // namespace
}  // namespace engine
