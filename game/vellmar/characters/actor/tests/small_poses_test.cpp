// The pet, guide, seated-meal and clapping poses: what they leave alone, the meal's phases and
// rest spans, the clap's gaps and the guide's ledger in her right hand.
#include "game/vellmar/characters/actor/small_poses.hpp"

#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

using engine::Vec3;

bool same(const engine::Pose& a, const engine::Pose& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto &x = a.locals()[i], &y = b.locals()[i];
    if (engine::length(x.translation - y.translation) > 1e-6f ||
        std::fabs(std::fabs(engine::dot(x.rotation, y.rotation)) - 1.0f) > 1e-6f)
      return false;
  }
  return true;
}

using PetPoseTest = testing::ActorTest;

TEST_F(PetPoseTest, StrokesTheHeadAndLeavesTheFigureWithoutWeightOrHead) {
  Actor& a = make();
  a.process(0.0f);
  const engine::Pose animated = a.animator()->pose();
  engine::Node3D head;
  head.name = "PetHead";
  head.transform = engine::translation({0.05f, 0.2f, 0.35f});
  const engine::NodeId id = world.add(head);
  auto pet = PetPose::add_to(a);
  pet->head = id;
  a.process(0.0f);
  EXPECT_TRUE(same(a.animator()->pose(), animated));  // weight 0
  EXPECT_FALSE(a.trim_covered_skin);                  // the pet pose keeps the skin as it is
  pet->weight = 1.0f;
  a.process(0.0f);
  const engine::Pose& p = a.animator()->pose();
  EXPECT_FALSE(same(p, animated));
  EXPECT_TRUE(testing::pose_finite(p));
  // The right hand goes to the crown (or as far toward it as the arm reaches).
  const Vec3 crown{0.05f, 0.225f, 0.35f}, shoulder = p.origin(p.skeleton().find("RightUpperArm"));
  const Vec3 hand = p.origin(p.skeleton().find("RightHand"));
  EXPECT_TRUE(engine::length(hand - crown) < 0.01f ||
              engine::dot(engine::normalize(hand - shoulder), engine::normalize(crown - shoulder)) >
                  0.999f);
  world.remove(id);  // the pet walked off: its head is gone
  a.process(0.0f);
  EXPECT_TRUE(same(a.animator()->pose(), animated));
}

TEST(SitEatPoseTest, PhaseWrapsIntoOneCycle) {
  SitEatPose meal;
  const std::pair<float, float> cases[] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {0.0f, 0.0f},
                                           {3.0f, 0.0f},   {-1e-9f, 0.0f},  {0.5f, 0.5f}};
  for (const auto& [t, want] : cases) {
    meal.set_phase(t);
    EXPECT_NEAR(meal.phase(), want, 1e-6f) << t;
    EXPECT_GE(meal.phase(), 0.0f);
    EXPECT_LT(meal.phase(), 1.0f);
  }
}

TEST(SitEatPoseTest, TheSpoonHandRestsDipsAndReachesTheMouth) {
  const engine::Skeleton sk = testing::humanoid_skeleton();
  auto posed = [&](float p) {
    engine::Pose pose(sk);
    SitEatPose meal;
    meal.set_phase(p);
    meal.process(pose, 0.0f);
    EXPECT_TRUE(testing::pose_finite(pose)) << p;
    return pose;
  };
  auto hand = [&](const engine::Pose& pose) { return pose.origin(sk.find("RightHand")); };
  const Vec3 at_rest = hand(posed(0.0f));
  for (float p : {0.01f, 0.02f, 0.72f, 0.8f, 0.9f, 0.999f})
    testing::expect_near(hand(posed(p)), at_rest, 1e-5f);
  // Chewing nods the head from 0.56 to 0.96 and leaves it still outside.
  const int head = sk.find("Head");
  auto head_turn = [&](float p) { return posed(p).global(head).rotation; };
  EXPECT_NEAR(std::fabs(engine::dot(head_turn(0.97f), head_turn(0.99f))), 1.0f, 1e-6f);
  EXPECT_LT(std::fabs(engine::dot(head_turn(0.6f), head_turn(0.99f))), 0.99999f);
  // Dipping at 0.2 lowers the hand into the bowl; at 0.5 it is up at the mouth.
  const engine::Pose dip = posed(0.2f), bite = posed(0.5f);
  EXPECT_GT(engine::length(hand(dip) - at_rest), 0.02f);
  const Vec3 mouth = bite.origin(head) + Vec3{-0.035f, -0.025f, 0.205f};
  EXPECT_LT(engine::length(hand(bite) - mouth), engine::length(at_rest - mouth) * 0.5f);
  // Seated: the pelvis sits lower by the seat's height.
  EXPECT_NEAR(dip.origin(sk.find("Hips")).y, sk.rest_global(sk.find("Hips")).translation.y - 0.155f,
              1e-5f);
}

