// The trade gear on an actor: one set per dressing, the pieces on their bones at the inverse
// rest, the hips-only sets, the props the actor carries itself, the build's scale and the
// material the pieces share.
#include "game/vellmar/characters/actor/profession_gear_actor.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/anim/anim_math.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::ActorTest;

// The tests judge the gear by what stands in the world: attachment nodes under the actor's
// skeleton, found by name, each with a mesh node as its child.
class ProfessionGearActor : public ActorTest {
 protected:
  // The names of the nodes under the actor's skeleton beginning with "ProfGear_", counted.
  std::map<std::string, int> gear_nodes(const Actor& a) const {
    // Counts rather than a set of names, so a set left behind by an earlier dressing shows up as a
    // 2.
    std::map<std::string, int> out;
    world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == a.skeleton_node() && n.name.starts_with("ProfGear_")) ++out[n.name];
    });
    return out;
  }
  // Returns the last child visited, or null if there is none, so it suits attachments that hold a
  // single mesh.
  const engine::Node3D* child_of(engine::NodeId parent) const {
    const engine::Node3D* found = nullptr;
    world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == parent) found = &n;
    });
    return found;
  }
  // Needs the full name, prefix included, and gives 0 when no node under the skeleton matches.
  engine::NodeId gear_node(const Actor& a, std::string_view name) const {
    engine::NodeId found = 0;
    world.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.parent == a.skeleton_node() && n.name == name) found = id;
    });
    return found;
  }
  Actor& carrier() {
    Actor& a = make({{"sex", "M"}});
    // Every item is its own key, so carried_key can be compared directly with the prop's name, and
    // a prop that is not carried was not turned down by this callback.
    a.carry_key = [](std::string_view item) { return std::string(item); };
    return a;
  }
};

// A look that fills all the attachments: head, chest and hips, plus a prop that is built as gear.
const Value SMITH = {{"uniform", "smith"}, {"sex", "M"}, {"prop", "forge_hammer"}};

TEST_F(ProfessionGearActor, DressingTwiceLeavesOneSetOnTheBonesAtTheInverseRest) {
  Actor& a = carrier();
  ProfessionGear::apply_to_actor(a, SMITH);
  ProfessionGear::apply_to_actor(a, SMITH);
  const std::map<std::string, int> once = {
      {"ProfGear_Head", 1}, {"ProfGear_Chest", 1}, {"ProfGear_Hips", 1}, {"ProfGear_Prop", 1}};
  EXPECT_EQ(gear_nodes(a), once);
  // The attachments take their bones' transforms during processing, so the pose comparison below
  // needs this step first.
  a.process(0.25f);
  // The pieces follow their bones: moving the pose moves the attachment, and the mesh sits at
  // the inverse of the bone's rest so it is where it was authored while the skeleton rests.
  const engine::Skeleton& sk = *FigureLibrary::shared().skeleton;
  for (const char* bone : {"Head", "Chest", "Hips"}) {
    SCOPED_TRACE(bone);
    const engine::NodeId follow = gear_node(a, std::string("ProfGear_") + bone);
    const engine::Node3D* mesh = child_of(follow);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->mesh, nullptr);
    // The bone's pose sits on the attachment and the inverse rest on the mesh below it. Their
    // product is the identity while pose and rest agree, which is why the two are checked
    // separately.
    const engine::Mat4 expected = engine::inverse(engine::to_matrix(sk.rest_global(sk.find(bone))));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(mesh->transform.m[i], expected.m[i], 1e-5f);
    const engine::Mat4 pose = engine::to_matrix(a.animator()->pose().global(sk.find(bone)));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(world.node(follow)->transform.m[i], pose.m[i], 1e-5f);
  }
  // A look without a trade takes the gear off again.
  ProfessionGear::apply_to_actor(a, {{"sex", "M"}});
  // Dressing clears the previous set even when the new look brings no gear of its own.
  EXPECT_TRUE(gear_nodes(a).empty());
  a.process(0.1f);  // the removed attachments are no longer moved
}

TEST_F(ProfessionGearActor, HipsOnlySetsMakeNoChestAttachment) {
  for (const char* uniform : {"doctor", "scholar", "kiln", "merchant"}) {
    SCOPED_TRACE(uniform);
    // A fresh actor for each uniform, so no attachment can be left over from the one before.
    Actor& a = carrier();
    ProfessionGear::apply_to_actor(a, {{"uniform", uniform}, {"sex", "M"}});
    const auto nodes = gear_nodes(a);
    EXPECT_FALSE(nodes.contains("ProfGear_Chest"));
    EXPECT_EQ(nodes.count("ProfGear_Hips"), 1u);
    EXPECT_EQ(nodes.count("ProfGear_Head"), 1u);
  }
  // The counterexample: the cook's set does have chest pieces, so the absence above belongs to
  // those uniforms and not to attachments in general.
  Actor& cook = carrier();
  ProfessionGear::apply_to_actor(cook, {{"uniform", "cook"}, {"sex", "F"}});
  EXPECT_EQ(gear_nodes(cook).count("ProfGear_Chest"), 1u);
}

