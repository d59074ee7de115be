// The story gestures on a small humanoid skeleton: the collapse's start and end, the staggered
// knees, the bed's untouched ends and gestures that leave the animation alone.
#include "game/vellmar/characters/actor/story_pose.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

using engine::Vec3;

class StoryPoseTest : public ::testing::Test {
 protected:
  engine::Skeleton skeleton = testing::humanoid_skeleton();
  // An "animated" pose: a few bones turned off their rest, as a clip leaves them.
  engine::Pose animated() const {
    engine::Pose p(skeleton);
    p.tilt(skeleton.find("Spine"), {0, 1, 0}, 0.08f);
    p.tilt(skeleton.find("LeftUpperArm"), {1, 0, 0}, 0.2f);
    p.tilt(skeleton.find("RightLowerArm"), {0, 0, 1}, -0.15f);
    p.set_local_translation(0, p.local(0).translation + Vec3{0.01f, -0.005f, 0.0f});
    return p;
  }
  engine::Pose posed(std::string_view gesture, float time) const {
    engine::Pose p = animated();
    StoryPose s(gesture);
    s.time = time;
    s.process(p, 1.0f / 60.0f);
    EXPECT_TRUE(testing::pose_finite(p)) << gesture << " " << time;
    return p;
  }
  static bool same(const engine::Pose& a, const engine::Pose& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      const auto &x = a.locals()[i], &y = b.locals()[i];
      if (engine::length(x.translation - y.translation) > 1e-6f ||
          std::fabs(std::fabs(engine::dot(x.rotation, y.rotation)) - 1.0f) > 1e-6f)
        return false;
    }
    return true;
  }
  Vec3 at(const engine::Pose& p, const char* bone) const { return p.origin(skeleton.find(bone)); }
  // The hand is on `goal`, or the arm stretches straight toward it when it is out of reach.
  bool reaches(const engine::Pose& p, const std::string& side, Vec3 goal, float cosine) const {
    const Vec3 shoulder = at(p, (side + "UpperArm").c_str()), hand = at(p, (side + "Hand").c_str());
    if (engine::length(hand - goal) < 0.01f) return true;
    return engine::dot(engine::normalize(hand - shoulder), engine::normalize(goal - shoulder)) >
           cosine;
  }
  Vec3 rest(const char* bone) const {
    return skeleton.rest_global(skeleton.find(bone)).translation;
  }
};

TEST_F(StoryPoseTest, LeavesTheAnimationWhereNothingIsAsked) {
  const engine::Pose base = animated();
  const std::pair<const char*, float> untouched[] = {
      {"collapse", 0.0f}, {"collapse", -1.0f}, {"bed", 0.0f},
      {"bed", 0.97f},     {"bed", 1.0f},       {"litter_grip", 0.5f},  // no markers
      {"dance", 1.0f}};
  for (const auto& [gesture, time] : untouched)
    EXPECT_TRUE(same(posed(gesture, time), base)) << gesture << " at " << time;
  for (const char* moving : {"passenger", "salute", "wave", "letter"})
    EXPECT_FALSE(same(posed(moving, 0.3f), base)) << moving;
  EXPECT_FALSE(same(posed("bed", 0.5f), base));
}

TEST_F(StoryPoseTest, CollapseEndsKneelingBowedWithHandsOnTheKnees) {
  const engine::Pose base = animated();
  const Vec3 hips0 = at(base, "Hips");
  const float hip_y = rest("LeftUpperLeg").y;
  const float thigh = engine::length(rest("LeftLowerLeg") - rest("LeftUpperLeg"));
  for (float t : {2.26f, 2.85f, 3.5f}) {
    const engine::Pose p = posed("collapse", t);
    // Down to the knees, a little back, and no sway left since kneel reached 1 at 2.26 s.
    testing::expect_near(at(p, "Hips"),
                         hips0 + Vec3{0.0f, -(hip_y - 0.024f - 0.86f * thigh), -0.065f}, 1e-4f);
  }
  const engine::Pose end = posed("collapse", 2.85f);
  for (const char* side : {"Left", "Right"}) {
    const std::string s(side);
    const float sign = s == "Left" ? 1.0f : -1.0f;
    const Vec3 knee = at(end, (s + "LowerLeg").c_str());
    // Toward the knee (the reach is aimed at the folded knee before the leg settles on it).
    EXPECT_TRUE(reaches(end, s, knee + Vec3{0.025f * sign, 0.095f, 0.08f}, 0.97f)) << side;
    EXPECT_LT(at(end, (s + "LowerLeg").c_str()).y, at(end, "Hips").y) << side;
  }
  // Bowed: the head has gone forward of the hips.
  EXPECT_GT(at(end, "Head").z - at(end, "Hips").z, 0.15f);
}

TEST_F(StoryPoseTest, TheRightKneeFollowsTheLeft) {
  // At 1.3 s the left leg folds while the right still stands on its rest foot point.
  const engine::Pose p = posed("collapse", 1.3f);
  EXPECT_GT(engine::length(at(p, "LeftFoot") - rest("LeftFoot")), 0.005f);
  testing::expect_near(at(p, "RightFoot"), rest("RightFoot"), 2e-3f);
  // By 2.26 s both have folded the whole way: the feet lie behind the knees.
  const engine::Pose q = posed("collapse", 2.26f);
  for (const char* side : {"Left", "Right"}) {
    const std::string s(side);
    EXPECT_LT(at(q, (s + "Foot").c_str()).z, at(q, (s + "LowerLeg").c_str()).z) << side;
  }
}

TEST_F(StoryPoseTest, BedSitsUpBetweenItsEnds) {
  const engine::Pose base = animated();
  const engine::Pose p = posed("bed", 0.5f);
  // Thighs up and forward: the knees come forward of the hips.
  for (const char* side : {"Left", "Right"}) {
    const std::string s(side);
    EXPECT_GT(at(p, (s + "LowerLeg").c_str()).z - at(base, (s + "LowerLeg").c_str()).z, 0.1f);
  }
  // Hands braced beside the pelvis.
  EXPECT_TRUE(reaches(p, "Left", at(p, "Hips") + Vec3{0.28f, 0.01f, -0.06f}, 0.999f));
  EXPECT_TRUE(reaches(p, "Right", at(p, "Hips") + Vec3{-0.28f, 0.01f, -0.06f}, 0.999f));
}

using StoryActorTest = testing::ActorTest;

TEST_F(StoryActorTest, LitterHandsFollowTheirMovingPoles) {
  Actor& a = make();
  a.position = {1.0f, 0.0f, -2.0f};
  a.process(0.0f);
  auto pose = StoryPose::add_to(a, "litter_grip");
  EXPECT_TRUE(a.trim_covered_skin);
  engine::Node3D grip;
  grip.name = "Grip";
  const engine::NodeId left = world.add(grip), right = world.add(grip);
  pose->left_grip = left;
  pose->right_grip = right;
  for (float lift : {0.0f, 0.05f, -0.04f}) {
    world.set_transform(left, engine::translation(a.position + Vec3{0.2f, 0.6f + lift, 0.12f}));
    world.set_transform(right, engine::translation(a.position + Vec3{-0.2f, 0.6f + lift, 0.12f}));
    a.process(1.0f / 60.0f);
    const engine::Pose& p = a.animator()->pose();
    testing::expect_near(p.origin(p.skeleton().find("LeftHand")), {0.2f, 0.638f + lift, 0.108f},
                         2e-3f);
    testing::expect_near(p.origin(p.skeleton().find("RightHand")), {-0.2f, 0.638f + lift, 0.108f},
                         2e-3f);
  }
}

}  // namespace
}  // namespace vellmar
