// The showroom idle and the carry pose on a humanoid skeleton: the look's hands, the hooded
// clearance, which clips and keys raise the arm, its fade and bob, and the palm-up bucket hold.
#include "game/vellmar/characters/actor/carry_pose.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {
namespace {

using engine::Value;
using engine::Vec3;

constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;

TEST(ShowroomIdle, AManPutsHisHandsOnHisHipsFurtherOutInTheHoodedOutfit) {
  const engine::Skeleton sk = testing::humanoid_skeleton();
  DisplayPose plain, hooded;
  plain.fit_appearance(Value{{"sex", "M"}, {"outfit", "Outfit_M01"}});
  hooded.fit_appearance(Value{{"sex", "M"}, {"outfit", figure::HOOD_OUTFIT_ID}});
  EXPECT_TRUE(plain.hands_on_hips);
  EXPECT_EQ(plain.hip_hand_clearance.outward, 0.0f);
  EXPECT_EQ(hooded.hip_hand_clearance.outward, 0.012f);
  EXPECT_EQ(hooded.hip_hand_clearance.forward, 0.034f);
  engine::Pose a(sk), b(sk);
  plain.process(a, 0.016f);
  hooded.process(b, 0.016f);
  ASSERT_TRUE(testing::pose_finite(a));
  ASSERT_TRUE(testing::pose_finite(b));
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    const int hand = sk.find(pose::side_bone(side, "Hand"));
    // The wrist on the hip line, out to the side and a little forward.
    const Vec3 wrist = a.origin(hand);
    EXPECT_GT(wrist.x * s, 0.2f);
    EXPECT_GT(wrist.z, 0.0f);
    EXPECT_LT(wrist.y, 0.8f);
    testing::expect_near(b.origin(hand) - wrist, {0.012f * s, 0.0f, 0.034f}, 2e-4f);
    // The palm turns down toward the hip by at most 49° from the forearm's line.
    const engine::Quat own =
        engine::conjugate(sk.bone(hand).rest.rotation) * a.local(hand).rotation;
    EXPECT_LE(engine::angle_of(own), 49.0f * DEGREE + 1e-4f);
    EXPECT_GT(engine::angle_of(own), 5.0f * DEGREE);
  }
  // The chest stays upright, the thighs spread.
  EXPECT_LT(engine::angle_of(a.global(sk.find("Chest")).rotation), 1e-4f);
  EXPECT_NEAR(engine::angle_of(a.global(sk.find("LeftUpperLeg")).rotation), 0.065f, 1e-4f);
}

TEST(ShowroomIdle, AWomanClaspsHerHandsBehindHerBackAndTiltsHerHead) {
  const engine::Skeleton sk = testing::humanoid_skeleton();
  DisplayPose idle;
  idle.fit_appearance(Value{{"sex", "F"}, {"outfit", figure::HOOD_OUTFIT_ID}});
  EXPECT_FALSE(idle.hands_on_hips);
  engine::Pose p(sk);
  idle.process(p, 0.016f);
  ASSERT_TRUE(testing::pose_finite(p));
  const Vec3 left = p.origin(sk.find("LeftHand")), right = p.origin(sk.find("RightHand"));
  EXPECT_LT(left.z, -0.08f);
  EXPECT_LT(right.z, -0.08f);
  EXPECT_LT(engine::length(left - right), 0.14f);  // close together behind the back
  // The fingers reach across toward the other hand.
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    const int hand = sk.find(pose::side_bone(side, "Hand"));
    const engine::Quat turn =
        p.global(hand).rotation * engine::conjugate(sk.rest_global(hand).rotation);
    const Vec3 fingers =
        engine::rotate(turn, engine::normalize(Vec3{0.948f * s, -0.317f, -0.021f}));
    EXPECT_LT(fingers.x * s, -0.5f);
  }
  // The chest leans 3° forward; the head adds 3° about +z on top.
  EXPECT_NEAR(engine::angle_of(p.global(sk.find("Chest")).rotation), 3.0f * DEGREE, 1e-4f);
  const engine::Quat head = p.global(sk.find("Head")).rotation;
  const engine::Quat own = head * engine::conjugate(p.global(sk.find("Neck")).rotation);
  EXPECT_NEAR(engine::angle_of(own), 3.0f * DEGREE, 1e-4f);
}

