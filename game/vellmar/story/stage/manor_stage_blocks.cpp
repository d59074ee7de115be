// The story stage's building blocks: the set and its furnishing, kit props and batched plants,
// the two ways of aiming the lens, the hero's base clip and a gesture on an actor.
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/render/multimesh.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"

namespace vellmar {

// The key must name everything that shapes the mesh, because on a hit build is never run and the
// stored mesh comes back as it is. A null result is stored too, so a failed build is not tried
// again.
std::shared_ptr<engine::Mesh> ManorStage::_cached(const std::string& key,
                                                  const std::function<Mesh()>& build) {
  auto it = mesh_cache.find(key);
  if (it != mesh_cache.end()) return it->second;
  ++meshes_built;
  std::shared_ptr<engine::Mesh> mesh = engine_mesh(build(), paints_);
  mesh_cache[key] = mesh;
  return mesh;
}

void ManorStage::set_decor(const std::string& kind) {
  engine::World* w = world();
  if (!w) return;
  // The journey's skiff, ground and travellers belong to the set that goes.
  boat.reset();
  story_ground.reset();
  story_nodes_.reset();
  travel_party.clear();
  if (decor && w->alive(decor)) w->remove(decor);
  // The room lighting lived in the old set.
  room_lighting.reset();
  engine::Node3D root;
  root.name = "Decor";
  root.parent = stage;
  const float s = float(ROOM_SCALE);
  if (kind == "room") {
    // The rescue's collapse shifts the room so that the hero, at the stage's origin, stands
    // where he stood (before the lamp and the letter are placed in it).
    const bool collapsing = mode == "rescue" && shot == 0 && indoor_rescue;
    const engine::Vec3 shift = collapsing ? -rescue.room_origin : engine::Vec3{};
    // Only the room gets a transform here; for other kinds the root keeps its default one. With a
    // room_origin of (2, 0, 1) in a collapse the shift is (-2, 0, -1), which brings that point to
    // the stage's origin.
    root.transform = engine::multiply(engine::translation(shift), engine::scaling({s, s, s}));
  }
  decor = w->add(std::move(root));
  engine::Node3D set;
  set.kind = engine::Node3D::Kind::MESH;
  set.name = "Set";
  set.parent = decor;
  set.mesh = _cached("set/" + kind, [&kind] { return ManorSets().build(kind); });
  set.shadow = kind == "room" ? engine::ShadowCasting::OFF : engine::ShadowCasting::ON;
  // Without a mesh no set node is added and decor_set_ becomes 0, yet decor itself still stands
  // and a room is still furnished.
  decor_set_ = set.mesh ? w->add(std::move(set)) : 0;
  if (kind == "room") _furnish_room();
  // The woods and the river are furnished by their shots.
}

// Needs a set first: without a world or decor it returns 0 and builds nothing. The variant is part
// of the cache key, so variants of one kind never share a mesh.
engine::NodeId ManorStage::prop(const std::string& kind, engine::Vec3 position, int variant) {
  engine::World* w = world();
  if (!w || !decor) return 0;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = kind;
  n.parent = decor;
  n.mesh = _cached("kit/" + kind + "/" + std::to_string(variant),
                   [&] { return VillageMesh::make(kind, 1, variant); });
  n.transform = engine::translation(position);
  // Binding needs the node's id, which exists only after the node has been moved into the world,
  // so the mesh pointer is kept aside first.
  std::shared_ptr<engine::Mesh> mesh = n.mesh;
  const engine::NodeId id = w->add(std::move(n));
  if (mesh) leaf_cutaway_.bind(*w, id, mesh);
  return id;
}

engine::NodeId ManorStage::set_piece(const std::string& kind, const engine::Mat4& transform,
                                     engine::NodeId parent, const std::string& name) {
  return mesh_piece(
      "set/" + kind, [&kind] { return ManorSets().build(kind); }, transform, parent,
      name.empty() ? kind : name);
}

engine::NodeId ManorStage::mesh_piece(const std::string& key, const std::function<Mesh()>& build,
                                      const engine::Mat4& transform, engine::NodeId parent,
                                      const std::string& name) {
  engine::World* w = world();
  if (!w || !decor) return 0;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name.empty() ? key : name;
  // A parent of 0 means the piece hangs on the set root.
  n.parent = parent ? parent : decor;
  n.mesh = _cached(key, build);
  n.transform = transform;
  n.shadow = engine::ShadowCasting::OFF;
  return w->add(std::move(n));
}

// Only collects: nothing appears until add_plant_batches runs on the same groups. Plants share a
// batch when their kind, variant and depth band all match.
void ManorStage::group_plant(PlantGroups& groups, const std::string& kind, engine::Vec3 position,
                             int variant, float scale) {
  const std::string key = "kit/" + kind + "/" + std::to_string(variant);
  // Bands are 5 units deep along z: 12 falls in band 2 and -0.5 in band -1. A bare int cast would
  // round toward zero and merge everything between -5 and 5 into one band.
  const int band = int(std::floor(position.z / 5.0f));
  PlantBatch& batch = groups[{key, band}];
  batch.mesh_key = key;
  batch.band = band;
  // The returned mesh is ignored on purpose; the call fills the cache, where add_plant_batches
  // looks the mesh up by mesh_key.
  _cached(key, [&] { return VillageMesh::make(kind, 1, variant); });
  batch.transforms.push_back(
      engine::multiply(engine::translation(position), engine::scaling({scale, scale, scale})));
}

// Turns each usable batch into one node drawing all its plants. If there is no world or set, the
// groups are left filled for a later call; otherwise they are emptied at the end, including
// batches skipped for lack of a mesh.
void ManorStage::add_plant_batches(PlantGroups& groups) {
  engine::World* w = world();
  if (!w || !decor) return;
  for (auto& [key, batch] : groups) {
    auto it = mesh_cache.find(batch.mesh_key);
    if (it == mesh_cache.end() || !it->second || batch.transforms.empty()) continue;
    auto mm = std::make_shared<engine::MultiMesh>(it->second, int(batch.transforms.size()));
    for (std::size_t i = 0; i < batch.transforms.size(); ++i)
      mm->set_transform(int(i), batch.transforms[i]);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = "Plants";
    n.parent = decor;
    n.multimesh = mm;
    const engine::NodeId id = w->add(std::move(n));
    leaf_cutaway_.bind(*w, id, it->second);
  }
  groups.clear();
}

void ManorStage::iso_camera(engine::Vec3 aim, float span) {
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  lens.ortho_height = span;
  // Equal offsets on the three axes give the isometric angle. Under an orthographic lens the
  // distance does not change the picture's size; span does.
  camera_at(aim + engine::Vec3{8.0f, 8.0f, 8.0f}, aim);
}

// Leaves the projection alone, so after iso_camera the lens stays orthographic until something
// else changes it. The stage's transform is read once, so the lens does not follow if the stage
// moves later.
void ManorStage::camera_at(engine::Vec3 position, engine::Vec3 aim) {
  // Stage space is the world's, shifted by the stage root's place.
  engine::World* w = world();
  const engine::Mat4 at = w ? w->global_transform(stage) : engine::Mat4{};
  lens.position = engine::transform_point(at, position);
  lens.target = engine::transform_point(at, aim);
  lens.up = {0.0f, 1.0f, 0.0f};
}

void ManorStage::animate(const std::string& clip) {
  // Asking again for the current clip does nothing, so repeated calls do not restart it.
  if (!hero || clip == motion) return;
  motion = clip;
  const bool walking = clip == "Walk" || clip == "ProjectWalk";
  if (opening_game && walking) {
    hero->play_travel(clip == "ProjectWalk");
    return;
  }
  hero->play_motion(clip);
  engine::Animator* a = hero->animator();
  if (!a) return;
  engine::ClipPlayer& player = a->player();
  if (!walking) {
    // A walk may have left its own cadence on the player, so other clips go back to normal speed.
    player.set_speed_scale(1.0f);
    return;
  }
  const auto c = player.find(clip);
  const float stride = c ? float(c->meta(figure::STRIDE_KEY, 1.0)) : 1.0f;
  // The cadence is fitted to the clip's stride and the hero's scale, with a stride of 1 when the
  // clip has no such metadata. A missing clip or a non-positive value leaves the speed as it was.
  if (c && stride > 0.0f && hero->scale > 0.0f)
    player.set_speed_scale(Gait::cadence(clip == "ProjectWalk", c->length, stride, hero->scale));
}

std::shared_ptr<StoryPose> ManorStage::gesture(Actor& actor, const std::string& kind) {
  return StoryPose::add_to(actor, kind);
}

namespace {

// The court's ground on the stage: one terrain node under the set root.
class StageGround final : public StoryTerrain::SetRoot {
 public:
  StageGround(engine::World& world, engine::NodeId parent, WorldPaints& paints)
      : world_(world), parent_(parent), paints_(paints) {}
  // Another call would replace nodes and destroy the terrain returned before, so one StageGround
  // serves one terrain.
  TerrainStage& add_terrain(glm::vec3 position) override {
    engine::Node3D n;
    n.name = "StoryTerrain";
    n.parent = parent_;
    n.transform = engine::translation({position.x, position.y, position.z});
    nodes = std::make_unique<TerrainNodes>(world_, world_.add(std::move(n)), paints_);
    return *nodes;
  }
  std::unique_ptr<TerrainNodes> nodes;

 private:
  engine::World& world_;
  engine::NodeId parent_;
  WorldPaints& paints_;
};

}  // namespace

std::shared_ptr<engine::Material> ManorStage::paint_program(const std::string& name) {
  return paints_.program(name);
}

void ManorStage::lay_court_terrain() {
  engine::World* w = world();
  if (!w || !decor) return;
  StageGround root(*w, decor, paints_);
  court_ground = StoryTerrain::build(root, false, true);
  // The root is a local object, so the nodes must be moved out before it goes. Moving the pointer
  // leaves the TerrainNodes object at the same address, and references to it stay valid.
  court_nodes_ = std::move(root.nodes);
}

// Call after set_decor, which drops the previous story ground and provides the root this one hangs
// on.
void ManorStage::lay_story_terrain(bool river) {
  engine::World* w = world();
  if (!w || !decor) return;
  StageGround root(*w, decor, paints_);
  story_ground = StoryTerrain::build(root, river, false);
  story_nodes_ = std::move(root.nodes);
}

}  // namespace vellmar
