// Handcarts and carried parcels: the cart's meshes, rolling and creaking, and where the parcel
// sits between the hands and the bed.
#include "game/vellmar/models/village_view/figures/loads.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar {
namespace {

// Builds the handcart's meshes and, each frame, poses a cart and a parcel under a figure. attach
// creates the two nodes and the figure's record, and sync does nothing for a figure without one.
// sync takes the load and the work action from the puppet and the yaw and pose row from the crowd
// member, lets roll turn the wheels by the distance covered, then blends the parcel between hands
// and bed. Chassis, wheel pair and parcel meshes are made on first use and shared by all figures
// of this object.
double smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

engine::Vec3 mix(engine::Vec3 a, engine::Vec3 b, double t) { return a + (b - a) * float(t); }

// A box by its centre x, bottom y, centre z and size.
void part(VillageMesh& kit, float x, float y, float z, float w, float h, float d, glm::vec4 c) {
  kit.box(x, y, z, w, h, d, c);
}

// One wheel about the x axis at `x`: a twelve-sided ring, its tread and both faces.
void wheel(VillageMesh& kit, float x) {
  constexpr int SEGMENTS = 12;
  const float r = float(Loads::WHEEL_RADIUS), half = 0.012f;
  // Points lie around the origin, so turning the mesh about x spins the wheel in place. Index 12
  // lands on a full turn, the same spot as index 0, which closes the ring without wrapping.
  const auto rim = [&](int k, float side) {
    const float a = float(k) * 2.0f * std::numbers::pi_v<float> / float(SEGMENTS);
    return glm::vec3(x + side, r * std::cos(a), r * std::sin(a));
  };
  for (int k = 0; k < SEGMENTS; ++k) {
    kit.quad(rim(k, -half), rim(k + 1, -half), rim(k + 1, half), rim(k, half), VillageMesh::TIMBER);
    // Segments 2, 5, 8 and 11 take the other colour, so the turning can be seen.
    const glm::vec4 spoke = k % 3 == 2 ? VillageMesh::TIMBER : VillageMesh::WOOD;
    kit.triangle(glm::vec3(x - half, 0.0f, 0.0f), rim(k + 1, -half), rim(k, -half), spoke);
    // The rim points run the opposite way to the other face, since the two look in opposite
    // directions.
    kit.triangle(glm::vec3(x + half, 0.0f, 0.0f), rim(k, half), rim(k + 1, half), spoke);
  }
  kit.box(x, -0.017f, 0.0f, 0.038f, 0.034f, 0.034f, color_hex("b59562"));
}

}  // namespace

Mesh Loads::chassis_model() {
  VillageMesh kit;
  kit.start();
  part(kit, 0.0f, 0.11f, 0.293f, 0.22f, 0.032f, 0.246f, VillageMesh::WOOD);  // bed
  for (const float side : {-1.0f, 1.0f}) {
    // The rails start at 0.14, just under the bed's top at 0.11 + 0.032 = 0.142, so no gap shows
    // between them.
    part(kit, side * 0.107f, 0.14f, 0.293f, 0.016f, 0.041f, 0.253f, VillageMesh::TIMBER);  // rail
    part(kit, side * 0.058f, 0.213f, 0.153f, 0.018f, 0.017f, 0.182f, VillageMesh::TIMBER);
    part(kit, side * 0.058f, 0.14f, 0.22f, 0.021f, 0.083f, 0.024f, VillageMesh::WOOD);  // post
    part(kit, side * 0.058f, 0.211f, 0.084f, 0.022f, 0.022f, 0.044f, color_hex("c69a64"));
  }
  part(kit, 0.0f, 0.14f, 0.41f, 0.218f, 0.04f, 0.016f, VillageMesh::WOOD);       // front board
  part(kit, 0.0f, 0.066f, 0.308f, 0.293f, 0.019f, 0.022f, VillageMesh::TIMBER);  // axle beam
  return kit.commit();
}

Mesh Loads::wheels_model() {
  VillageMesh kit;
  kit.start();
  wheel(kit, -0.128f);
  wheel(kit, 0.128f);
  return kit.commit();
}

