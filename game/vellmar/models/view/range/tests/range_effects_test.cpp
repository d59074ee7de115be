// The fights' pieces: warning marks' values clamped and kept, arrows coloured by the first of
// hostile, fang and plain with a wake sized by the draw, stones, the shared quads and solids, and
// the wild animals from their packaged models: their clips, blending, posing and paints.
#include "game/vellmar/models/view/range/range_effects.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/math3d.hpp"

namespace vellmar::view {
namespace {

// Checks the effects by building them in a small world and reading back the nodes, meshes and
// materials they leave there. Each test makes its own fixture, so caches, paints and animals do
// not carry over between tests. Effects are hung under the fixture's root, and its helpers find
// their parts through the parent links. The animal tests also play clips, stepping them by hand
// with advance_animals(), so their timing does not depend on a real clock.
struct Fixture {
  engine::World world;
  ModelMaterials materials;
  // Takes references to the world and the materials, so it must be declared after both: members
  // are built in order of declaration and destroyed in reverse.
  RangeEffects fx{world, materials};
  engine::NodeId root = world.add(engine::Node3D{});

  // Direct children only. An animal's meshes sit one level deeper and need animal_meshes().
  std::vector<const engine::Node3D*> parts(engine::NodeId holder) const {
    std::vector<const engine::Node3D*> out;
    world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == holder) out.push_back(&n);
    });
    return out;
  }
  // The first child of that name, or null when there is none.
  const engine::Node3D* named(engine::NodeId holder, std::string_view name) const {
    for (const auto* n : parts(holder)) {
      if (n->name == name) return n;
    }
    return nullptr;
  }
  float param(engine::NodeId mark, const char* name, int i = 0) const {
    // at() throws for a name that was never set, so an absent parameter fails the test instead of
    // reading as 0. The index picks the component, such as 1 for the y of box_size.
    return world.node(mark)->material_override->params.at(name).v[i];
  }
};

// The tolerance is below one 8-bit step (1 / 255 is about 0.0039), so it absorbs float rounding
// but still tells neighbouring 8-bit values apart. Alpha counts too.
bool same(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

TEST(RangeEffects, WarningMarksClampTheirValuesAndKeepAnUnsetSize) {
  Fixture f;
  // Both marks exist before the lane is updated, so the check on the ring at the end can show that
  // they share no values.
  const engine::NodeId lane = f.fx.warning(f.root, false), ring = f.fx.warning(f.root, true);
  EXPECT_EQ(f.param(lane, "is_ring"), 0.0f);
  EXPECT_EQ(f.param(ring, "is_ring"), 1.0f);
  EXPECT_EQ(f.world.node(lane)->mesh, f.fx.lane_quad());
  EXPECT_EQ(f.world.node(ring)->mesh, f.fx.ring_quad());
  EXPECT_EQ(f.world.node(lane)->shadow, engine::ShadowCasting::OFF);
  // The rows run in order on one mark and build on each other: the second expects the size set by
  // the first. The third shows that a size counts as unset only when both parts are zero, since
  // {1.2, 0} is taken as it is.
  const struct {
    float progress, imminent;
    engine::Vec2 size;
    float want_progress, want_imminent;
    engine::Vec2 want_size;
  } steps[] = {
      {0.4f, 0.2f, {0.8f, 3.0f}, 0.4f, 0.2f, {0.8f, 3.0f}},
      {1.7f, -0.5f, {0.0f, 0.0f}, 1.0f, 0.0f, {0.8f, 3.0f}},  // a zero size keeps the last one
      {-2.0f, 3.0f, {1.2f, 0.0f}, 0.0f, 1.0f, {1.2f, 0.0f}},
  };
  for (const auto& s : steps) {
    f.fx.update_warning(lane, s.progress, s.imminent, s.size);
    EXPECT_EQ(f.param(lane, "progress"), s.want_progress);
    EXPECT_EQ(f.param(lane, "imminent"), s.want_imminent);
    EXPECT_EQ(f.param(lane, "box_size", 0), s.want_size.x);
    EXPECT_EQ(f.param(lane, "box_size", 1), s.want_size.y);
  }
  EXPECT_EQ(f.param(ring, "progress"), 0.0f) << "each mark has its own values";
  // A node that is no warning is left alone.
  const engine::NodeId spark = f.fx.form(f.root, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, engine::WHITE);
  // The ball has a material but no warning parameters; its list must still be empty afterwards, so
  // the call may not add "progress" to it.
  f.fx.update_warning(spark, 0.5f);
  EXPECT_TRUE(f.world.node(spark)->material_override->params.empty());
  // An id with no node behind it must be passed over quietly, as a mark may be updated after its
  // node was removed.
  f.fx.update_warning(9999, 0.5f);  // gone
}

TEST(RangeEffects, GroundQuadsFaceUpWithCornerCoordinates) {
  Fixture f;
  // The lane starts at the origin and runs forward to z = 1, so scaling its length leaves the near
  // end in place. The ring is centred and spans -1 to 1 both ways.
  const struct {
    const engine::Mesh* mesh;
    float x0, x1, z0, z1;
  } quads[] = {{f.fx.lane_quad().get(), -0.5f, 0.5f, 0.0f, 1.0f},
               {f.fx.ring_quad().get(), -1.0f, 1.0f, -1.0f, 1.0f}};
  for (const auto& q : quads) {
    const engine::MeshData& d = q.mesh->data();
    ASSERT_EQ(d.indices.size(), 6u);
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
      const engine::Vec3 p = d.positions[i];
      // Exact comparison is fine here: these corners are set values, not computed ones. A corner
      // away from x1 must have 0, which also rules out mirrored coordinates.
      EXPECT_EQ(d.uvs[i].x, p.x == q.x1 ? 1.0f : 0.0f);
      EXPECT_EQ(d.uvs[i].y, p.z == q.z1 ? 1.0f : 0.0f);
      EXPECT_EQ(d.normals[i].y, 1.0f);
    }
    // Both triangles wind counter-clockwise seen from above.
    for (std::size_t t = 0; t < 6; t += 3) {
      const engine::Vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                         c = d.positions[d.indices[t + 2]];
      // A positive y means the face looks up. For example, edges (0, 0, 1) and (1, 0, 0) from a
      // give the cross product (0, 1, 0); swapping them would turn the face down.
      EXPECT_GT(engine::cross(b - a, c - a).y, 0.0f);
    }
  }
  // The bow's reticle borrows the lane's quad, so a change to that mesh alters both.
  const engine::NodeId lane = f.fx.bow_reticle(f.root);
  EXPECT_EQ(f.world.node(lane)->mesh, f.fx.lane_quad());
  EXPECT_EQ(f.param(lane, "charge"), 0.0f);
}

