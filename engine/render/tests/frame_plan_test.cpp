// Draw-list building without GL: culling, layer masks, shadow-only and no-shadow nodes, batching
// of equal mesh + material pairs, transparent order, next passes and instance counts.
#include "engine/render/frame_plan.hpp"

#include <gtest/gtest.h>

#include "engine/render/primitives.hpp"

namespace engine {
namespace {

// The view runs along -z from z = 10, so a larger z is nearer: a node at z = 4 is 6 away and one
// at z = -4 is 14 away. The depth orders expected below follow from this.
Camera looking_down_z() {
  Camera c;
  c.position = {0, 0, 10};
  c.target = {0, 0, 0};
  return c;
}

// Adds one mesh node. Copies can batch only when they share the same Mesh pointer, so callers pass
// one mesh around instead of making equal ones. With no material given, no override is set and the
// mesh's own surfaces decide.
NodeId add(World& w, std::shared_ptr<Mesh> mesh, Vec3 at,
           std::shared_ptr<const Material> m = nullptr) {
  Node3D n;
  n.kind = Node3D::Kind::MESH;
  n.mesh = std::move(mesh);
  n.transform = translation(at);
  n.material_override = std::move(m);
  return w.add(std::move(n));
}

TEST(FramePlan, CullsBatchesAndMasks) {
  World w;
  auto box = Mesh::make(box_mesh({1, 1, 1}));
  for (int i = 0; i < 5; ++i) add(w, box, {i - 2.0f, 0, 0});
  add(w, box, {0, 0, 30});   // behind the camera
  add(w, box, {100, 0, 0});  // far to the side
  const NodeId hidden = add(w, box, {0, 1, 0});
  w.node(hidden)->visible = false;
  const NodeId overlay = add(w, box, {0, -1, 0});
  // This replaces the node's layers instead of adding to them, so a mask without the overlay bit
  // drops it.
  w.node(overlay)->layers = LAYER_OVERLAYS;

  FramePlan plan;
  Camera c = looking_down_z();
  build_frame_plan(w, c, 1.5f, plan);
  EXPECT_EQ(plan.color.stats.draw_calls, 1) << "six visible boxes, one mesh, one material";
  EXPECT_EQ(plan.color.stats.instances, 6);
  // A box has 12 triangles, so the five in the row and the overlay make 6 * 12 = 72.
  EXPECT_EQ(plan.color.stats.triangles, 72u);
  EXPECT_EQ(plan.shadow_count, 0);

  c.cull_mask = LAYER_MODELS;
  // The same plan is filled again; each build replaces the items and stats of the one before, so
  // the counts do not add up across builds.
  build_frame_plan(w, c, 1.5f, plan);
  EXPECT_EQ(plan.color.stats.instances, 5) << "the overlay layer is masked out";

  // A hidden parent hides its children.
  Node3D child;
  child.kind = Node3D::Kind::MESH;
  child.mesh = box;
  // The child is visible itself and has no offset, so it would stand in view at its parent's
  // place. Only the hidden ancestor keeps it out, and the count stays at 5.
  child.parent = hidden;
  w.add(child);
  build_frame_plan(w, c, 1.5f, plan);
  EXPECT_EQ(plan.color.stats.instances, 5);
}

TEST(FramePlan, ShadowPassesAndCasting) {
  World w;
  auto box = Mesh::make(box_mesh({1, 1, 1}));
  DirectionalLight sun, moon;
  sun.shadows = moon.shadows = true;
  // b stands in a's shadow, so a's shadow is seen.
  const NodeId a = add(w, box, {0, 0, 0});
  // A caster is dropped when nothing in view can take its shadow, so b is placed 2.5 along the
  // sun's direction from a to receive it.
  const NodeId b = add(w, box, normalize(sun.direction) * 2.5f);
  w.node(a)->shadow = ShadowCasting::SHADOWS_ONLY;
  // The two settings are opposites: a leaves the colour pass but still casts, while b is drawn and
  // takes shadows but casts none. Each pass therefore holds exactly one instance.
  w.node(b)->shadow = ShadowCasting::OFF;
  moon.direction = {0.4f, -1, 0.4f};
  DirectionalLight fill;  // unshadowed
  // The unshadowed light stands between the other two to show that a shadow's light field is the
  // index in world.lights: the two shadows refer to 0 and 2, not 0 and 1.
  w.lights = {sun, fill, moon};
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  ASSERT_EQ(plan.shadow_count, 2);
  EXPECT_EQ(plan.shadows[0].light, 0);
  EXPECT_EQ(plan.shadows[1].light, 2);
  EXPECT_EQ(plan.color.stats.instances, 1) << "only b is seen";
  EXPECT_EQ(plan.shadows[0].pass.stats.instances, 1) << "only a casts";
  EXPECT_GT(plan.shadows[0].texel_world, 0.0f);
}

TEST(FramePlan, TransparentOrderPrioritiesAndNextPass) {
  World w;
  auto quad = Mesh::make(quad_mesh(1, 1));
  auto glass = std::make_shared<Material>();
  glass->blend = BlendMode::ALPHA;
  // Copied from the glass so that only the priority differs between them.
  auto front = std::make_shared<Material>(*glass);
  front->render_priority = 3;
  auto outline = std::make_shared<Material>();
  auto solid = std::make_shared<Material>();
  solid->next_pass = outline;
  // The near pane is added before the far one, so the expected order can come only from sorting by
  // depth, not from the order of adding.
  const NodeId near_glass = add(w, quad, {0, 0, 4}, glass);
  const NodeId far_glass = add(w, quad, {0, 0, -4}, glass);
  const NodeId top = add(w, quad, {0, 0, -8}, front);
  add(w, quad, {1, 0, 0}, solid);
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  const auto& items = plan.color.items;
  ASSERT_EQ(items.size(), 4u) << "the two glass copies, one behind the other, in one draw";
  EXPECT_EQ(items[0].material, solid.get());
  EXPECT_EQ(items[1].material, outline.get()) << "the next pass right after its first";
  ASSERT_EQ(items[2].instance_count, 2u);
  // rows holds a 3 x 4 matrix row by row, so element 11 is the last of the third row: the z
  // translation.
  EXPECT_EQ(plan.color.instances[items[2].first_instance].rows[11], -4.0f) << "far glass first";
  EXPECT_EQ(plan.color.instances[items[2].first_instance + 1].rows[11], 4.0f);
  // Priority is compared before depth. At z = -8 this pane is 18 away, and by depth alone it would
  // come before both glass copies.
  EXPECT_EQ(items[3].material, front.get()) << "a higher priority draws last though farthest";
  (void)near_glass, (void)far_glass, (void)top;
}

// Blended copies that follow each other far to near share one draw whose instances keep that
// order; a surface between them in depth, a next pass or another mesh splits them.
TEST(FramePlan, BlendedCopiesThatBatchDrawInOneCallFarToNear) {
  World w;
  auto quad = Mesh::make(quad_mesh(1, 1));
  auto box = Mesh::make(box_mesh({0.5f, 0.5f, 0.5f}));
  auto wake = std::make_shared<Material>();
  wake->blend = BlendMode::ALPHA;
  wake->depth_write = false;
  // Equal to the wake in every value but a separate object. Materials batch by identity, so the
  // two never share a draw.
  auto glass = std::make_shared<Material>(*wake);
  auto veiled = std::make_shared<Material>(*wake);
  veiled->next_pass = std::make_shared<Material>(*glass);
  // Far to near: three wakes, a pane of glass, two wakes, a box with the wake's paint, a wake.
  for (float z : {-6.0f, -2.0f, -4.0f}) add(w, quad, {0, 0, z}, wake);
  // At z = -1 the pane lies between the wakes at -2 and 0. Joining those wakes into one draw would
  // put the glass on the wrong side of some of them.
  add(w, quad, {0, 0, -1}, glass);
  for (float z : {0.0f, 1.0f}) add(w, quad, {1, 0, z}, wake);
  add(w, box, {0, 0, 2}, wake);
  add(w, quad, {0, 0, 3}, wake);
  // Two veiled copies side by side: each draws with its veil right after it.
  add(w, quad, {-1, 0, 4}, veiled);
  // These two would follow each other in depth, but a batch would draw both surfaces before either
  // veil. They stay apart so that the order is surface, veil, surface, veil.
  add(w, quad, {-1, 0, 4.5f}, veiled);
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  const auto& items = plan.color.items;
  // Five draws come from the three wakes, the glass, the two wakes, the box and the last wake; the
  // two veiled copies add two each, which makes 9.
  ASSERT_EQ(items.size(), 9u);
  // Reads the depth of the k-th copy of a draw from the pass's instance stream; k must be below
  // the draw's instance count.
  const auto z_of = [&](const DrawItem& item, std::uint32_t k) {
    return plan.color.instances[item.first_instance + k].rows[11];
  };
  ASSERT_EQ(items[0].instance_count, 3u) << "the three far wakes in one draw";
  EXPECT_EQ(items[0].material, wake.get());
  EXPECT_EQ(z_of(items[0], 0), -6.0f);
  EXPECT_EQ(z_of(items[0], 1), -4.0f);
  EXPECT_EQ(z_of(items[0], 2), -2.0f) << "far to near within the draw";
  EXPECT_EQ(items[1].material, glass.get()) << "the glass between them splits the run";
  ASSERT_EQ(items[2].instance_count, 2u);
  EXPECT_EQ(z_of(items[2], 0), 0.0f);
  EXPECT_EQ(items[3].mesh, box.get()) << "another mesh draws on its own";
  // The box at z = 2 separates this wake from the pair at 0 and 1, although all three share mesh
  // and material.
  EXPECT_EQ(items[4].instance_count, 1u);
  EXPECT_EQ(items[5].material, veiled.get()) << "a surface with a next pass does not batch";
  EXPECT_EQ(items[6].material, veiled->next_pass.get());
  EXPECT_EQ(items[7].material, veiled.get());
  EXPECT_EQ(items[8].material, veiled->next_pass.get());
  EXPECT_EQ(plan.color.stats.draw_calls, 9);
  // A next pass counts its instances again, so the two veiled copies add 4.
  EXPECT_EQ(plan.color.stats.instances, 3 + 1 + 2 + 1 + 1 + 4);
}

TEST(FramePlan, ABlendedNextPassDrawsOnceEveryOpaqueSurfaceIs) {
  World w;
  auto quad = Mesh::make(quad_mesh(1, 1));
  // Two opaque materials; the one sorted first carries a blended veil as its next pass.
  auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
  // Opaque surfaces are sorted by material address, which differs from run to run. Picking the
  // lower address here keeps the expected order fixed, and the references make the veil go onto
  // the chosen material itself.
  auto& first = a.get() < b.get() ? a : b;
  const auto& second = a.get() < b.get() ? b : a;
  auto veil = std::make_shared<Material>();
  veil->blend = BlendMode::ALPHA;
  veil->depth_write = false;
  // An opaque next pass is drawn right after its surface, but a blended one has to wait, as the
  // opaque surfaces still to come belong underneath it.
  first->next_pass = veil;
  auto glass = std::make_shared<Material>();
  glass->blend = BlendMode::ALPHA;
  add(w, quad, {0, 0, 0}, first);
  add(w, Mesh::make(box_mesh({1, 1, 1})), {0, 0, -2}, second);
  add(w, quad, {1, 0, 1}, glass);
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  const auto& items = plan.color.items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].material, first.get());
  EXPECT_EQ(items[1].material, second.get()) << "the opaque surface behind the veil comes first";
  EXPECT_EQ(items[2].material, veil.get());
  EXPECT_EQ(items[2].mesh, items[0].mesh) << "over its own surface";
  // The pane is added with no priority of its own, so its place after the veil comes from the
  // order of the stages: opaque surfaces, their blended next passes, then blended surfaces.
  EXPECT_EQ(items[3].material, glass.get()) << "before the blended surfaces of their own";
  EXPECT_EQ(plan.color.stats.draw_calls, 4);
}