// Results are cached by the callers, so to_mesh has to be set before the first sync; a later
// change does not reach meshes already made.
std::shared_ptr<engine::Mesh> Loads::shared(const Mesh& kit) {
  if (to_mesh) return to_mesh(kit);
  return engine::Mesh::make(view::mesh_data(kit));
}

// Both nodes start without a mesh. roll gives the cart its chassis when it is first shown, and
// sync gives the parcel one with the first load.
engine::NodeId Loads::attach(engine::World& world, engine::NodeId figure) {
  Cart& c = carts_[figure];
  engine::Node3D cart;
  cart.kind = engine::Node3D::Kind::MESH;
  cart.name = "Handcart";
  cart.parent = figure;
  cart.visible = false;
  c.cart = world.add(std::move(cart));
  engine::Node3D parcel;
  parcel.kind = engine::Node3D::Kind::MESH;
  parcel.name = "CarriedParcel";
  parcel.parent = figure;
  parcel.visible = false;
  c.parcel = world.add(std::move(parcel));
  return c.cart;
}

engine::NodeId Loads::handcart(engine::NodeId figure) const {
  auto at = carts_.find(figure);
  return at == carts_.end() ? 0 : at->second.cart;
}

engine::NodeId Loads::parcel(engine::NodeId figure) const {
  auto at = carts_.find(figure);
  return at == carts_.end() ? 0 : at->second.parcel;
}

// 0 also for an attached figure whose cart has not been shown yet, as roll creates the wheels.
engine::NodeId Loads::wheels(engine::NodeId figure) const {
  auto at = carts_.find(figure);
  return at == carts_.end() ? 0 : at->second.wheels;
}

double Loads::wheel_angle(engine::NodeId figure) const {
  auto at = carts_.find(figure);
  return at == carts_.end() ? 0.0 : at->second.angle;
}

engine::Vec3 Loads::hands(double row) const {
  if (!grips || grips->empty()) return {};
  const double last = double(grips->size() - 1);
  const double r = std::clamp(row, 0.0, last);
  // Row 2.25 gives a quarter of the way from row 2 to row 3. On the last row both indices are the
  // same, so nothing is read past the end.
  const std::size_t lo = std::size_t(std::floor(r));
  const std::size_t hi = std::min(lo + 1, grips->size() - 1);
  const engine::Vec3 p = mix((*grips)[lo], (*grips)[hi], r - double(lo));
  return p * Stature::WORLD_SCALE;
}

bool Loads::roll(engine::World& world, Cart& c, engine::NodeId figure, bool shown, double delta) {
  if (!chassis_) chassis_ = shared(chassis_model());
  if (!wheel_pair_) wheel_pair_ = shared(wheels_model());
  if (engine::Node3D* n = world.node(c.cart); n && !n->mesh) n->mesh = chassis_;
  // Made on the first roll, and again if the node has died in the meantime.
  if (!c.wheels || !world.alive(c.wheels)) {
    engine::Node3D w;
    w.kind = engine::Node3D::Kind::MESH;
    w.name = "Wheels";
    w.parent = c.cart;
    w.mesh = wheel_pair_;
    w.transform = engine::translation(WHEELS_AT);
    c.wheels = world.add(std::move(w));
  }
  const engine::Vec3 p = engine::translation_of(world.global_transform(figure));
  const MapPoint here{p.x, p.z};
  // The first call has no earlier place to measure from and counts as standing still.
  const double step = c.placed ? std::hypot(here.x - c.last.x, here.y - c.last.y) : 0.0;
  // Stored before the early return below, so the distance of a paused frame or a jump is not added
  // to the next step.
  c.last = here;
  c.placed = true;
  // A hidden cart, a paused frame or a jump (a teleport) turns nothing.
  if (!shown || delta <= 0.0 || step <= 0.0 || step >= 1.0) return false;
  // Arc length over radius: a step of 0.038 turns the wheels 0.5 radians. The step has no sign, so
  // walking backwards turns them the same way.
  c.angle = std::fmod(c.angle + step / WHEEL_RADIUS, 2.0 * std::numbers::pi);
  world.set_transform(c.wheels, engine::multiply(engine::translation(WHEELS_AT),
                                                 engine::rotation(float(c.angle), {1, 0, 0})));
  const double sum = c.rolled + step;
  // The remainder carries over: 1.10 rolled plus a step of 0.08 makes 1.18, which creaks and
  // leaves 0.03. Steps are below 1, so one call never owes two creaks.
  c.rolled = std::fmod(sum, CREAK_EVERY);
  return sum >= CREAK_EVERY;
}

