// The fort's gate complex as nodes: each level's mesh built once and shared, the plaques in the
// brush face (which carries every character they use), the hidden door leaves at the doorway.
#include "game/vellmar/models/view/coast/coastal_fort.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"

namespace vellmar::view {
namespace {

TEST(CoastalFort, TheBrushFaceWritesThePlaquesWithoutFallingBack) {
  engine::Font* brush = engine::fonts().font(engine::FontFace::BRUSH, 64.0f);
  ASSERT_NE(brush, nullptr);
  for (const char* words : {Fort::GATE_WORDS, Fort::TOWER_WORDS}) {
    const std::string text = words;
    std::size_t at = 0;
    // The loop ends because decode_utf8 moves `at` past each character it reads, so every
    // character of both texts is looked up in turn.
    while (at < text.size())
      EXPECT_TRUE(brush->has_own_glyph(engine::decode_utf8(text, at))) << words;
  }
}

TEST(CoastalFort, EachLevelIsBuiltOnceAndThePlaquesAndDoorsHangInPlace) {
  engine::World world;
  ModelMaterials materials;
  EXPECT_EQ(Fort::gate_mesh(materials, 2), Fort::gate_mesh(materials, 2));
  // A level past the highest gives the highest one's mesh: 9 returns the very mesh that 3 does.
  EXPECT_EQ(Fort::gate_mesh(materials, 9), Fort::gate_mesh(materials, 3));
  EXPECT_NE(Fort::gate_mesh(materials, 1), Fort::gate_mesh(materials, 2));
  engine::NodeId doors = 0;
  // Level 2 is chosen here, so the tower plaque exists but stays hidden, and `doors` is filled in
  // with the node that holds the leaves.
  const engine::NodeId fort = Fort::populate_fort(world, materials, 0, &doors, 2);
  EXPECT_EQ(world.node(fort)->name, Fort::BODY_NAME);
  EXPECT_EQ(world.node(fort)->mesh, Fort::gate_mesh(materials, 2));
  // The checks inside the walk run only for labels it meets, so the count afterwards proves that
  // both plaques were really there.
  int plaques = 0;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.kind != engine::Node3D::Kind::LABEL) return;
    ++plaques;
    EXPECT_EQ(n.parent, fort);
    EXPECT_EQ(n.label.face, engine::FontFace::BRUSH);
    EXPECT_EQ(n.label.font_size, 64.0f);
    EXPECT_EQ(n.label.pixel_size, 0.0025f);
    EXPECT_EQ(n.shadow, engine::ShadowCasting::OFF);
    const engine::Vec3 at = engine::translation_of(world.global_transform(id));
    if (n.label.text == Fort::GATE_WORDS) {
      EXPECT_NEAR(at.y, 1.31f, 1e-5f);
      EXPECT_TRUE(world.visible_in_tree(id));
    } else {
      EXPECT_EQ(n.label.text, Fort::TOWER_WORDS);
      EXPECT_EQ(n.name, Fort::TOWER_PLAQUE);
      EXPECT_NEAR(at.z, Gate::GATE.z - 2.0f, 1e-5f);
      EXPECT_FALSE(world.visible_in_tree(id));  // only at level 3
    }
  });
  EXPECT_EQ(plaques, 2);
  ASSERT_NE(doors, 0u);
  // The leaves are children of this node, so showing or hiding it governs both at once.
  EXPECT_FALSE(world.node(doors)->visible);
  int leaves = 0;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.parent != doors) return;
    ++leaves;
    const engine::Vec3 hinge = engine::translation_of(world.global_transform(id));
    // The absolute value lets a leaf on either side of the gate's centre meet the same 0.75.
    EXPECT_NEAR(std::fabs(hinge.x - Gate::GATE.x), 0.75f, 1e-5f);
    EXPECT_NEAR(hinge.z, -4.02f, 1e-5f);
  });
  EXPECT_EQ(leaves, 2);
  // The regional map places the complex alone.
  const std::size_t before = world.node_count();
  // With no place to put the doors' id, three nodes are added. The call above made at least six:
  // the body, two plaques, the doors' node and two leaves.
  Fort::populate_fort(world, materials, 0, nullptr, 1);
  EXPECT_EQ(world.node_count(), before + 3);
}

}  // namespace
}  // namespace vellmar::view
