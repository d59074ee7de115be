// The river skiff's hull, oars, rower, stroke and foam rings.
#include "game/vellmar/models/village_view/river/river_skiff.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"

namespace vellmar {
namespace {

// Builds a boat as a small tree of nodes and moves it by rewriting a few transforms. The hull and
// two oar mounts hang under one boat node, and each mount carries a pivot whose rotation is
// computed afresh from a stroke phase and a weight. A rower, once aboard, is given the grip
// markers on those pivots, so oars and hands share one motion. The phase comes either from the
// cycle in `process` or from an owner calling `set_stroke`. The world is held by reference and
// must outlive the boat.
constexpr double PI = std::numbers::pi;
constexpr float RING_RISE = 0.027f;

std::shared_ptr<const engine::Material> plain(engine::Color colour) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::STANDARD;
  m->albedo_source = engine::AlbedoSource::COLOR;
  m->albedo = colour;
  m->roughness = 0.8f;
  return m;
}

std::shared_ptr<engine::Mesh> box(engine::Vec3 size) {
  return engine::Mesh::make(engine::box_mesh(size));
}

// The meshes every skiff shares, made on first use.
struct Shared {
  std::shared_ptr<engine::Mesh> hull, ring, shaft, blade, foot, collar;
  std::shared_ptr<const engine::Material> wood, bronze;
  static const Shared& get() {
    // A static local is built once, on the first call; later boats share these meshes and
    // materials, so they must not be altered for a single boat.
    static const Shared shared = [] {
      Shared s;
      auto lit = std::make_shared<engine::Material>();
      lit->mode = engine::ShadingMode::STANDARD;
      lit->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
      lit->roughness = 0.85f;
      s.hull = engine_mesh(VillageMesh::make("cargo_boat"), lit);
      // Radii 0.11 to 0.14: the ring runs at 0.125 with a tube of 0.015.
      s.ring = engine::Mesh::make(engine::torus_mesh(0.125f, 0.015f, 16, 4));
      s.wood = plain(engine::Color::rgb8(0x906D48));
      s.bronze = plain(engine::Color::rgb8(0x857248));
      // 0.79 outboard + 0.21 inboard + 0.018 to spare = 1.018 long.
      s.shaft = box({0.023f, 0.023f, Ferry::SHAFT_END + Ferry::GRIP_LENGTH + 0.018f});
      s.blade = box({0.065f, 0.024f, 0.19f});
      s.foot = box({0.046f, Ferry::LOCK_Y - 0.2f, 0.043f});
      // The opening has a radius of 0.0225 - 0.0055 = 0.017, just wider than the square shaft's
      // half diagonal of about 0.0163.
      s.collar = engine::Mesh::make(engine::torus_mesh(0.0225f, 0.0055f, 12, 8));
      return s;
    }();
    return shared;
  }
};

engine::NodeId add_mesh(engine::World& world, engine::NodeId parent, const char* name,
                        std::shared_ptr<engine::Mesh> mesh,
                        std::shared_ptr<const engine::Material> material,
                        const engine::Mat4& at = {}) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name;
  n.parent = parent;
  n.mesh = std::move(mesh);
  n.material_override = std::move(material);
  n.transform = at;
  return world.add(std::move(n));
}

engine::NodeId add_empty(engine::World& world, engine::NodeId parent, const char* name,
                         const engine::Mat4& at = {}) {
  engine::Node3D n;
  n.name = name;
  n.parent = parent;
  n.transform = at;
  return world.add(std::move(n));
}

// Eases from 0 at `a` to 1 at `b`, flat at both ends; `a` and `b` must differ, since their
// difference is the divisor.
double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// The boatman's own look: a man of seed 153 in the second outfit, palette 1, a straw hat.
AppearanceRecord boatman_look() {
  AppearanceRecord look = Appearance::random_for_seed(153);
  look["sex"] = "M";
  look["outfit"] = "Outfit_M02";
  look["palette"] = 1;
  return Appearance::with_head(look, "straw");
}

}  // namespace

Ferry::Ferry(engine::World& w, engine::NodeId parent, float blade_distance, const Paint& paint)
    : world(w) {
  node = add_empty(world, parent, "RiverSkiff");
  std::shared_ptr<engine::Mesh> hull_mesh = Shared::get().hull;
  if (paint) {
    // The kit's hull in the world's own materials, surface by surface.
    const Mesh kit = VillageMesh::make("cargo_boat");
    engine::MeshData data = view::mesh_data(kit);
    std::size_t at = 0;
    // `at` counts only surfaces with vertices, so the pairing relies on the mesh data leaving out
    // the empty ones and keeping the order. For full, empty, full, the materials go to data
    // surfaces 0 and 1.
    for (const MeshSurface& s : kit.surfaces)
      if (!s.vertices.empty() && at < data.surfaces.size())
        data.surfaces[at++].material = paint(s.material);
    // A painted hull gets a mesh of its own and leaves the shared one untouched; if none can be
    // made, the shared hull stays.
    if (auto made = engine::Mesh::make(std::move(data))) hull_mesh = made;
  }
  hull = add_mesh(world, node, "Hull", hull_mesh, nullptr);
  oars = attach_oars(world, node, blade_distance, &grips_);
}