TEST(RangeEffects, ArrowsTakeTheFirstOfHostileFangAndPlain) {
  // The flags are crossed on purpose. With all three set the hostile colours win over the fang's.
  // The charge lengthens and widens the wake whoever shot, but recolours it only in the plain row:
  // the charged hostile arrow keeps the red wake of the uncharged one.
  const struct {
    bool hostile, fang, charged;
    std::uint32_t shaft, head, vanes;
    engine::Color wake;
    float wake_length, wake_radius;
  } arrows[] = {
      {false, false, false, 0xd2b478, 0xdce6ee, 0xf8f3e6, {0.99f, 0.96f, 0.84f, 0.5f}, 0.44f, 0.021f},
      {false, true, false, 0x7c5c3d, 0xf5ecd4, 0xd64b38, {0.99f, 0.96f, 0.84f, 0.5f}, 0.44f, 0.021f},
      {false, false, true, 0xd2b478, 0xdce6ee, 0xf8f3e6, {1.0f, 0.88f, 0.44f, 0.76f}, 0.72f, 0.034f},
      {true, true, true, 0x472a23, 0xc0c7d0, 0xe03f2e, {1.0f, 0.36f, 0.24f, 0.64f}, 0.72f, 0.034f},
      {true, false, false, 0x472a23, 0xc0c7d0, 0xe03f2e, {1.0f, 0.36f, 0.24f, 0.64f}, 0.44f, 0.021f},
  };
  Fixture f;
  for (const auto& a : arrows) {
    // The call takes the flags in another order than the table: hostile, then the switch that
    // makes a stone, then charged and fang.
    const engine::NodeId arrow = f.fx.arrow_projectile(f.root, a.hostile, false, a.charged, a.fang);
    const auto parts = f.parts(arrow);
    // An assertion that stops the test, because the lookups by name below are dereferenced without
    // a check.
    ASSERT_EQ(parts.size(), 5u);
    for (const auto* p : parts) EXPECT_EQ(p->shadow, engine::ShadowCasting::OFF) << p->name;
    EXPECT_TRUE(same(f.named(arrow, "Shaft")->material_override->albedo, engine::Color::rgb8(a.shaft)));
    EXPECT_TRUE(same(f.named(arrow, "Head")->material_override->albedo, engine::Color::rgb8(a.head)));
    EXPECT_TRUE(same(f.named(arrow, "Vane")->material_override->albedo, engine::Color::rgb8(a.vanes)));
    const engine::Node3D* wake = f.named(arrow, "Wake");
    EXPECT_TRUE(same(wake->material_override->albedo, a.wake));
    EXPECT_TRUE(wake->material_override->transparent());
    EXPECT_EQ(wake->material_override->mode, engine::ShadingMode::UNSHADED);
    // Laid behind the arrow: from z -0.18 back by its length, widest at the arrow's end.
    const engine::Aabb box = engine::transform_aabb(wake->transform, wake->mesh->bounds());
    EXPECT_NEAR(box.max.z, -0.18f, 1e-4f);
    EXPECT_NEAR(box.min.z, -0.18f - a.wake_length, 1e-4f);
    EXPECT_NEAR(box.size().x, 2.0f * a.wake_radius, 1e-3f);
    // The head points forward (+z), ahead of the shaft.
    const engine::Aabb head = engine::transform_aabb(f.named(arrow, "Head")->transform,
                                                     f.named(arrow, "Head")->mesh->bounds());
    EXPECT_NEAR(head.max.z, 0.21f + 0.0425f, 1e-4f);
  }
  // A stone is a squashed rock with a pale streak behind it; the colour flags do not touch it.
  const engine::NodeId stone = f.fx.arrow_projectile(f.root, true, true, true, true);
  // Two parts and not five: with the second flag set, the others no longer lead to an arrow.
  ASSERT_EQ(f.parts(stone).size(), 2u);
  EXPECT_TRUE(same(f.named(stone, "Rock")->material_override->albedo, engine::Color::rgb8(0x8c7c68)));
  const engine::Node3D* streak = f.named(stone, "Streak");
  EXPECT_TRUE(same(streak->material_override->albedo, {0.84f, 0.76f, 0.62f, 0.42f}));
  EXPECT_EQ(streak->shadow, engine::ShadowCasting::OFF);
  EXPECT_NEAR(engine::translation_of(streak->transform).z, -0.16f, 1e-6f);
}

