// The hand mirror on the real figure: its layers, the hand that opens over 0.18 s once the mirror
// hides, stop_reflection at once, and a right arm left to its animation without a greeting.
#include "game/vellmar/characters/actor/hand_mirror.hpp"

#include <cmath>
#include <functional>

#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

using engine::Vec3;

class HandMirrorTest : public testing::ActorTest {
 protected:
  Actor* actor = nullptr;
  std::shared_ptr<MirrorPose> pose = std::make_shared<MirrorPose>();
  std::shared_ptr<const engine::MeshData> own_body;

  void SetUp() override {
    actor = &make();
    own_body = actor->body_mesh()->rest();
    actor->animator()->add_hook(pose);
    ASSERT_NE(pose->create_mirror(*actor, nullptr), 0u);
  }
  bool grip_body_shown() { return actor->body_mesh()->rest() != own_body; }
  float grip_weight() {
    const auto& rest = actor->body_mesh()->rest();
    return rest->blend_shapes.empty() ? 0.0f
                                      : actor->body_mesh()->weight(rest->blend_shapes[0].name);
  }
  void hide_mirror() { world.node(pose->mirror())->visible = false; }
};

TEST_F(HandMirrorTest, TheMirrorLivesOnItsOwnLayerAwayFromItsReflection) {
  EXPECT_EQ(world.node(pose->mirror())->name, "BronzeMirror");
  int pieces = 0;
  world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.parent != pose->mirror()) return;
    ++pieces;
    EXPECT_EQ(n.layers, engine::LAYER_GROUND) << n.name;
  });
  EXPECT_EQ(pieces, 14);  // handle, back, inset, rim, eight beads, knob and glass
  EXPECT_EQ(pose->eye().cull_mask, engine::LAYER_MODELS);
  EXPECT_FLOAT_EQ(pose->eye().near_plane, 0.025f);
  EXPECT_NEAR(pose->eye().ortho_height, 0.67f * 0.577f, 1e-6f);
}

TEST_F(HandMirrorTest, HidingTheMirrorOpensTheHandOverASqueeze) {
  actor->process(1.0f / 60.0f);
  ASSERT_TRUE(grip_body_shown());
  EXPECT_FLOAT_EQ(grip_weight(), 1.0f);
  EXPECT_NE(actor->material_of(actor->surface("Body")->node), nullptr);  // skin kept
  hide_mirror();
  const float steps[] = {0.06f, 0.06f, 0.05f};
  float last = 1.0f;
  for (float dt : steps) {
    actor->process(dt);
    ASSERT_TRUE(grip_body_shown()) << pose->squeeze();
    EXPECT_LT(grip_weight(), last);
    last = grip_weight();
  }
  EXPECT_NEAR(pose->squeeze(), 1.0f - 0.17f / 0.18f, 1e-5f);
  actor->process(0.011f);  // 0.181 s: the hand is open and the own body back
  EXPECT_FALSE(grip_body_shown());
  EXPECT_EQ(actor->body_mesh()->rest(), own_body);
  // Shown again, the hand closes at once.
  world.node(pose->mirror())->visible = true;
  actor->process(0.016f);
  EXPECT_TRUE(grip_body_shown());
}

TEST_F(HandMirrorTest, StopReflectionGivesTheOwnBodyBackAtOnce) {
  actor->process(1.0f / 60.0f);
  ASSERT_TRUE(grip_body_shown());
  pose->stop_reflection();
  EXPECT_FALSE(grip_body_shown());
  EXPECT_EQ(pose->reflection_update(), engine::TargetUpdate::DISABLED);
  EXPECT_EQ(pose->squeeze(), 0.0f);
}

TEST_F(HandMirrorTest, TheGlassFacesTheEyesAndTheRightArmWaitsForTheGreeting) {
  actor->process(1.0f / 60.0f);
  const engine::Pose& p = actor->animator()->pose();
  EXPECT_TRUE(testing::pose_finite(p));
  // The glass's face (its -z) points back at the head.
  const engine::Mat4 glass = world.global_transform(pose->glass());
  const Vec3 face = engine::normalize(engine::transform_vector(glass, {0, -1, 0}));  // turned disc
  const Vec3 to_head =
      engine::normalize(engine::translation_of(world.global_transform(actor->skeleton_node())) +
                        p.origin(p.skeleton().find("Head")) - engine::translation_of(glass));
  EXPECT_GT(engine::dot(face, to_head), 0.5f);
  // With the greeting at 0 the right arm is the clip's.
  pose->active = false;
  actor->process(0.0f);
  const engine::Pose plain = actor->animator()->pose();
  pose->active = true;
  actor->process(0.0f);
  for (const char* bone : {"RightUpperArm", "RightLowerArm"}) {
    const int b = plain.skeleton().find(bone);
    EXPECT_NEAR(std::fabs(engine::dot(plain.local(b).rotation,
                                      actor->animator()->pose().local(b).rotation)),
                1.0f, 1e-6f)
        << bone;
  }
  pose->greeting = 1.0f;
  actor->process(0.0f);
  const int hand = p.skeleton().find("RightHand");
  EXPECT_GT(actor->animator()->pose().origin(hand).y, plain.origin(hand).y + 0.2f);  // raised
}

}  // namespace
}  // namespace vellmar