Ferry::~Ferry() {
  // The rower leaves before the node it stands under is removed. If the node has already gone,
  // there is nothing left to remove.
  if (fisher) fisher->leave();
  if (world.alive(node)) {
    world.picking.remove_node(node);
    world.remove(node);
  }
}

Ferry::Pivots Ferry::attach_oars(engine::World& world, engine::NodeId boat, float d) {
  return attach_oars(world, boat, d, nullptr);
}

Ferry::Pivots Ferry::attach_oars(engine::World& world, engine::NodeId boat, float d,
                                 Pivots* grips) {
  const Shared& s = Shared::get();
  // The lock's height above 0.2 shrinks with the oar: 0.6 gives 0.2 + 0.118 * 0.6 / 0.84, about
  // 0.284. The slope from lock to blade stays the same, so `pose_oars` can use the same angles for
  // any length.
  const float h = 0.2f + (LOCK_Y - 0.2f) * d / BLADE_Z;
  const float e = d - 0.05f;
  std::shared_ptr<engine::Mesh> shaft = s.shaft, foot = s.foot;
  // Other lengths get a shaft and foot of their own. For 0.6, e is 0.55 and the shaft is 0.55 +
  // 0.21 + 0.018 = 0.778 long.
  if (d != BLADE_Z) {
    shaft = box({0.023f, 0.023f, e + GRIP_LENGTH + 0.018f});
    foot = box({0.046f, h - 0.2f, 0.043f});
  }
  Pivots pivots{};
  for (int i = 0; i < 2; ++i) {
    const float side = float(2 * i - 1);
    const engine::NodeId mount =
        add_empty(world, boat, "OarMount", engine::translation({LOCK_X, h, side * LOCK_Z}));
    // Whatever the height h, the foot's lower end comes to 0.2 - 0.012 = 0.188 in boat space.
    add_mesh(world, mount, "LockFoot", foot, s.bronze,
             engine::translation({0.0f, -(h - 0.2f) / 2.0f - 0.012f, 0.0f}));
    // Kept apart from the mount because `pose_oars` overwrites the pivot's whole transform; the
    // mount keeps the position and the foot stays still.
    const engine::NodeId pivot = add_empty(world, mount, "OarPivot");
    add_mesh(world, pivot, "LockCollar", s.collar, s.bronze,
             engine::rotation(float(PI / 2), {1.0f, 0.0f, 0.0f}));
    add_mesh(world, pivot, "Shaft", shaft, s.wood,
             engine::translation({0.0f, 0.0f, side * (e - GRIP_LENGTH) / 2.0f}));
    add_mesh(world, pivot, "Blade", s.blade, s.wood, engine::translation({0.0f, 0.0f, side * d}));
    // The grip lies across the pivot from the blade, so it rises as the blade dips and swings the
    // opposite way.
    const engine::NodeId grip =
        add_empty(world, pivot, "Grip", engine::translation({0.0f, 0.0f, -side * GRIP_LENGTH}));
    if (grips) (*grips)[std::size_t(i)] = grip;
    pivots[std::size_t(i)] = pivot;
  }
  return pivots;
}

void Ferry::pose_oars(engine::World& world, const Pivots& pivots, double phase, double weight) {
  // The blade starts to bury when the sine passes -0.28, before the phase reaches a full turn, and
  // is fully down from 0.38. At phase 0 the value is about 0.39.
  const double buried = smoothstep(-0.28, 0.38, std::sin(phase));
  // At full weight the dip runs from 0.18 to 0.56 radians; at weight 0 the oar is level.
  const double pitch = weight * (0.18 + 0.38 * buried);
  // Weight 1 leaves 0.36 * cos(phase), so the buried blade travels from bow to stern; weight 0
  // leaves a quarter turn, which points the blade at the bow.
  const double sweep = PI / 2 + weight * (0.36 * std::cos(phase) - PI / 2);
  for (int i = 0; i < 2; ++i) {
    const float side = float(2 * i - 1);
    // Feather about the shaft, dip, then swing about the vertical.
    const engine::Mat4 roll =
        engine::rotation(float(side * 0.92 * buried * weight), {0.0f, 0.0f, 1.0f});
    const engine::Mat4 dip = engine::rotation(float(side * pitch), {1.0f, 0.0f, 0.0f});
    const engine::Mat4 turn = engine::rotation(float(side * sweep), {0.0f, 1.0f, 0.0f});
    world.set_transform(pivots[std::size_t(i)],
                        engine::multiply(turn, engine::multiply(dip, roll)));
  }
}