TEST(FramePlan, SurfaceOverridesStandInForTheirSurfacesOnly) {
  World w;
  MeshData two = box_mesh({1, 1, 1});
  // Dividing by 6 and multiplying by 3 gives a multiple of 3, so the cut never splits a triangle:
  // 36 indices give 18.
  const auto half = std::uint32_t(two.indices.size() / 6 * 3);
  auto own = std::make_shared<Material>();
  // Each surface is a first index, an index count and a material. The second takes whatever
  // remains, so together they cover the index list without gap or overlap.
  two.surfaces = {{0, half, own}, {half, std::uint32_t(two.indices.size()) - half, own}};
  auto second = std::make_shared<Material>();
  // Both surfaces belong to one node at one depth; the priority is what makes their order in the
  // list certain.
  second->render_priority = 1;  // drawn after the first surface
  const NodeId n = add(w, Mesh::make(two), {0, 0, 0}, nullptr);
  // Entries match the mesh's surfaces by position, and a null entry leaves that surface with its
  // own material.
  w.node(n)->surface_overrides = {nullptr, second};
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  ASSERT_EQ(plan.color.items.size(), 2u);
  EXPECT_EQ(plan.color.items[0].material, own.get()) << "no override: the mesh's own";
  EXPECT_EQ(plan.color.items[1].material, second.get());
  auto whole = std::make_shared<Material>();
  // The surface overrides are still set at this point, so the check shows which of the two takes
  // precedence.
  w.node(n)->material_override = whole;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  for (const auto& item : plan.color.items)
    EXPECT_EQ(item.material, whole.get()) << "the whole-node override wins";
}