TEST(GestureTest, ClappingHandsMeetAndPart) {
  constexpr float PI = std::numbers::pi_v<float>;
  EXPECT_NEAR(Gesture::clap_gap(0.0f), 0.165f, 1e-6f);
  EXPECT_NEAR(Gesture::clap_gap(PI / 9.0f), 0.025f, 1e-6f);
  const engine::Skeleton sk = testing::humanoid_skeleton();
  for (float beat : {0.0f, PI / 9.0f, 0.5f}) {
    engine::Pose pose(sk);
    Gesture g;
    g.clap = true;
    g.beat = beat;
    g.process(pose, 0.0f);
    ASSERT_TRUE(testing::pose_finite(pose));
    const Vec3 chest = pose.origin(sk.find("Chest"));
    for (const char* side : {"Left", "Right"}) {
      const float s = std::string(side) == "Left" ? 1.0f : -1.0f;
      const Vec3 elbow = pose.origin(sk.find(std::string(side) + "LowerArm"));
      const Vec3 wrist = pose.origin(sk.find(std::string(side) + "Hand"));
      const Vec3 palm = chest + Vec3{s * Gesture::clap_gap(beat), 0.12f, 0.3f};
      // The forearm points at the palm point.
      EXPECT_GT(engine::dot(engine::normalize(wrist - elbow), engine::normalize(palm - elbow)),
                0.9999f)
          << side << " " << beat;
    }
  }
  // With the clap off both hands are raised above the head.
  engine::Pose pose(sk);
  Gesture g;
  g.beat = 0.3f;
  g.process(pose, 0.0f);
  for (const char* hand : {"LeftHand", "RightHand"})
    EXPECT_GT(pose.origin(sk.find(hand)).y, pose.origin(sk.find("Head")).y) << hand;
}

// Every bone at one point: no direction has a length and every look frame is degenerate. The
// poses must leave such bones as they are rather than write a rotation that is not a number.
TEST(DegenerateSkeletonTest, NoPoseWritesNaN) {
  engine::Skeleton sk;
  const engine::Skeleton shape = testing::humanoid_skeleton();
  for (const auto& b : shape.bones()) sk.add(b.name, b.parent, engine::Xform{});
  engine::World world;
  engine::Node3D book;
  const engine::NodeId ledger = world.add(book);
  std::vector<std::shared_ptr<engine::PoseHook>> hooks;
  for (const char* g : {"passenger", "salute", "wave", "letter", "collapse", "bed"}) {
    auto s = std::make_shared<StoryPose>(g);
    s->time = std::string(g) == "bed" ? 0.5f : 1.7f;
    hooks.push_back(s);
  }
  auto meal = std::make_shared<SitEatPose>();
  meal->set_phase(0.45f);
  hooks.push_back(meal);
  for (bool clap : {true, false}) {
    auto g = std::make_shared<Gesture>();
    g->clap = clap;
    hooks.push_back(g);
  }
  hooks.push_back(std::make_shared<GuidePose>(world, ledger));
  for (const auto& h : hooks) {
    engine::Pose pose(sk);
    h->process(pose, 1.0f / 60.0f);
    EXPECT_TRUE(testing::pose_finite(pose)) << h->name;
    const engine::Mat4 m = world.node(ledger)->transform;
    for (float v : m.m) EXPECT_TRUE(std::isfinite(v)) << h->name;
  }
}

using GuidePoseTest = testing::ActorTest;

TEST_F(GuidePoseTest, TheLedgerRidesInHerRightHand) {
  GuideActor guide;
  guide.enter(world);
  guide.process(0.016f);
  const engine::Pose& p = guide.animator()->pose();
  EXPECT_TRUE(testing::pose_finite(p));
  const Vec3 hand = p.origin(p.skeleton().find("RightHand"));
  const Vec3 ledger = engine::translation_of(world.node(guide.ledger())->transform);
  EXPECT_LT(engine::length(ledger - hand), 0.12f);
  EXPECT_GT(hand.z, p.origin(p.skeleton().find("Chest")).z);  // held before her
}

}  // namespace
}  // namespace vellmar