TEST(RangeEffects, SolidsAreCachedAndTheFoxTrailLightensRowByRow) {
  Fixture f;
  const engine::Color ink = engine::Color::rgb8(0x336699);
  // Compares pointers: the same colour must give the very same material, not an equal copy.
  EXPECT_EQ(f.fx.solid(ink), f.fx.solid(ink));
  EXPECT_NE(f.fx.solid(ink), f.fx.solid(engine::WHITE));
  const engine::NodeId box = f.fx.form(f.root, {1, 2, 3}, {0.2f, 0.3f, 0.4f}, ink, true);
  const engine::NodeId ball = f.fx.form(f.root, {1, 2, 3}, {0.2f, 0.3f, 0.4f}, ink);
  // The box and the ball differ in mesh but share one paint, since they have the same colour.
  EXPECT_EQ(f.world.node(box)->material_override, f.world.node(ball)->material_override);
  // The bounds are the mesh's own, before the node's transform. They stay 1 although the form was
  // asked for at 0.2 by 0.3 by 0.4, so the size must come from the node.
  EXPECT_NEAR(f.world.node(ball)->mesh->bounds().size().x, 1.0f, 1e-4f) << "unit diameter";
  const engine::NodeId trail = f.fx.fox_trail(f.root);
  const auto clods = f.parts(trail);
  ASSERT_EQ(clods.size(), 3u);
  // Below the range of a colour channel, so the first clod passes and each later one is held
  // against the one before it.
  float last = -1.0f;
  for (int i = 0; i < 3; ++i) {
    const engine::Node3D* c = clods[std::size_t(i)];
    // Relies on parts() giving the clods from front to back: z = 0, -0.13, -0.26.
    EXPECT_NEAR(engine::translation_of(c->transform).z, -0.13f * i, 1e-6f);
    EXPECT_GT(c->material_override->albedo.r, last) << "lighter each clod";
    last = c->material_override->albedo.r;
  }
}

