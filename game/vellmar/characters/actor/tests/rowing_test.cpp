// The rowing pose on a humanoid skeleton: the trunk at the stroke's ends, planted feet, hands on
// the grip markers, the stroke's path or at rest with the oars off, and skin trimmed on the actor.
#include "game/vellmar/characters/actor/rowing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

using engine::Vec3;
using testing::expect_near;

constexpr float PI = std::numbers::pi_v<float>;
const Vec3 PALM_OFFSET{-0.015f, -0.038f, 0.03f};  // left side; x mirrors

Vec3 palm(float s) { return {PALM_OFFSET.x * s, PALM_OFFSET.y, PALM_OFFSET.z}; }

TEST(Rowing, TheTrunkLeansAndThePelvisSwingsWithTheStroke) {
  struct Case {
    float stroke, pitch, pelvis_z;
  };
  const Case cases[] = {{PI, 0.300f, 0.052f}, {0.0f, 0.020f, -0.052f}};
  const engine::Skeleton sk = testing::humanoid_skeleton();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stroke);
    EXPECT_NEAR(Rowing::pitch(k.stroke), k.pitch, 5e-4f);
    Rowing row;
    row.stroke = k.stroke;
    engine::Pose p(sk);
    const Vec3 hips = p.origin(0);
    row.process(p, 0.016f);
    ASSERT_TRUE(testing::pose_finite(p));
    const float load = Rowing::load(k.stroke);
    EXPECT_NEAR(load, 0.4067f, 1e-4f);
    expect_near(p.origin(0) - hips, {0.0f, -0.04f - 0.026f * load, k.pelvis_z});
    // Spine and chest together lean by the pitch; the head keeps 0.32 of it.
    const float p_ = Rowing::pitch(k.stroke);
    EXPECT_NEAR(engine::angle_of(p.global(sk.find("Chest")).rotation), p_, 1e-4f);
    EXPECT_NEAR(engine::angle_of(p.global(sk.find("Head")).rotation), 0.32f * p_, 1e-4f);
    // Both feet stay where they stood, set a little wide and staggered, soles flat.
    for (std::string_view side : pose::SIDES) {
      const float s = pose::side_sign(side);
      const int foot = sk.find(pose::side_bone(side, "Foot"));
      expect_near(p.origin(foot),
                  sk.rest_global(foot).translation + Vec3{0.042f * s, 0.0f, 0.068f * s}, 2e-4f);
      EXPECT_LT(engine::angle_of(p.global(foot).rotation *
                                 engine::conjugate(sk.rest_global(foot).rotation)),
                1e-3f);
    }
  }
}

TEST(Rowing, WithTheOarsOffTheHandsRestBeforeTheBody) {
  const engine::Skeleton sk = testing::humanoid_skeleton();
  Rowing row;
  row.holding_oars = false;
  row.stroke = PI;
  engine::Pose p(sk);
  row.process(p, 0.016f);
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    const int hand = sk.find(pose::side_bone(side, "Hand"));
    const int upper = sk.find(pose::side_bone(side, "UpperArm"));
    // The wrist goes toward the rest point as far as the arm reaches (this figure's arms end a
    // little short of it, so they stretch out toward it).
    const Vec3 shoulder = p.origin(upper), goal = Vec3{0.18f * s, 0.45f, 0.24f} - palm(s);
    const float span = 0.19f + 0.175f;
    const float reach = std::min(engine::length(goal - shoulder), span - 0.001f);
    expect_near(p.origin(hand), shoulder + engine::normalize(goal - shoulder) * reach, 2e-3f);
    // The hand's length runs from the wrist toward the grip.
    const engine::Quat turn =
        p.global(hand).rotation * engine::conjugate(sk.rest_global(hand).rotation);
    expect_near(engine::rotate(turn, engine::normalize(Vec3{0.948f * s, -0.317f, -0.021f})),
                engine::normalize(palm(s)), 1e-3f);
  }
}

TEST(Rowing, HandsFollowTheGripMarkersOrTheStrokesPath) {
  const engine::Skeleton sk = testing::humanoid_skeleton();
  engine::World world;
  engine::Node3D figure;
  figure.transform = engine::multiply(
      engine::multiply(engine::translation({3.0f, 0.5f, -2.0f}), engine::rotation(0.7f, {0, 1, 0})),
      engine::scaling({0.33f, 0.33f, 0.33f}));
  const engine::NodeId skeleton = world.add(figure);
  // Markers placed at known skeleton-space points, through the figure's transform.
  const Vec3 left_at{0.17f, 0.52f, 0.2f}, right_at{-0.2f, 0.5f, 0.16f};
  engine::Node3D marker;
  marker.transform = engine::translation(engine::transform_point(figure.transform, left_at));
  const engine::NodeId left = world.add(marker);
  marker.transform = engine::translation(engine::transform_point(figure.transform, right_at));
  const engine::NodeId right = world.add(marker);
  Rowing row;
  row.world = &world;
  row.skeleton_node = skeleton;
  row.left_grip = left;
  row.right_grip = right;
  row.stroke = 2.0f;
  engine::Pose p(sk);
  row.process(p, 0.016f);
  expect_near(p.origin(sk.find("LeftHand")) + palm(1), left_at, 1e-3f);
  expect_near(p.origin(sk.find("RightHand")) + palm(-1), right_at, 1e-3f);
  // A missing marker: the hand traces the stroke's path.
  row.right_grip = 0;
  row.stroke = PI * 0.5f;
  expect_near(row.grip_point(-1.0f), {-0.18f, 0.465f, 0.07f}, 1e-5f);
  row.stroke = PI;
  expect_near(row.grip_point(-1.0f), {-0.18f, 0.465f - 0.018f, 0.22f}, 1e-5f);
}

using RowingActorTest = testing::ActorTest;

TEST_F(RowingActorTest, ARowerTrimsTheSkinUnderItsClothes) {
  Actor& a = make();
  EXPECT_FALSE(a.trim_covered_skin);
  auto row = std::make_shared<Rowing>();
  Rowing::install(a, row);
  EXPECT_TRUE(a.trim_covered_skin);
  EXPECT_EQ(a.animator()->hook("Rowing"), row.get());
  EXPECT_EQ(row->skeleton_node, a.skeleton_node());
  row->stroke = 1.0f;
  a.process(0.016f);
  EXPECT_TRUE(testing::pose_finite(a.animator()->pose()));
  // A pose that shows skin can keep it.
  Actor& b = make();
  auto bare = std::make_shared<Rowing>();
  bare->trims_covered_skin = false;
  Rowing::install(b, bare);
  EXPECT_FALSE(b.trim_covered_skin);
}

}  // namespace
}  // namespace vellmar