TEST(FramePlan, AnOverlayDrawsOverEverySurfaceAfterItsOwnAndCastsNoShadow) {
  World w;
  MeshData two = box_mesh({1, 1, 1});
  const auto half = std::uint32_t(two.indices.size() / 6 * 3);
  auto own = std::make_shared<Material>();
  two.surfaces = {{0, half, own}, {half, std::uint32_t(two.indices.size()) - half, own}};
  const NodeId n = add(w, Mesh::make(two), {0, 0, 0}, nullptr);
  auto flash = std::make_shared<Material>();
  flash->blend = BlendMode::ALPHA;
  flash->depth_write = false;
  w.node(n)->material_overlay = flash;
  DirectionalLight sun;
  sun.shadows = true;
  w.lights = {sun};
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  const auto& items = plan.color.items;
  // Two surfaces drawn once with their own paint and once with the overlay make 2 * 2 = 4 draws.
  ASSERT_EQ(items.size(), 4u) << "each surface, and over each the overlay";
  int overlays = 0;
  for (const auto& item : items) overlays += item.material == flash.get();
  EXPECT_EQ(overlays, 2);
  // The overlay is blended, so neither copy of it may come between the two opaque surfaces: both
  // own paints are listed before the first overlay.
  EXPECT_EQ(items[0].material, own.get()) << "the figure's own paint first";
  EXPECT_EQ(items[1].material, own.get());
  for (int li = 0; li < plan.shadow_count; ++li)
    for (const auto& item : plan.shadows[li].pass.items)
      EXPECT_NE(item.material, flash.get());
  // Taken off, the figure draws as before.
  w.node(n)->material_overlay = nullptr;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  for (const auto& item : plan.color.items) EXPECT_NE(item.material, flash.get());
}