// Every mesh node under an animal's holder (the holder holds the scaled model node).
std::vector<const engine::Node3D*> animal_meshes(const Fixture& f, engine::NodeId animal) {
  std::vector<const engine::Node3D*> out;
  for (const auto* model : f.parts(animal)) {
    f.world.each([&](engine::NodeId, const engine::Node3D& n) {
      // Goes two levels down, from the holder to the model to its meshes, and compares node
      // addresses to match the parent.
      if (n.kind == engine::Node3D::Kind::MESH && f.world.node(n.parent) == model) out.push_back(&n);
    });
  }
  return out;
}

engine::Aabb animal_bounds(const Fixture& f, engine::NodeId animal, float scale) {
  engine::Aabb box;
  // The first box is taken whole. Joining it to a default box instead could pull a point into the
  // result that belongs to no mesh.
  bool first = true;
  for (const auto* n : animal_meshes(f, animal)) {
    engine::Aabb b = n->mesh->bounds();
    // Mesh bounds are in the model's own units, so the scale is applied here by hand. Scaling min
    // and max separately keeps their order because the scale is positive.
    b.min = b.min * scale;
    b.max = b.max * scale;
    if (first) box = b;
    else box = {engine::min3(box.min, b.min), engine::max3(box.max, b.max)};
    first = false;
  }
  return box;
}

TEST(RangeEffects, EachAnimalCarriesTheClipsTheScreenPlaysAndMovesInThem) {
  const struct {
    int species;
    std::vector<std::string> clips;
    float min_height, max_height;  // standing height in floor units (a person is 0.49)
  } animals[] = {
      {0, {"Idle", "Walk", "Idle_2_HeadLow", "Attack"}, 0.18f, 0.36f},
      {1, {"Idle", "Walk", "Attack", "Gallop_Jump"}, 0.12f, 0.26f},
      {2, {"Idle", "Walk", "Idle_Headlow", "Attack_Kick"}, 0.24f, 0.42f},
      {3, {"Idle", "Walk", "Attack_Headbutt", "Gallop_Jump"}, 0.3f, 0.56f},
  };
  // The four animals share one world, so advance_animals() steps the earlier ones along with the
  // one being tested.
  Fixture f;
  for (const auto& a : animals) {
    SCOPED_TRACE(a.species);
    const engine::NodeId beast = f.fx.animal(f.root, a.species);
    engine::ClipPlayer* player = f.fx.animator(beast);
    ASSERT_NE(player, nullptr) << "the packaged model reads";
    // The player reports the full clip name with its armature prefix, while animate() is given the
    // short one.
    EXPECT_EQ(player->current(), "AnimalArmature|Idle") << "idles from the start";
    const auto meshes = animal_meshes(f, beast);
    ASSERT_GE(meshes.size(), 3u) << "coat, belly and points at least";
    const float scale = RangeEffects::ANIMAL_SCALES[std::size_t(a.species)];
    // Taken before a clip is chosen or time advances, so the heights are those of the starting
    // pose.
    const engine::Aabb rest = animal_bounds(f, beast, scale);
    EXPECT_GT(rest.size().y, a.min_height);
    EXPECT_LT(rest.size().y, a.max_height);
    EXPECT_GT(rest.size().z, rest.size().x) << "longer than wide, facing along z";
    EXPECT_NEAR(rest.min.y, 0.0f, 0.02f) << "stands on the ground";
    for (const std::string& clip : a.clips) {
      SCOPED_TRACE(clip);
      ASSERT_TRUE(f.fx.animate(beast, clip));
      EXPECT_EQ(player->current(), "AnimalArmature|" + clip);
      // Each clip moves the body: some vertex leaves where the last clip had it.
      std::vector<engine::Vec3> before = meshes[0]->mesh->data().positions;
      // The positions were copied before this step, since the same mesh is posed in place; a
      // reference would see the new pose and find no movement.
      f.fx.advance_animals(0.4f);
      const auto& after = meshes[0]->mesh->data().positions;
      // The largest shift of a single vertex of the first mesh, in model units. It is multiplied
      // by the scale before the comparison, so one limit fits animals of different sizes.
      float moved = 0.0f;
      for (std::size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, engine::length(after[i] - before[i]));
      // Breathing is slight; the other clips move a limb or the head by a visible amount.
      EXPECT_GT(moved * scale, clip == "Idle" ? 0.003f : 0.02f);
    }
    // A refused clip must leave the running one alone, so the current clip is still the last of
    // the list.
    EXPECT_FALSE(f.fx.animate(beast, "Fly")) << "a clip the model lacks";
    EXPECT_EQ(player->current(), "AnimalArmature|" + a.clips.back());
  }
  EXPECT_FALSE(f.fx.animate(f.root, "Idle")) << "no animal";
  EXPECT_EQ(f.fx.animator(f.root), nullptr);
}