bool Loads::sync(engine::World& world, engine::NodeId figure, const Puppet& doll,
                 const CrowdMember* member, double delta) {
  auto at = carts_.find(figure);
  if (at == carts_.end()) return false;
  Cart& c = at->second;
  // 1. The parcel shows with a load; with neither cart nor load there is nothing to draw.
  const bool load = !doll.cargo_kind.empty() && doll.cargo_amount > 0;
  const bool cart = doll.show_cart;
  // Set before the early return, so a parcel also vanishes once its load is gone.
  if (engine::Node3D* n = world.node(c.parcel)) n->visible = load;
  if (!cart && !load) {
    if (engine::Node3D* n = world.node(c.cart)) n->visible = false;
    return false;
  }
  // 2. Facing, and how far the load is on the bed.
  const double yaw = member ? member->yaw : 0.0;
  const engine::Mat4 facing = engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f});
  const double t = engine::get_real(doll.record, "work_progress", 0.0);
  const std::string action = engine::get_text(doll.record, "work_action");
  // b is 1 with the load on the bed and 0 with it in the hands. A pickup stays at 0 until progress
  // 0.72, is at 0.5 by 0.86 and reaches 1 at the end; a drop goes from 1 to 0 over the first 0.28.
  // Any other action leaves it at 1.
  double b = 1.0;
  if (action == "pickup") b = smooth(0.72, 1.0, t);
  if (action == "drop") b = 1.0 - smooth(0.0, 0.28, t);
  // 3. The cart rolls, and slides aside while the hands hold the load.
  bool creak = false;
  if (cart) {
    // The parent figure's movement drives the wheels, so the sideways slide set next does not turn
    // them.
    creak = roll(world, c, figure, true, delta);
    world.set_transform(
        c.cart, engine::multiply(facing, engine::translation({float(ASIDE * (1.0 - b)), 0, 0})));
  }
  if (engine::Node3D* n = world.node(c.cart)) n->visible = cart;
  // 4. The parcel between the hands and the bed.
  if (load) {
    // The mesh is looked up only when the kind changes, and packages_ shares one mesh per kind.
    if (c.cargo != doll.cargo_kind) {
      c.cargo = doll.cargo_kind;
      auto& mesh = packages_[c.cargo];
      if (!mesh) mesh = shared(Goods::mesh(c.cargo, int(doll.cargo_amount)));
      if (engine::Node3D* n = world.node(c.parcel)) n->mesh = mesh;
    }
    const double row = member ? double(member->row) : 0.0;
    engine::Vec3 held = hands(row) + HOLD_OFFSET;
    // Eases from the previous pose's grip to the new one so the parcel does not jump: with 0.07
    // left of 0.14 it is halfway. More than 0.14 left still gives the old grip.
    if (member && member->transition_left > 0.0) {
      const engine::Vec3 before = hands(double(member->previous_row)) + HOLD_OFFSET;
      held = mix(before, held, smooth(0.0, 0.14, 0.14 - member->transition_left));
    }
    double scale = HELD_SCALE;
    // Without a cart b is ignored, and the parcel stays in the hands at HELD_SCALE. With one, b =
    // 0.5 gives a scale of 0.795.
    if (cart) {
      held = mix(held, BED, b);
      scale = HELD_SCALE + (BED_SCALE - HELD_SCALE) * b;
    }
    const float s = float(scale);
    // Scaling is applied first, about the parcel's own origin, then the offset, then the facing;
    // scaling last would shrink the offset as well.
    world.set_transform(c.parcel,
                        engine::multiply(facing, engine::multiply(engine::translation(held),
                                                                  engine::scaling({s, s, s}))));
  }
  // 5.
  return creak;
}

}  // namespace vellmar