TEST(CarryPose, KeysAndClipsChooseTheStyleWeightAndGait) {
  struct Case {
    const char* key;
    const char* clip;
    const char* style;
    float target, locomotion;
  };
  const Case cases[] = {
      {"wood_hoe", "Walk", "long_tool", 1, 0.5f},
      {"iron_pick", "", "long_tool", 1, 0},
      {"sword", "travel/Run", "long_tool", 1, 1},
      {"hammer", "Idle", "long_tool", 1, 0},
      {"fishing_rod", "ProjectWalk", "rod", 1, 1},
      {"bow", "travel/Walk", "bow", 1, 0.5f},
      {"trail_sword", "Idle", "trail_sword", 1, 0},
      {"watering_can", "Walk", "bucket", 1, 0.5f},
      {"pouch", "Idle", "bucket", 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    CarryPose c;
    c.configure(k.key, k.clip);
    EXPECT_EQ(c.style, k.style);
    EXPECT_EQ(c.target_weight, k.target);
    EXPECT_EQ(c.locomotion, k.locomotion);
  }
  // A work clip, or empty hands, lower the arm and keep the style for the fade.
  CarryPose c;
  c.configure("wood_hoe", "Walk");
  c.configure("bow", "BuildHammer");
  EXPECT_EQ(c.target_weight, 0.0f);
  EXPECT_EQ(c.style, "long_tool");
  c.configure("fishing_rod", "Walk");
  c.configure("", "Walk");
  EXPECT_EQ(c.target_weight, 0.0f);
  EXPECT_EQ(c.style, "rod");
  EXPECT_EQ(c.key(), "");
}

TEST(CarryPose, FadesInAt14AndOutAt20AndBobsWithTheGait) {
  CarryPose c;
  c.configure("wood_hoe", "Walk");
  EXPECT_EQ(CarryPose::bob_height(c.locomotion), 0.025f);
  const float dt = 0.05f;
  c.advance(dt);
  EXPECT_NEAR(c.weight, 1.0f - std::exp(-14.0f * dt), 1e-6f);
  EXPECT_NEAR(c.bob_phase, 6.2f * dt, 1e-6f);
  for (int i = 0; i < 60; ++i) c.advance(dt);
  EXPECT_NEAR(c.weight, 1.0f, 1e-5f);
  c.configure("wood_hoe", "Hoe");  // work: back to the animation
  const float before = c.weight;
  c.advance(dt);
  EXPECT_NEAR(c.weight, before * std::exp(-20.0f * dt), 1e-6f);
  c.configure("wood_hoe", "Walk");
  const float low = c.weight;
  c.advance(dt);
  EXPECT_NEAR(c.weight, low + (1.0f - low) * (1.0f - std::exp(-14.0f * dt)), 1e-6f);
  // Falling below the snap ends the fade exactly, and the bob stops with it.
  c.configure("", "Walk");
  for (int i = 0; i < 40 && c.weight > 0.0f; ++i) c.advance(dt);
  EXPECT_EQ(c.weight, 0.0f);
  const float phase = c.bob_phase;
  c.advance(dt);
  EXPECT_EQ(c.bob_phase, phase);
  // Running bobs faster and higher, standing slower and lower.
  EXPECT_EQ(CarryPose::bob_rate(1.0f), 9.5f);
  EXPECT_EQ(CarryPose::bob_rate(0.0f), 2.1f);
  EXPECT_EQ(CarryPose::bob_height(1.0f), 0.045f);
  EXPECT_EQ(CarryPose::bob_height(0.0f), 0.01f);
}

TEST(CarryPose, TheArmTakesEachStylesShapeAndABucketIsHeldPalmUp) {
  const engine::Skeleton sk = testing::humanoid_skeleton();
  const int upper = sk.find("RightUpperArm"), lower = sk.find("RightLowerArm");
  const int hand = sk.find("RightHand");
  const Vec3 palm_rest{0.3f, -0.873f, -0.385f};  // the right palm's normal at rest
  for (const char* key : {"wood_hoe", "fishing_rod", "bow", "watering_can", "trail_sword"}) {
    SCOPED_TRACE(key);
    CarryPose c;
    c.configure(key, "Idle");
    c.weight = 1.0f;
    engine::Pose p(sk);
    c.process(p, 0.0f);
    ASSERT_TRUE(testing::pose_finite(p));
    const Vec3 arm = engine::normalize(p.origin(lower) - p.origin(upper));
    const Vec3 wrist = p.origin(hand);
    EXPECT_GT(wrist.z, p.origin(upper).z - (c.style == "trail_sword" ? 0.25f : 0.0f));
    EXPECT_LT(arm.x, 0.0f);  // the right arm stays on the right, off the body
    const engine::Quat turn =
        p.global(hand).rotation * engine::conjugate(sk.rest_global(hand).rotation);
    const Vec3 palm = engine::rotate(turn, engine::normalize(palm_rest));
    if (c.style == "bucket") {
      EXPECT_GT(palm.y, 0.9f);
    }
  }
  // Without the whole right arm the animation shows as it is.
  const engine::Skeleton handless = testing::humanoid_skeleton("RightHand");
  CarryPose c;
  c.configure("wood_hoe", "Walk");
  c.weight = 1.0f;
  engine::Pose p(handless);
  const auto before = p.locals();
  c.process(p, 0.016f);
  EXPECT_TRUE(testing::same_rotations(before, p));
}

using CarryActorTest = testing::ActorTest;

TEST_F(CarryActorTest, OnlyAFigureThatCarriedSomethingHasACarryPose) {
  Actor& never = make();
  never.show_carried("");
  never.play_motion("Walk");
  never.process(0.1f);
  EXPECT_EQ(never.carry_pose(), nullptr);
  EXPECT_EQ(never.animator()->hook("CarryPose"), nullptr);
  Actor& walker = make();
  walker.play_motion("Walk");
  walker.show_carried("wood_hoe");
  ASSERT_NE(walker.carry_pose(), nullptr);
  EXPECT_EQ(walker.carry_pose()->style, "long_tool");
  EXPECT_EQ(walker.carry_pose()->locomotion, 0.5f);
  walker.process(0.5f);
  EXPECT_GT(walker.carry_pose()->weight, 0.99f);
}

}  // namespace
}  // namespace vellmar
