// The manor mailbox's model and its flag.
#include "game/vellmar/models/village_view/manor_mailbox.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"

namespace vellmar {

namespace {

// Builds the post box as a small tree of nodes and animates its flag. `build` hangs the cabinet
// and a pivot under one root and the flag under the pivot, so `place` moves the whole box through
// the root while `step` turns the flag through the pivot alone. `build` comes first, since the
// other two touch the world only once those nodes exist. The angle lives in `flag_angle` between
// steps.
constexpr engine::Vec3 PIVOT{0.145f, 0.65f, 0.02f};

// Turns about x at the hinge, then moves to PIVOT, so the flag mesh must be modelled with its
// hinge at the origin. Angle 0 stands the staff upright.
engine::Mat4 flag_turn(double angle) {
  return engine::multiply(engine::translation(PIVOT),
                          engine::rotation(float(angle), {1.0f, 0.0f, 0.0f}));
}

Mesh cabinet_mesh() {
  VillageMesh kit;
  kit.box(0, 0, 0, 0.28f, 0.08f, 0.28f, color_hex("7d8580"));              // stone foot
  kit.box(0, 0.08f, 0, 0.22f, 0.04f, 0.22f, color_hex("909792"));          // foot cap
  kit.box(0, 0.12f, 0, 0.085f, 0.44f, 0.085f, color_hex("6a4e36"));        // post
  kit.box(0, 0.52f, 0, 0.24f, 0.045f, 0.18f, color_hex("573f2c"));         // shelf
  kit.box(0, 0.56f, 0, 0.28f, 0.22f, 0.2f, color_hex("7f3a2c"));           // cabinet
  kit.box(0, 0.69f, 0.102f, 0.17f, 0.032f, 0.014f, color_hex("3a261d"));   // letter slot
  kit.box(0, 0.61f, 0.104f, 0.048f, 0.048f, 0.016f, color_hex("cfa75b"));  // brass plate
  // Corner trims reach x 0.1475 and z 0.1075, just past the cabinet's 0.14 and 0.1, so they stand
  // out from its faces.
  for (float x : {-0.135f, 0.135f})
    for (float z : {-0.095f, 0.095f})
      kit.box(x, 0.56f, z, 0.025f, 0.22f, 0.025f, color_hex("4f3827"));
  kit.roof(0.35f, 0.27f, 0.77f, 0.11f, color_hex("3f4c54"));
  kit.box(0, 0.87f, 0, 0.36f, 0.026f, 0.036f, color_hex("59666e"));  // ridge
  return kit.commit();
}

Mesh flag_mesh() {
  VillageMesh kit;
  kit.box(0.01f, -0.015f, 0, 0.026f, 0.03f, 0.03f, color_hex("cfa75b"));         // hinge
  kit.box(0.024f, 0, 0, 0.018f, 0.17f, 0.018f, color_hex("c94c38"));             // staff
  kit.box(0.026f, 0.125f, 0.035f, 0.014f, 0.055f, 0.082f, color_hex("d44935"));  // cloth
  // Slightly thicker than the cloth (0.016 against 0.014), so the stripe shows on both sides.
  kit.box(0.026f, 0.135f, 0.068f, 0.016f, 0.035f, 0.02f, color_hex("f2d085"));   // stripe
  return kit.commit();
}

}  // namespace

void ManorMailbox::build(engine::World& world, engine::NodeId parent, WorldPaints& paints) {
  world_ = &world;
  engine::Node3D root;
  root.name = "ManorMailbox";
  root.parent = parent;
  node = world.add(std::move(root));
  engine::Node3D body;
  body.kind = engine::Node3D::Kind::MESH;
  body.name = "Cabinet";
  body.parent = node;
  body.mesh = engine_mesh(cabinet_mesh(), paints);
  cabinet = world.add(std::move(body));
  engine::Node3D hinge;
  hinge.name = "FlagPivot";
  hinge.parent = node;
  hinge.transform = flag_turn(flag_angle);
  pivot = world.add(std::move(hinge));
  engine::Node3D cloth;
  cloth.kind = engine::Node3D::Kind::MESH;
  cloth.name = "Flag";
  cloth.parent = pivot;
  cloth.mesh = engine_mesh(flag_mesh(), paints);
  flag = world.add(std::move(cloth));
}

void ManorMailbox::place(engine::Vec3 at) {
  at_ = at;
  // Before `build` the point is only remembered, for `bubble_anchor`.
  if (world_ && node) world_->set_transform(node, engine::translation(at));
}

void ManorMailbox::step(double delta, double clock_seconds) {
  if (!world_ || !pivot || !world_->alive(pivot)) return;
  const double target = has_unread ? FLUTTER * std::sin(FLUTTER_RATE * clock_seconds) : REST;
  // Exponential easing does not depend on the frame rate: toward a fixed target, two steps of 0.05
  // s close the same 63% as one of 0.1 s. A negative delta counts as 0 and leaves the angle alone.
  flag_angle += (target - flag_angle) * (1.0 - std::exp(-EASE * std::max(0.0, delta)));
  world_->set_transform(pivot, flag_turn(flag_angle));
}

engine::Vec3 ManorMailbox::bubble_anchor() const {
  return at_ + engine::Vec3{0.0f, float(ANCHOR_HEIGHT), 0.0f};
}

}  // namespace vellmar