TEST(FramePlan, InstanceBatchesDrawTheirCount) {
  World w;
  auto card = Mesh::make(quad_mesh(0.1f, 0.1f));
  auto rain = std::make_shared<MultiMesh>(card, 880);
  // The copies are given no transforms here; the batch gets its bounds by hand instead.
  rain->fixed_bounds = Aabb::of({-15, -0.5f, -15}, {30, 8, 30});
  rain->set_visible_count(160);
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = rain;
  w.add(n);
  FramePlan plan;
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  ASSERT_EQ(plan.color.items.size(), 1u);
  EXPECT_EQ(plan.color.items[0].instance_count, 160u);
  // A quad is two triangles, so the 160 visible copies make 320; the other 720 of the batch are
  // not counted.
  EXPECT_EQ(plan.color.stats.triangles, 320u);
  rain->set_visible_count(5000);
  // A count above the capacity is clamped, so asking for 5000 draws 880.
  EXPECT_EQ(rain->drawn_count(), 880);
  rain->set_visible_count(0);
  build_frame_plan(w, looking_down_z(), 1.5f, plan);
  // With a count of zero the batch leaves the list altogether instead of staying as a draw of no
  // instances.
  EXPECT_TRUE(plan.color.items.empty());
}

TEST(FramePlan, ShadowBoxPullsBackByThePancake) {
  DirectionalLight sun;
  sun.direction = {0, -1, 0};
  Camera c;
  c.projection = Camera::Projection::ORTHOGRAPHIC;
  // The small z offset keeps the view from being exactly vertical, where it would be parallel to
  // an upright up vector and leave the camera's sideways axis undefined.
  c.position = {0, 5, 0.001f};
  c.target = {0, 0, 0};
  c.ortho_height = 4;
  const Mat4 m = shadow_matrix(sun, c, 1.0f, 1024);
  // The camera's near point is inside; a caster 10 above it (inside the pancake of 12) too.
  EXPECT_GE(project_point(m, {0, 5, 0}).z, -1.0f);
  // A projected z of -1 is the near plane of the light's box. The camera stands at height 5 and
  // the pancake adds 12, so the box begins near 17: a caster at 16.9 is just inside and one at 18
  // is in front of it.
  EXPECT_GE(project_point(m, {0, 16.9f, 0}).z, -1.0f);
  EXPECT_LT(project_point(m, {0, 18, 0}).z, -1.0f) << "beyond it, flattened by the depth shader";
}

}  // namespace
}  // namespace engine