TEST_F(ProfessionGearActor, PropsTheActorCarriesItselfAndPropsItCannot) {
  const struct {
    const char* prop;
    // Whether the prop becomes a ProfGear_Prop attachment.
    bool built;
    // The key expected in the actor's carried_key, empty when the actor carries nothing itself.
    // The rod and hoe are carried, the scroll and kit are built, and the lute is neither.
    const char* carried;
  } CASES[] = {{"fishing_rod", false, "fishing_rod"},
               {"hoe", false, "hoe"},
               {"scroll", true, ""},
               {"merchant_kit", true, ""},
               {"lute", false, ""}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.prop);
    Actor& a = carrier();
    ProfessionGear::apply_to_actor(a, {{"uniform", "river"}, {"sex", "M"}, {"prop", c.prop}});
    EXPECT_EQ(gear_nodes(a).contains("ProfGear_Prop"), c.built);
    EXPECT_EQ(a.carried_key, c.carried);
  }
}

TEST_F(ProfessionGearActor, HeightAndWidthScaleTheFigure) {
  Actor& a = carrier();
  ProfessionGear::apply_to_actor(a, {{"uniform", "field"}, {"height", 0.8}, {"width", 1.1}});
  // Width multiplies on top of height: 0.8 × 1.1 = 0.88 across and in depth, while the height
  // stays 0.8. The product of scale and stretch is compared, so it does not matter how the two
  // share the factor.
  EXPECT_FLOAT_EQ(a.scale * a.stretch.x, 0.88f * Stature::WORLD_SCALE);
  EXPECT_FLOAT_EQ(a.scale * a.stretch.y, 0.8f * Stature::WORLD_SCALE);
  EXPECT_FLOAT_EQ(a.scale * a.stretch.z, 0.88f * Stature::WORLD_SCALE);
  // A look without height or width returns to the normal build instead of keeping the one from the
  // last dressing.
  ProfessionGear::apply_to_actor(a, {{"uniform", "field"}});
  EXPECT_FLOAT_EQ(a.scale, Stature::WORLD_SCALE);
  EXPECT_FLOAT_EQ(a.stretch.x, 1.0f);
  // An actor without a skeleton (not in a world) is left exactly as it was.
  Actor& outside = make({{"sex", "F"}}, false);
  // A value that dressing would not produce, so any write to the scale would show in the exact
  // comparison.
  outside.scale = 0.5f;
  ProfessionGear::apply_to_actor(outside, {{"uniform", "field"}, {"height", 0.8}});
  EXPECT_EQ(outside.scale, 0.5f);
}

TEST_F(ProfessionGearActor, PiecesShareOnePrivateHeadwearMaterial) {
  const auto plain = Palette::plain_material(figure::Surface::HEADWEAR);
  for (bool lit : {false, true}) {
    const auto m = ProfessionGear::_actor_material(lit);
    // The gear's material must be a separate object from the palette's, or switching its lighting
    // would change whatever else uses the plain headwear material. Shader and surface kind stay
    // the same.
    ASSERT_NE(m.get(), plain.get());
    EXPECT_EQ(m->shader, plain->shader);
    EXPECT_EQ(param(m, "surface_kind"), param(plain, "surface_kind"));
    // Lit forces the parameter to 1, while unlit leaves the value of the plain material untouched.
    EXPECT_EQ(param(m, "village_lighting"), lit ? 1.0f : param(plain, "village_lighting"));
  }
  Actor& a = carrier();
  // Set before dressing, since the pieces receive their material while the gear is applied.
  a.village_lighting = true;
  ProfessionGear::apply_to_actor(a, SMITH);
  const auto head = child_of(gear_node(a, "ProfGear_Head"))->material_override;
  // Compares pointers: head and hips hold the very same material object, not equal copies.
  EXPECT_EQ(child_of(gear_node(a, "ProfGear_Hips"))->material_override, head);
  EXPECT_EQ(param(head, "village_lighting"), 1.0f);
}

TEST(ProfessionGearSplit, TrianglesGoByTheirFirstVertexsBone) {
  EXPECT_EQ(ProfessionGear::_filter_bone_mesh(nullptr, 0), nullptr);
  const engine::MeshData empty;
  EXPECT_EQ(ProfessionGear::_filter_bone_mesh(&empty, 0), nullptr);
  // The 2 and 0 are the chest and hips bone indices given to the pieces, and the same numbers
  // select them again below.
  const engine::MeshData gear = ProfessionGear::build_gear("gear_smith", 2, 0);
  const auto chest = ProfessionGear::_filter_bone_mesh(&gear, 2);
  const auto hips = ProfessionGear::_filter_bone_mesh(&gear, 0);
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(hips, nullptr);
  // The vertex counts add up to the whole, so the split neither drops vertices nor puts any in
  // both parts.
  EXPECT_EQ(chest->positions.size() + hips->positions.size(), gear.positions.size());
  // A bone with no triangles gives null rather than an empty mesh, so callers must check the
  // result before using it.
  EXPECT_EQ(ProfessionGear::_filter_bone_mesh(&gear, 9), nullptr);
  // Only positions, normals and colours travel.
  EXPECT_TRUE(chest->custom.empty());
  EXPECT_TRUE(chest->uvs.empty());
  EXPECT_EQ(chest->colors.size(), chest->positions.size());
  EXPECT_EQ(chest->surfaces.size(), 1u);
  // An empty string means the validator found nothing to complain about, so the indices still fit
  // the reduced vertex list.
  EXPECT_EQ(engine::validate_mesh(*chest), "");
}

}  // namespace
}  // namespace vellmar
