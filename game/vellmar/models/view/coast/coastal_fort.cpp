// The fort's gate complex, plaques and door leaves as nodes; the complex of each level is built
// once a run.
#include "game/vellmar/models/view/coast/coastal_fort.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/render/camera.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"

namespace vellmar::view {

namespace {

engine::Vec3 v3(glm::vec3 p) { return {p.x, p.y, p.z}; }

// The kit's mesh of a level, built once a run (the gate builder is the costly part).
const Mesh& gate_kit_mesh(int level) {
  static std::map<int, Mesh> built;
  auto it = built.find(level);
  if (it != built.end()) return it->second;
  VillageMesh kit;
  kit.start();
  Gate::build(kit, level, Defense::DEVICE_X);
  return built.emplace(level, kit.commit(architecture_material())).first->second;
}

// The renderer meshes by level and by the paint they were made with: a view whose materials were
// made elsewhere gets meshes of its own paint. The paint is held so its address stays unique.
struct Cached {
  std::shared_ptr<const engine::Material> paint;
  std::shared_ptr<engine::Mesh> mesh;
};
std::map<std::pair<int, const engine::Material*>, Cached>& gate_meshes() {
  static std::map<std::pair<int, const engine::Material*>, Cached> meshes;
  return meshes;
}

}  // namespace

std::shared_ptr<engine::Mesh> Fort::gate_mesh(ModelMaterials& materials, int level) {
  level = std::clamp(level, 1, 3);
  const std::shared_ptr<const engine::Material> paint = materials.material(architecture_material());
  Cached& c = gate_meshes()[{level, paint.get()}];
  if (!c.mesh) {
    c.paint = paint;
    c.mesh = materials.mesh(gate_kit_mesh(level));
  }
  return c.mesh;
}

engine::NodeId Fort::plaque(engine::World& world, engine::NodeId parent, const std::string& words,
                            engine::Vec3 at) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::LABEL;
  n.parent = parent;
  n.shadow = engine::ShadowCasting::OFF;
  n.label.text = words;
  n.label.face = engine::FontFace::BRUSH;
  n.label.font_size = 64.0f;
  n.label.pixel_size = 0.0025f;
  n.label.color = engine::Color::rgb8(0xE2C88F);
  n.label.outline = 0.0f;
  n.label.billboard = false;
  n.transform = engine::translation(v3(Gate::GATE) + at);
  return world.add(std::move(n));
}

engine::NodeId Fort::finish(engine::World& world, ModelMaterials& materials, const Mesh& mesh,
                            engine::NodeId parent, const char* name) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name;
  n.parent = parent;
  n.mesh = materials.mesh(mesh);
  return world.add(std::move(n));
}

engine::NodeId Fort::populate_fort(engine::World& world, ModelMaterials& materials,
                                   engine::NodeId parent, engine::NodeId* gate_doors, int level) {
  level = std::clamp(level, 1, 3);
  engine::Node3D body;
  body.kind = engine::Node3D::Kind::MESH;
  body.name = BODY_NAME;
  body.parent = parent;
  body.mesh = gate_mesh(materials, level);
  const engine::NodeId fort = world.add(std::move(body));
  if (!fort) return 0;
  plaque(world, fort, GATE_WORDS, {0.0f, 1.31f, 0.708f});
  const engine::NodeId tower = plaque(world, fort, TOWER_WORDS, {0.0f, 3.16f, -2.0f});
  if (engine::Node3D* t = world.node(tower)) {
    t->name = TOWER_PLAQUE;
    t->visible = level == 3;
  }
  if (gate_doors) {
    engine::Node3D doors;
    doors.name = "GateDoors";
    doors.parent = parent;
    doors.transform = engine::translation(v3(Gate::GATE + BattleShapes::DOORS_OFFSET));
    *gate_doors = world.add(std::move(doors));
    for (const int side : {-1, 1}) {
      const engine::NodeId leaf = finish(world, materials, BattleShapes::door_leaf(side),
                                         *gate_doors, side < 0 ? "LeafLeft" : "LeafRight");
      world.set_transform(leaf,
                          engine::translation({BattleShapes::LEAF_HINGE_X * float(side), 0, 0}));
    }
    if (engine::Node3D* d = world.node(*gate_doors)) d->visible = false;
  }
  return fort;
}

void Fort::show_level(engine::World& world, ModelMaterials& materials, engine::NodeId body,
                      int level) {
  level = std::clamp(level, 1, 3);
  engine::Node3D* n = world.node(body);
  if (!n) return;
  n->mesh = gate_mesh(materials, level);
  // The watchtower plaque is the body's only child of that name.
  engine::NodeId tower = 0;
  world.each([&](engine::NodeId id, const engine::Node3D& node) {
    if (node.parent == body && node.name == TOWER_PLAQUE) tower = id;
  });
  if (engine::Node3D* t = world.node(tower)) t->visible = level == 3;
}

}  // namespace vellmar::view
