// The beacon tower's nodes and its smoke column.
#include "game/vellmar/models/view/coast/beacon_view.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"

namespace vellmar::view {

namespace beacon = vellmar::coastal_beacon;

// The paint goes to the nodes still empty and gets its program afterwards. This works because the
// smoke node and `smoke_paint` hold the same shared material, not a copy.
void CoastalBeacon::enter(engine::World& world, ModelMaterials& materials, engine::NodeId parent) {
  auto paint = std::make_shared<engine::Material>();
  enter(world, materials.mesh(beacon::tower()), paint, parent);
  make_smoke_program(materials, *paint);
}

void CoastalBeacon::enter(engine::World& world, std::shared_ptr<engine::Mesh> tower_mesh,
                          std::shared_ptr<engine::Material> smoke_material,
                          engine::NodeId parent) {
  // While the tower node is alive a repeated call changes nothing and drops the mesh and paint it
  // was given. Once the node is gone, the next call builds both nodes anew.
  if (tower != 0 && world.alive(tower)) return;
  world_ = &world;
  engine::Node3D t;
  t.kind = engine::Node3D::Kind::MESH;
  t.name = "CoastalBeacon";
  t.parent = parent;
  t.mesh = std::move(tower_mesh);
  t.transform = engine::translation(
      {beacon::POSITION.x, beacon::POSITION.y, beacon::POSITION.z});
  tower = world.add(std::move(t));
  smoke_paint = std::move(smoke_material);
  // Null materials leave the paint's shader to the caller; the blend, depth and cull settings are
  // still applied.
  smoke = make_smoke(world, nullptr, smoke_paint, tower);
  if (engine::Node3D* n = world.node(smoke)) n->visible = false;
}

void CoastalBeacon::make_smoke_program(ModelMaterials& materials, engine::Material& paint) {
  MaterialDescription program;
  program.shader = "beacon_smoke";
  program.shared = false;
  const std::shared_ptr<const engine::Material> made = materials.material(program);
  paint.mode = engine::ShadingMode::SHADER;
  // Only the shader id is taken over; 0 stands for a program that could not be made.
  paint.shader = made ? made->shader : 0;
}

engine::NodeId CoastalBeacon::make_smoke(engine::World& world, ModelMaterials* materials,
                                         std::shared_ptr<engine::Material> paint,
                                         engine::NodeId parent) {
  if (materials) make_smoke_program(*materials, *paint);
  paint->mode = engine::ShadingMode::SHADER;
  paint->blend = engine::BlendMode::ALPHA;
  // The puffs are translucent and overlap, so one that wrote depth could hide those drawn after
  // it.
  paint->depth_write = false;
  paint->cull = engine::CullMode::BACK;
  // Values the caller has already set are kept; only missing ones start at 0.
  for (const char* name : {beacon::SIGNAL_TIME, beacon::CONTINUOUS, beacon::PALE})
    if (!paint->params.contains(name)) paint->set(name, engine::ShaderParam::real(0.0f));

  auto puff = engine::Mesh::make(engine::sphere_mesh(1.0f, 16, 9));
  auto column = std::make_shared<engine::MultiMesh>(puff, beacon::PARCELS * beacon::LOBES);
  column->material = paint;
  const auto custom = beacon::smoke_instances();
  for (int i = 0; i < int(custom.size()); ++i) {
    const glm::vec4 c = custom[std::size_t(i)];
    column->set_custom(i, {c.x, c.y, c.z, c.w});
  }
  const glm::vec3 lo = beacon::SMOKE_BOUNDS_MIN, size = beacon::SMOKE_BOUNDS_SIZE;
  // No instance transforms are set here, so the column's extent is given explicitly, as a minimum
  // corner and a size.
  column->fixed_bounds = engine::Aabb::of({lo.x, lo.y, lo.z}, {size.x, size.y, size.z});
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MULTIMESH;
  n.name = "Smoke";
  n.parent = parent;
  n.multimesh = column;
  n.shadow = engine::ShadowCasting::OFF;
  // The lift is relative to the parent, so moving the tower later carries the smoke along.
  n.transform = engine::translation({0.0f, beacon::SMOKE_LIFT, 0.0f});
  return world.add(std::move(n));
}

// `t` is absolute, not a step, so calls may skip or repeat moments. The time lives in the paint:
// beacons sharing one would show the same moment.
void CoastalBeacon::signal_at(double t) {
  if (!world_ || !smoke_paint) return;
  if (engine::Node3D* n = world_->node(smoke)) n->visible = true;
  smoke_paint->set(beacon::SIGNAL_TIME, engine::ShaderParam::real(float(t)));
}

void CoastalBeacon::hide_smoke() {
  if (!world_) return;
  if (engine::Node3D* n = world_->node(smoke)) n->visible = false;
}

}  // namespace vellmar::view
