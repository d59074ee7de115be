// The field action on the real figure: refusals, the single contact frame, the specks' landing
// and the refill's crouch without specks.
#include "game/vellmar/characters/actor/field_action.hpp"

#include <cmath>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

using engine::Vec3;

class FieldActionTest : public testing::ActorTest {
 protected:
  Actor& figure() {
    Actor& a = make();
    a.position = {2.0f, 0.0f, 3.0f};
    a.yaw = 0.6f;
    a.scale = Stature::WORLD_SCALE;
    a.process(0.0f);
    return a;
  }
  // Runs the action in steps like a game loop: advance, then draw a frame.
  int contacts(Actor& a, const std::vector<double>& steps) {
    int n = 0;
    for (double s : steps) {
      if (FieldAction::advance(&a, s)) ++n;
      a.process(static_cast<float>(s));
    }
    return n;
  }
};

TEST_F(FieldActionTest, RefusesWhatItCannotPlay) {
  Actor& a = figure();
  EXPECT_EQ(FieldAction::play(nullptr, "Sow"), 0.0);
  EXPECT_EQ(FieldAction::play(&a, "Hoe"), 0.0);
  Actor& outside = make(engine::Value::object(), false);
  EXPECT_EQ(FieldAction::play(&outside, "Sow"), 0.0);
  EXPECT_FALSE(FieldAction::advance(&a, 0.1));  // none running

  EXPECT_DOUBLE_EQ(FieldAction::play(&a, "Water"), 1.12);
  ASSERT_TRUE(FieldAction::advance(&a, 0.25) == false);
  FieldAction* first = FieldAction::running(&a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FieldAction::play(&a, "Sow"), 0.0);
  EXPECT_EQ(FieldAction::running(&a), first);
  EXPECT_EQ(first->motion, "Water");
  EXPECT_DOUBLE_EQ(first->elapsed, 0.25);
  for (double bad : {0.0, -0.5}) {
    EXPECT_FALSE(FieldAction::advance(&a, bad));
    EXPECT_DOUBLE_EQ(first->elapsed, 0.25);
  }
  EXPECT_TRUE(a.trim_covered_skin);  // deep bends hide the covered skin
  FieldAction::cancel(&a);
  EXPECT_EQ(FieldAction::running(&a), nullptr);
  FieldAction::cancel(&a);  // nothing to cancel
}

TEST_F(FieldActionTest, OneLongStepLandsAndEnds) {
  Actor& a = figure();
  ASSERT_GT(FieldAction::play(&a, "Sow"), 0.0);
  const engine::NodeId holder = FieldAction::running(&a)->holder;
  EXPECT_TRUE(world.alive(holder));
  EXPECT_TRUE(FieldAction::advance(&a, 1.2));
  EXPECT_EQ(FieldAction::running(&a), nullptr);
  EXPECT_EQ(a.animator()->hook(FieldAction::NAME), nullptr);
  EXPECT_FALSE(world.alive(holder));
}

TEST_F(FieldActionTest, ExactlyOneContactWhateverTheSteps) {
  const std::vector<double> sixtieth(80, 1.0 / 60.0);
  const std::vector<double> uneven = {0.013, 0.2, 0.0, 0.31, 0.17, 0.009, 0.05, 0.6, 0.3};
  // 0.35 + 0.35 reaches 0.7 within rounding: it must count as contact.
  const std::vector<double> halves = {0.35, 0.35, 0.35, 0.35};
  for (const char* motion : {"Sow", "Water", "Refill"}) {
    for (const auto* steps : {&sixtieth, &uneven, &halves}) {
      Actor& a = figure();
      ASSERT_GT(FieldAction::play(&a, motion), 0.0);
      EXPECT_EQ(contacts(a, *steps), 1) << motion;
      EXPECT_EQ(FieldAction::running(&a), nullptr) << motion;
    }
  }
  Actor& a = figure();
  FieldAction::play(&a, "Water");
  EXPECT_EQ(contacts(a, {0.3, 0.3}), 0);
  FieldAction::cancel(&a);  // cancelled before contact: never reports it
  EXPECT_EQ(contacts(a, {0.3, 0.3}), 0);
}

