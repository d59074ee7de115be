// The pose conventions and the two-bone limb solver on small skeletons: reaches within range, the
// far and near clamps, and the degenerate goals, poles and frames that must leave bones alone.
#include "game/vellmar/characters/actor/limb_solver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

using engine::Quat;
using engine::Vec3;
using testing::expect_near;

constexpr float AB = 0.3f, BC = 0.25f;

struct Limb {
  engine::Skeleton skeleton = testing::limb_skeleton();
  engine::Pose pose{skeleton};
  Vec3 a() const { return pose.origin(1); }
  Vec3 b() const { return pose.origin(2); }
  Vec3 c() const { return pose.origin(3); }
};

TEST(LimbSolver, TipReachesGoalsInRangeAndBendsTowardThePole) {
  struct Case {
    Vec3 offset, pole;
  };
  const Case cases[] = {
      {{0.1f, -0.35f, 0.15f}, {0, 0, 1}},
      {{-0.2f, -0.1f, 0.2f}, {0, -1, 0}},
      {{0.05f, 0.3f, -0.2f}, {1, 0.2f, 0}},
      {{0.0f, 0.0f, 0.12f}, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    Limb limb;
    const Vec3 goal = limb.a() + k.offset;
    ASSERT_TRUE(pose::solve(limb.pose, "Upper", "Lower", "Tip", goal, k.pole));
    expect_near(limb.c(), goal);
    // Bone lengths kept; the elbow lies on the pole's side of the reach line.
    EXPECT_NEAR(engine::length(limb.b() - limb.a()), AB, 1e-4f);
    EXPECT_NEAR(engine::length(limb.c() - limb.b()), BC, 1e-4f);
    const Vec3 d = engine::normalize(k.offset);
    const Vec3 side = k.pole - d * engine::dot(k.pole, d);
    EXPECT_GT(engine::dot(limb.b() - limb.a(), side), 0.0f);
  }
}

TEST(LimbSolver, FarAndNearGoalsClampTheReachAlongTheGoalDirection) {
  struct Case {
    Vec3 direction;
    float distance, reach;
  };
  const Case cases[] = {
      {{0.3f, -0.8f, 0.2f}, 2.0f, AB + BC - 0.001f},
      {{0.0f, 0.0f, 1.0f}, AB + BC, AB + BC - 0.001f},
      {{-0.5f, 0.2f, 0.4f}, 0.01f, AB - BC + 0.001f},
      {{0.0f, -1.0f, 0.3f}, 0.0f + 0.03f, AB - BC + 0.001f},
  };
  for (const Case& k : cases) {
    Limb limb;
    const Vec3 d = engine::normalize(k.direction);
    ASSERT_TRUE(pose::solve(limb.pose, "Upper", "Lower", "Tip", limb.a() + d * k.distance,
                            {0.4f, 0.3f, -0.6f}));
    expect_near(limb.c(), limb.a() + d * k.reach);
  }
}

TEST(LimbSolver, DegenerateRequestsLeaveTheLimbAsAnimated) {
  struct Case {
    const char* what;
    Vec3 goal_offset, pole;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"pole along the reach", {0.0f, -0.4f, 0.0f}, {0.0f, -2.0f, 0.0f}},
      {"pole against the reach", {0.2f, 0.1f, 0.0f}, {-0.6f, -0.3f, 0.0f}},
      {"zero pole", {0.2f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"goal on the root", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {"goal not a number", {nan, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {"pole not a number", {0.2f, 0.1f, 0.0f}, {0.0f, nan, 1.0f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Limb limb;
    limb.pose.tilt(1, {0, 0, 1}, 0.3f);  // an animated pose, not the rest
    const auto before = limb.pose.locals();
    EXPECT_FALSE(pose::solve(limb.pose, 1, 2, 3, limb.a() + k.goal_offset, k.pole));
    EXPECT_TRUE(testing::pose_finite(limb.pose));
    EXPECT_TRUE(testing::same_rotations(before, limb.pose));
  }
  Limb limb;
  EXPECT_FALSE(pose::solve(limb.pose, "Upper", "Elbow", "Tip", {0, 0, 0}, {0, 0, 1}));
}

TEST(PoseConventions, JointRotationTiltResetAndAim) {
  Limb limb;
  const Quat wanted = engine::quat_axis_angle(engine::normalize(Vec3{1, 2, 0.5f}), 1.1f);
  pose::set_joint_rotation(limb.pose, "Lower", wanted);
  EXPECT_NEAR(std::fabs(engine::dot(limb.pose.global(2).rotation, wanted)), 1.0f, 1e-5f);
  // A tilt about +x tips the top forward (toward +z).
  Limb upright;
  const int up = 2;
  pose::set_joint_rotation(upright.pose, up, Quat{});
  pose::tilt(upright.pose, up, pose::AXIS_X, 0.5f);
  const Vec3 tip = upright.pose.origin(3) - upright.pose.origin(up);  // hangs down: -y
  EXPECT_NEAR(tip.z, -0.25f * std::sin(0.5f), 1e-5f);
  pose::reset(upright.pose, up);
  EXPECT_NEAR(std::fabs(engine::dot(upright.pose.local(up).rotation,
                                    upright.skeleton.bone(up).rest.rotation)),
              1.0f, 1e-6f);
  // Aim turns the bone's child onto the target direction.
  const Vec3 target = limb.pose.origin(2) + Vec3{0.1f, 0.05f, 0.3f};
  ASSERT_TRUE(pose::aim(limb.pose, "Lower", "Tip", target));
  expect_near(engine::normalize(limb.pose.origin(3) - limb.pose.origin(2)),
              engine::normalize(Vec3{0.1f, 0.05f, 0.3f}));
  // Aiming at the bone's own origin, or tilting by a non-number, leaves it.
  const auto before = limb.pose.locals();
  EXPECT_FALSE(pose::aim(limb.pose, 2, 3, limb.pose.origin(2)));
  pose::tilt(limb.pose, 2, pose::AXIS_Y, std::nanf(""));
  pose::tilt(limb.pose, 2, Vec3{}, 0.4f);
  pose::set_joint_rotation(limb.pose, 2, Quat{std::nanf(""), 0, 0, 1});
  EXPECT_TRUE(testing::same_rotations(before, limb.pose));
}

TEST(PoseConventions, LookFramesAndBodyTransform) {
  EXPECT_EQ(pose::side_sign("Left"), 1.0f);
  EXPECT_EQ(pose::side_sign("Right"), -1.0f);
  EXPECT_EQ(pose::side_bone("Right", "UpperArm"), "RightUpperArm");
  // L(d, u): −z along d, +y toward u.
  const Vec3 d = engine::normalize(Vec3{0.3f, -0.2f, 0.9f}), u{0, 1, 0};
  const auto frame = pose::look_frame(d * 3.0f, u);
  ASSERT_TRUE(frame);
  expect_near(engine::rotate(*frame, {0, 0, -1}), d);
  EXPECT_GT(engine::dot(engine::rotate(*frame, {0, 1, 0}), u), 0.9f);
  EXPECT_NEAR(engine::dot(engine::rotate(*frame, {0, 1, 0}), d), 0.0f, 1e-6f);
  // Parallel, antiparallel and empty directions give no frame, and no carried frame.
  EXPECT_FALSE(pose::look_frame({0, 2, 0}, {0, 1, 0}));
  EXPECT_FALSE(pose::look_frame({0, -1, 0}, {0, 3, 0}));
  EXPECT_FALSE(pose::look_frame({0, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(pose::carried_frame({}, d, u, {0, 1, 0}, {0, 1, 0}, {}));
  // The carried frame takes the bind frame onto the target frame.
  const Vec3 bind_d{0.948f, -0.317f, -0.021f}, bind_u{-0.3f, -0.873f, -0.385f};
  const auto carried = pose::carried_frame({}, d, u, bind_d, bind_u, {});
  ASSERT_TRUE(carried);
  expect_near(engine::rotate(*carried, engine::normalize(bind_d)), d);
  // The body transform carries rest-space points along with the animated bone.
  auto sk = testing::humanoid_skeleton();
  engine::Pose p(sk);
  const int chest = sk.find("Chest");
  p.tilt(chest, {1, 0, 0}, 0.4f);
  const engine::Xform body = pose::body_transform(p, chest);
  const int neck = sk.find("Neck");
  expect_near(engine::apply(body, sk.rest_global(neck).translation), p.origin(neck));
  EXPECT_NEAR(pose::smoothstep(-0.35f, 0.45f, 0.0f), 0.40674f, 1e-4f);
  EXPECT_EQ(pose::smoothstep(0.0f, 0.24f, -1.0f), 0.0f);
  EXPECT_EQ(pose::smoothstep(0.0f, 0.24f, 5.0f), 1.0f);
}

}  // namespace
}  // namespace vellmar
