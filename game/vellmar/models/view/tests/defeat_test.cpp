// The defeat dissolve on a fake clock: the shake, the break-up's timing, one material of its own
// per surface, nodes without meshes left alone, and the figure freed at the end.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/models/view/defeat.hpp"

namespace vellmar::view {
namespace {

// The dissolve shader gets 77 and every other name 5, so a test can tell from the id alone which
// shader a material was given.
ModelMaterials fake_materials() {
  return ModelMaterials([](const std::string& name) -> engine::ShaderId {
                          return name == "dissolve" ? 77 : 5;
                        },
                        [](const std::string&) -> engine::TextureId { return 1; });
}

// A figure: a root with a two-surface body, an empty child, and a textured head.
struct Figure {
  engine::NodeId root = 0, body = 0, empty = 0, head = 0;
};

// The empty node and the head hang under the body, and the body under the root, so moving or
// freeing the root carries the whole figure. x sets two figures apart and is the rest position the
// shake is measured from.
Figure make_figure(engine::World& w, float x) {
  Figure f;
  engine::Node3D root;
  root.transform = engine::translation({x, 0.0f, 2.0f});
  f.root = w.add(root);
  engine::MeshData two = engine::box_mesh({1, 2, 1});
  // Dividing by 6 before multiplying by 3 keeps the split on a whole triangle: 36 indices give 18,
  // six triangles for each surface.
  const auto half = std::uint32_t(two.indices.size() / 6 * 3);
  two.surfaces = {{0, half, nullptr}, {half, std::uint32_t(two.indices.size()) - half, nullptr}};
  auto plain = std::make_shared<engine::Material>();
  plain->albedo = engine::Color::rgb8(0x804020);
  plain->albedo_source = engine::AlbedoSource::COLOR;
  two.surfaces[0].material = plain;
  engine::Node3D body;
  body.kind = engine::Node3D::Kind::MESH;
  body.parent = f.root;
  body.mesh = engine::Mesh::make(two);
  f.body = w.add(body);
  engine::Node3D empty;
  // The kind is MESH but no mesh is set, so the dissolve has to check the mesh itself, not just
  // the kind.
  empty.kind = engine::Node3D::Kind::MESH;
  empty.parent = f.body;
  f.empty = w.add(empty);
  auto face = std::make_shared<engine::Material>();
  face->albedo_source = engine::AlbedoSource::TEXTURE;
  face->albedo_texture = 9;
  engine::Node3D head;
  head.kind = engine::Node3D::Kind::MESH;
  head.parent = f.body;
  head.mesh = engine::Mesh::make(engine::sphere_mesh(0.3f, 8, 4));
  head.material_override = face;
  f.head = w.add(head);
  return f;
}

// at() throws when the surface or the parameter is absent, so a missing dissolve material fails
// the test. The node must still be alive, as its pointer is not checked.
float progress_of(const engine::World& w, engine::NodeId n, std::size_t s) {
  return w.node(n)->surface_overrides.at(s)->params.at("progress").v[0];
}

// Plays the whole effect through world updates alone: materials are swapped as soon as play
// returns, then the shake and break-up are sampled at chosen moments until the root and its
// children are gone.
TEST(Defeat, ShakesBreaksUpAndIsFreed) {
  engine::World w;
  ModelMaterials materials = fake_materials();
  const Figure f = make_figure(w, 1.0f);
  defeat::play(w, f.root, materials);
  // One dissolve material per surface; the head's whole-node override is cleared.
  const engine::Node3D* body = w.node(f.body);
  ASSERT_EQ(body->surface_overrides.size(), 2u);
  EXPECT_NE(body->surface_overrides[0], body->surface_overrides[1]);
  EXPECT_EQ(body->surface_overrides[0]->shader, 77u);
  // The first surface takes its colour from the material, so vertex colours are off and the tint
  // is the albedo's red, 0x80 / 255, about 0.502.
  EXPECT_EQ(body->surface_overrides[0]->params.at("use_vertex_color").v[0], 0.0f);
  EXPECT_FLOAT_EQ(body->surface_overrides[0]->params.at("tint").v[0], 0x80 / 255.0f);
  // Cells: 52 along the 1 x 2 x 1 box's diagonal.
  EXPECT_NEAR(body->surface_overrides[0]->params.at("cell_scale").v[0], 52.0f / std::sqrt(6.0f),
              1e-3f);
  const engine::Node3D* head = w.node(f.head);
  EXPECT_FALSE(head->material_override);
  // The head's texture came from its whole-node override, so it must be carried into the surface's
  // own material before that override is cleared.
  EXPECT_EQ(head->surface_overrides.at(0)->textures.at("skin"), 9u);
  EXPECT_TRUE(w.node(f.empty)->surface_overrides.empty()) << "a node without mesh is left alone";

  // The shake, in 1/96 s steps of the 0.48 s: t advances 1/48 a step.
  const auto x_at = [&] { return engine::translation_of(w.node(f.root)->transform).x - 1.0f; };
  // The loops below add up to 3 + 3 + 3 + 38 = 47 steps, and the single update after them is the
  // 48th, which ends the effect. Changing one count shifts every later sample.
  const float dt = defeat::SECONDS / 48.0f;
  for (int i = 0; i < 3; ++i) w.update(dt);  // t = 1/16
  // This is a peak of the swing, already faded by the time gone: 0.085 * 15/16 = 0.0797. At t =
  // 1/8 the swing crosses zero.
  EXPECT_NEAR(x_at(), 0.0797f, 2e-4f);
  EXPECT_EQ(progress_of(w, f.body, 0), 0.0f) << "whole until 18 % of the time";
  for (int i = 0; i < 3; ++i) w.update(dt);  // t = 1/8
  EXPECT_NEAR(x_at(), 0.0f, 1e-5f);
  for (int i = 0; i < 3; ++i) w.update(dt);  // t = 3/16 > 0.18
  EXPECT_GT(progress_of(w, f.body, 0), 0.0f);
  for (int i = 0; i < 38; ++i) w.update(dt);  // t = 47/48
  // x_at reads through the root's node, so the test must stop here if the figure was freed too
  // early.
  ASSERT_TRUE(w.alive(f.root));
  EXPECT_LT(std::fabs(x_at()), 0.01f) << "the last swings are the smallest";
  w.update(dt);  // t = 1: freed
  EXPECT_FALSE(w.alive(f.root));
  EXPECT_FALSE(w.alive(f.head));
}

// Both figures dissolve at once in one world, so a material shared between them would show up
// here. The second figure's head wears a paint that already has a progress parameter and its own
// shader.
TEST(Defeat, TwoFiguresShareNoMaterialAndAnimalPaintIsCopied) {
  engine::World w;
  ModelMaterials materials = fake_materials();
  const Figure a = make_figure(w, 0.0f), b = make_figure(w, 3.0f);
  auto fauna = std::make_shared<engine::Material>();
  fauna->mode = engine::ShadingMode::SHADER;
  fauna->shader = 31;
  fauna->set("progress", engine::ShaderParam::real(0.0f));
  fauna->set("fur", engine::ShaderParam::real(0.4f));
  w.node(b.head)->material_override = fauna;
  defeat::play(w, a.root, materials);
  defeat::play(w, b.root, materials);
  EXPECT_NE(w.node(a.body)->surface_overrides[0], w.node(b.body)->surface_overrides[0]);
  const auto& copy = w.node(b.head)->surface_overrides.at(0);
  // The copy keeps shader 31 instead of being given 77, and its other parameters, such as fur,
  // come along unchanged.
  EXPECT_EQ(copy->shader, 31u) << "an animal paint dissolves by itself";
  EXPECT_EQ(copy->params.at("fur").v[0], 0.4f);
  EXPECT_NE(copy.get(), fauna.get());
  // By now the dissolve is past its 18 % start, so an effect that wrote to the original paint
  // would have moved its progress off 0. The next 0.2 s brings the total to 0.5 s, enough to free
  // both figures.
  w.update(0.3f);
  EXPECT_EQ(fauna->params.at("progress").v[0], 0.0f) << "the original is untouched";
  w.update(0.2f);
  EXPECT_FALSE(w.alive(a.root));
  EXPECT_FALSE(w.alive(b.root));
}

// Checks the curves without a world: progress is exactly 0 up to and including 0.18 and exactly 1
// at the end, and the sway dies out at t = 1, so the figure finishes at its rest position.
TEST(Defeat, ProgressAndSwayCurves) {
  EXPECT_EQ(defeat::progress(0.0f), 0.0f);
  EXPECT_EQ(defeat::progress(0.18f), 0.0f);
  EXPECT_EQ(defeat::progress(1.0f), 1.0f);
  EXPECT_NEAR(defeat::sway(1.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(defeat::sway(1.0f / 16.0f), 0.085f * 15.0f / 16.0f, 1e-6f);
}

}  // namespace
}  // namespace vellmar::view