TEST_F(FieldActionTest, FirstSpeckLandsOnTheTargetAndTheFanAroundIt) {
  for (const char* motion : {"Sow", "Water"}) {
    Actor& a = figure();
    const Vec3 target{2.1f, 0.0f, 3.25f};
    ASSERT_GT(FieldAction::play(&a, motion, target), 0.0);
    FieldAction* f = FieldAction::running(&a);
    ASSERT_EQ(f->grains.size(), std::string(motion) == "Sow" ? 15u : 18u);
    for (engine::NodeId g : f->grains) EXPECT_FALSE(world.node(g)->visible);
    EXPECT_EQ(contacts(a, std::vector<double>(18, 1.0 / 60.0)), 0);  // 0.3 s: the first throw
    EXPECT_TRUE(world.node(f->grains[0])->visible);
    std::vector<double> to_contact(24, 1.0 / 60.0);
    EXPECT_EQ(contacts(a, to_contact), 1);
    EXPECT_DOUBLE_EQ(f->elapsed, FieldAction::CONTACT_TIME);
    EXPECT_EQ(f->first_contact_frame, f->frame() - 1);
    // On the target, raised by half the speck's height (a world length of half its height).
    const Vec3 p = engine::translation_of(world.global_transform(f->grains[0]));
    testing::expect_near(p, target + Vec3{0, 0.5f * f->speck_height() * a.scale, 0}, 1e-4f);
    // The last speck of the first wave lands later on the golden-angle fan.
    contacts(a, std::vector<double>(6, 1.0 / 60.0));
    const Vec3 q = engine::translation_of(world.global_transform(f->grains[2]));
    const float fan = std::string(motion) == "Sow" ? 0.28f : 0.24f;
    const float r = fan * (0.32f + 0.68f * std::sqrt(2.0f / static_cast<float>(f->grains.size())));
    EXPECT_NEAR(std::hypot(q.x - target.x, q.z - target.z), r * a.scale, 2e-4f) << motion;
    FieldAction::cancel(&a);
  }
}

TEST_F(FieldActionTest, RefillCrouchesAndDipsWithoutSpecks) {
  Actor& a = figure();
  const Vec3 hips_before = a.animator()->pose().origin(a.animator()->skeleton().find("Hips"));
  ASSERT_GT(FieldAction::play(&a, "Refill"), 0.0);
  FieldAction* f = FieldAction::running(&a);
  EXPECT_TRUE(f->grains.empty());
  EXPECT_NE(f->vessel, 0u);
  EXPECT_FALSE(FieldAction::advance(&a, 0.69));
  EXPECT_TRUE(FieldAction::advance(&a, 0.01));
  a.process(0.0f);
  const engine::Pose& pose = a.animator()->pose();
  const Vec3 hips = pose.origin(pose.skeleton().find("Hips"));
  EXPECT_NEAR(hips.y, hips_before.y - 0.25f, 0.02f);  // the full crouch at contact
  // The can reaches down toward the water, (-0.15, 0.16, 0.41), as far as the arm goes.
  const Vec3 shoulder = pose.origin(pose.skeleton().find("RightUpperArm"));
  const Vec3 hand = pose.origin(pose.skeleton().find("RightHand"));
  const Vec3 want = engine::normalize(Vec3{-0.15f, 0.16f, 0.41f} - shoulder);
  EXPECT_GT(engine::dot(engine::normalize(hand - shoulder), want), 0.999f);
  EXPECT_TRUE(testing::pose_finite(pose));
  // Feet planted: each stays at its rest point.
  for (const char* foot : {"LeftFoot", "RightFoot"}) {
    const int b = pose.skeleton().find(foot);
    testing::expect_near(pose.origin(b), pose.skeleton().rest_global(b).translation, 0.01f);
  }
}

}  // namespace
}  // namespace vellmar