void Ferry::embark_fisher(bool seated, const engine::Value& look) {
  // A second call changes nothing, even with another look or seating.
  if (fisher) return;
  const Shared& s = Shared::get();
  const engine::Vec3 seat = seated ? engine::Vec3{ROWER_STANCE.x - 0.04f, 0.176f, 0.0f}
                                   : engine::Vec3{PASSENGER.x + 0.038f, 0.234f, 0.0f};
  bench = add_mesh(world, node, "Bench", box({0.17f, 0.029f, 0.48f}), s.wood,
                   engine::translation(seat));
  fisher = std::make_unique<Actor>();
  fisher->apply_appearance(look.is_object() && !look.empty() ? look : boatman_look());
  fisher->village_lighting = true;
  fisher->enter(world, node);
  fisher->scale = figure::WORLD_SCALE;
  fisher->position = ROWER_STANCE;
  if (seated) fisher->position.y -= SEAT_DROP;
  fisher->yaw = float(PI / 2);
  fisher->play_motion("Idle", 0.0f);
  rowing = std::make_shared<Rowing>();
  // The figure is scaled, so the drop is divided by that scale to give its own units; this lifts
  // the feet by as much as the body was lowered.
  if (seated) rowing->seated_foot_offset = {0.0f, SEAT_DROP / figure::WORLD_SCALE, 0.24f};
  Rowing::install(*fisher, rowing);
  // The rower faces the bow, which puts the first oar, on the -z side, in the left hand.
  rowing->left_grip = grips_[0];
  rowing->right_grip = grips_[1];
}

void Ferry::set_stroke(double phase, double weight) {
  pose_oars(world, oars, phase, weight);
  if (rowing) rowing->stroke = float(phase);
}

void Ferry::water_rings() {
  const Shared& s = Shared::get();
  // The rings hang under the boat's parent, so they stay where the blade was while the boat moves
  // on.
  const engine::NodeId parent = world.node(node) ? world.node(node)->parent : 0;
  const engine::Mat4 to_parent = engine::inverse(world.global_transform(parent));
  const float boat_y = engine::translation_of(world.global_transform(node)).y;
  for (int i = 0; i < 2; ++i) {
    // Always 0.84 along the shaft, where the default oar's blade is.
    const engine::Vec3 blade = engine::transform_point(world.global_transform(oars[std::size_t(i)]),
                                                       {0.0f, 0.0f, BLADE_Z * float(2 * i - 1)});
    const engine::Vec3 at =
        engine::transform_point(to_parent, {blade.x, boat_y + RING_RISE, blade.z});
    // Each ring has its own material because the fade below changes its alpha; a shared one would
    // fade the other rings too.
    auto paint = std::make_shared<engine::Material>();
    paint->mode = engine::ShadingMode::UNSHADED;
    paint->albedo_source = engine::AlbedoSource::COLOR;
    paint->blend = engine::BlendMode::ALPHA;
    paint->depth_write = false;
    paint->albedo = {0.78f, 0.89f, 0.83f, 0.52f};
    const engine::NodeId ring =
        add_mesh(world, parent, "FoamRing", s.ring, paint,
                 engine::multiply(engine::translation(at), engine::scaling({0.65f, 0.1f, 0.9f})));
    world.node(ring)->shadow = engine::ShadowCasting::OFF;
    // Captures the ring, its place and its material but not the boat, so the animation does not
    // depend on the boat still existing. At t = 0.5 the width scale is 1.425 and the alpha 0.26.
    world.animate_and_free(ring, float(RING_SECONDS), [ring, at, paint](engine::World& w, float t) {
      const engine::Vec3 grow{0.65f + (2.2f - 0.65f) * t, 0.1f + (0.06f - 0.1f) * t,
                              0.9f + (2.9f - 0.9f) * t};
      w.set_transform(ring, engine::multiply(engine::translation(at), engine::scaling(grow)));
      paint->albedo.a = 0.52f * (1.0f - t);
    });
  }
}

void Ferry::process(float dt) {
  if (fisher && runs_cycle) {
    const double turn = 2.0 * PI, early = 0.12 * PI;
    // Shifting by 0.12 PI makes the count step up about 0.38 radians before each full turn, just
    // before the blade starts to bury. Comparing the counts gives at most one splash per call,
    // however long `dt` is.
    const double before = std::floor((cycle + early) / turn);
    // At weight 1 a stroke takes 2 PI / 4.2, about 1.5 seconds; a lower weight slows it as well as
    // flattening it.
    cycle += double(dt) * STROKE_RATE * stroke_weight;
    set_stroke(cycle, stroke_weight);
    if (audible_oars && stroke_weight > 0.3 && std::floor((cycle + early) / turn) > before &&
        visible()) {
      if (cue) cue("oar", node);
      water_rings();
    }
  }
  // Runs after the oars are set, so the rower's pose can follow the grips where they are in this
  // frame.
  if (fisher) fisher->process(dt);
}

void Ferry::place(engine::Vec3 at, float yaw) {
  // Replaces the whole transform: the boat turns about its own origin, then moves. Yaw 0 points
  // the bow at +x.
  world.set_transform(
      node, engine::multiply(engine::translation(at), engine::rotation(yaw, {0.0f, 1.0f, 0.0f})));
}

// A hidden parent counts too, so a boat in a hidden branch makes no splash and shows no tag.
bool Ferry::visible() const { return world.visible_in_tree(node); }

}  // namespace vellmar