TEST(RangeEffects, AnimatingTheSameClipAgainOnlyChangesItsSpeed) {
  Fixture f;
  const engine::NodeId wolf = f.fx.animal(f.root, 0);
  engine::ClipPlayer& player = *f.fx.animator(wolf);
  ASSERT_TRUE(f.fx.animate(wolf, "Walk"));
  // Moves the clip off its start; at position 0 a restart could not be told from carrying on.
  f.fx.advance_animals(0.3f);
  const float at = player.position();
  ASSERT_TRUE(f.fx.animate(wolf, "Walk", 1.8f));
  EXPECT_FLOAT_EQ(player.position(), at) << "not restarted";
  EXPECT_FLOAT_EQ(player.speed_scale(), 1.8f);
  f.fx.advance_animals(0.1f);
  // 0.1 seconds at speed 1.8 advance the clip by 0.18.
  EXPECT_NEAR(player.position(), at + 0.18f, 1e-4f);
  // A different clip starts from its beginning.
  ASSERT_TRUE(f.fx.animate(wolf, "Attack"));
  EXPECT_FLOAT_EQ(player.position(), 0.0f);
  // An animal whose floor was cleared is forgotten.
  f.world.remove(wolf);
  // The lookup is checked after an advance, the step in which the effects get the chance to notice
  // that the wolf's node is gone.
  f.fx.advance_animals(0.1f);
  EXPECT_EQ(f.fx.animator(wolf), nullptr);
}

TEST(RangeEffects, AnimalsShareTheirPaintsButEachBossHasItsOwn) {
  Fixture f;
  // Collects plain pointers. They stay valid because the animals remain in the fixture's world,
  // whose nodes hold the paints.
  const auto paints = [&](engine::NodeId animal) {
    std::vector<const engine::Material*> out;
    for (const auto* n : animal_meshes(f, animal))
      for (const auto& p : n->surface_overrides) out.push_back(p.get());
    return out;
  };
  const auto wolf_a = paints(f.fx.animal(f.root, 0)), wolf_b = paints(f.fx.animal(f.root, 0));
  ASSERT_FALSE(wolf_a.empty());
  // Equal lists mean the same material objects in the same order, not merely the same colours.
  EXPECT_EQ(wolf_a, wolf_b);
  // Read after two wolves and before the bosses, so a boss paint entering the cache would raise
  // the number.
  const std::size_t shared = f.fx.animal_paint_count();
  const auto boss_a = paints(f.fx.animal(f.root, 0, true)), boss_b = paints(f.fx.animal(f.root, 0, true));
  EXPECT_EQ(f.fx.animal_paint_count(), shared) << "bosses do not join the shared cache";
  // Equal sizes let the loop compare boss and wolf paints by index.
  ASSERT_EQ(boss_a.size(), wolf_a.size());
  const engine::Color red = engine::Color::rgb8(0xa95139);
  for (std::size_t i = 0; i < boss_a.size(); ++i) {
    // Different objects, though the last check of the loop wants equal colours: changing one
    // boss's paint must not show on another boss or on the ordinary wolves.
    EXPECT_NE(boss_a[i], boss_b[i]);
    EXPECT_NE(boss_a[i], wolf_a[i]);
    const engine::Color coat = wolf_a[i]->albedo, boss = boss_a[i]->albedo;
    // The boss's coat lies 0.48 of the way from the normal coat to the red. A channel of 0.2
    // against a red of 0.6 would have to become 0.2 + 0.4 * 0.48 = 0.392.
    EXPECT_NEAR(boss.r, coat.r + (red.r - coat.r) * 0.48f, 1e-4f);
    EXPECT_NEAR(boss.b, coat.b + (red.b - coat.b) * 0.48f, 1e-4f);
    EXPECT_TRUE(same(boss_a[i]->albedo, boss_b[i]->albedo));
  }
}

}  // namespace
}  // namespace vellmar::view
