// The worn-gear display: which bone each item hangs on, replacing only what changed, and the bow
// grip with its arrow.
#include "game/vellmar/models/equipment/gear_display.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <vector>

#include "engine/render/camera.hpp"

namespace vellmar {
namespace {

using engine::Mat4;
using engine::NodeId;
using engine::Vec3;

// A figure of three bones whose attachments stand at the bones' rest places, turned and scaled
// in the world like a placed figure.
class StubFigure : public GearFigure {
 public:
  StubFigure() {
    engine::Node3D root;
    root.transform = engine::multiply(
        engine::translation({2, 0, 1}),
        engine::multiply(engine::rotation(0.7f, {0, 1, 0}), engine::scaling({0.4f, 0.4f, 0.4f})));
    root_ = world_.add(root);
  }
  engine::World& world() override { return world_; }
  int bone(std::string_view name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i);
    return -1;
  }
  Mat4 bone_rest(int bone) const override { return engine::translation(rest_[bone]); }
  NodeId attach(int bone) override {
    engine::Node3D n;
    n.parent = root_;
    n.name = bone >= 0 ? names_[bone] : "";
    // The posed hand is somewhere else than at rest, and turned.
    n.transform = engine::multiply(engine::translation(rest_[bone] + Vec3{0.05f, -0.1f, 0.08f}),
                                   engine::rotation(1.1f, {1, 0, 0}));
    ++attached;
    return world_.add(n);
  }
  void detach(NodeId attachment) override { world_.remove(attachment); }
  std::string_view current_animation() const override { return clip; }
  Mat4 world_transform() const override { return world_.global_transform(root_); }

  std::string clip = "Idle";
  int attached = 0;

 private:
  engine::World world_;
  NodeId root_ = 0;
  std::vector<std::string> names_ = {"Chest", "LeftHand", "RightHand"};
  std::vector<Vec3> rest_ = {{0, 0.8f, 0}, {0.35f, 0.55f, 0.1f}, {-0.35f, 0.55f, 0.1f}};
};

std::vector<NodeId> children(engine::World& world, NodeId parent) {
  std::vector<NodeId> out;
  world.each([&](NodeId id, const engine::Node3D& n) {
    if (n.parent == parent && parent != 0) out.push_back(id);
  });
  return out;
}

TEST(GearDisplayTest, SocketsBonesAndModels) {
  StubFigure figure;
  GearDisplay gear;
  gear.display(figure, "armor", "bow");
  const NodeId chest = gear.attachment("body"), bow_hand = gear.attachment("hand");
  ASSERT_NE(chest, 0u);
  EXPECT_EQ(figure.world().node(chest)->name, "Chest");
  EXPECT_EQ(figure.world().node(bow_hand)->name, "LeftHand");
  ASSERT_EQ(children(figure.world(), chest).size(), 1u);
  const engine::Node3D* armor = figure.world().node(children(figure.world(), chest).front());
  // Under the inverse of the chest's rest transform, so the rest-pose mesh lands where modelled.
  EXPECT_NEAR(engine::translation_of(armor->transform).y, -0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(armor->material_override->metallic, 0.06f);

  // Unchanged items do nothing; a changed one replaces only its own socket.
  gear.display(figure, "armor", "bow");
  EXPECT_EQ(figure.attached, 2);
  gear.display(figure, "armor", "");
  EXPECT_EQ(gear.attachment("body"), chest);
  EXPECT_FALSE(figure.world().alive(bow_hand));
  EXPECT_EQ(gear.attachment("hand"), 0u);
  EXPECT_EQ(gear.grip().bow, 0u);

  gear.display(figure, "armor", "wood_axe");
  const NodeId axe_hand = gear.attachment("hand");
  EXPECT_EQ(figure.world().node(axe_hand)->name, "RightHand");
  const auto axe = children(figure.world(), axe_hand);
  ASSERT_EQ(axe.size(), 1u);
  const engine::Node3D* group = figure.world().node(axe.front());
  EXPECT_EQ(group->name, "wood_axe");
  const glm::mat4 want =
      glm::rotate(glm::mat4(1.0f), -0.44f * std::numbers::pi_v<float>, glm::vec3(0, 1, 0));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(group->transform.m[i], glm::value_ptr(want)[i], 1e-6f);
  EXPECT_GT(children(figure.world(), axe.front()).size(), 3u);

  gear.display(figure, "", "steel_blade");
  EXPECT_EQ(gear.attachment("body"), 0u);
  ASSERT_EQ(children(figure.world(), gear.attachment("hand")).size(), 1u);
  // An item with no tool, blade or crowd-kit model leaves an empty attachment.
  gear.display(figure, "", "sandal");
  EXPECT_NE(gear.attachment("hand"), 0u);
  EXPECT_TRUE(children(figure.world(), gear.attachment("hand")).empty());
}

TEST(GearDisplayTest, TheBowGripKeepsTheBowUprightInTheHand) {
  StubFigure figure;
  GearDisplay gear;
  gear.display(figure, "", "bow");
  const BowGrip& grip = gear.grip();
  ASSERT_NE(grip.bow, 0u);
  ASSERT_TRUE(grip.processing);
  EXPECT_FLOAT_EQ(figure.world().node(grip.bow)->material_override->metallic, 0.04f);
  EXPECT_FLOAT_EQ(figure.world().node(grip.bow)->material_override->roughness, 0.74f);
  engine::World& world = figure.world();
  EXPECT_FALSE(world.node(grip.arrow)->visible);
  for (const char* clip : {"work/BowShoot", "combat/BowDraw", "combat/BowHold", "Walk", "Idle"}) {
    figure.clip = clip;
    gear.late_update();
    EXPECT_EQ(world.node(grip.arrow)->visible,
              std::string_view(clip).find("Bow") != std::string_view::npos)
        << clip;
  }
  // The grip point sits in the hand, and the bow keeps the body's basis leaned 0.21 rad.
  const glm::mat4 bow = glm::make_mat4(world.global_transform(grip.bow).m);
  const glm::mat4 hand = glm::make_mat4(world.global_transform(gear.attachment("hand")).m);
  const glm::vec4 held = bow * glm::vec4(grip.handle.x, grip.handle.y, grip.handle.z, 1.0f);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(held[k], hand[3][k], 1e-5f);
  glm::mat4 body = glm::make_mat4(figure.world_transform().m);
  body[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 basis = body * glm::rotate(glm::mat4(1.0f), 0.21f, glm::vec3(0, 0, -1));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(bow[c][r], basis[c][r], 1e-5f);
}

}  // namespace
}  // namespace vellmar
