// The posed figure of the equipment sheets: a plainly dressed body from the wardrobe model,
// skinned on the CPU each pose, with bone sockets for the gear display.
#include "game/vellmar/models/equipment/checks/equipment_figure.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/skinning.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar::view {

namespace f = vellmar::figure;
using engine::NodeId;

// Stops at the first model that fails, so `error` is about that one. `dir` is joined directly to
// the file names and must end in a separator. The two texture ids are not touched here; the caller
// fills them before posing a figure.
bool FigureLibrary::load(const std::string& dir, std::string* error) {
  return engine::load_model(dir + std::string(f::WARDROBE_MODEL), model, error) &&
         engine::load_model(dir + std::string(f::GAITS), gaits, error) &&
         engine::load_model(dir + std::string(f::MOTIONS), motions, error);
}

// Keeps pointers to the world and the library, so both must outlive the figure. The skeleton comes
// from the wardrobe model and the clips from the other two models.
PosedFigure::PosedFigure(engine::World& world, const FigureLibrary& library, engine::Vec3 at,
                         float yaw, float scale, const std::string& clip, float seconds)
    : world_(&world), library_(&library), animator_(library.model.skeleton) {
  engine::Node3D root;
  root.name = "figure";
  // Read from the right: the figure is scaled, turned about the vertical axis, then moved, so
  // neither scale nor yaw shifts the place it stands on.
  root.transform = engine::multiply(
      engine::translation(at),
      engine::multiply(engine::rotation(yaw, {0, 1, 0}), engine::scaling({scale, scale, scale})));
  root_ = world.add(root);
  engine::Node3D body;
  body.name = "body";
  body.parent = root_;
  body_ = world.add(body);
  sockets_ = std::make_unique<engine::BoneSockets>(world, root_);
  // The gaits are registered under an empty library name and so are played by bare name, as
  // "Walk", while the motions need their prefix, as "work/BowShoot".
  animator_.player().add_library("", library.gaits.clips);
  animator_.player().add_library("work", library.motions.clips);
  // A clip that will not play falls back to "Idle", and the seek then applies to that clip.
  if (!animator_.player().play(clip)) animator_.player().play("Idle");
  animator_.player().seek(seconds);
}

void PosedFigure::pose(bool draw) {
  // A zero step evaluates the pose at the time already set by the seek, without moving the clip
  // on.
  animator_.update(0.0f);
  sockets_->follow(animator_.pose());
  // Without drawing, only the bones and sockets are brought up to date and the meshes from the
  // last drawn pose stay.
  if (!draw) return;
  // The meshes hang beneath `body_`, so replacing that one node clears the previous pose's parts
  // while the root and its sockets stay in place.
  world_->remove(body_);
  engine::Node3D body;
  body.name = "body";
  body.parent = root_;
  body_ = world_->add(body);
  const engine::ModelAsset& m = library_->model;
  for (const engine::ModelMesh& mesh : m.meshes) {
    const std::string& n = mesh.name;
    // Shows one fixed look: the head and body parts with one hair, one outfit and one brow. A part
    // without a skin has no joints to pose it and is left out.
    const bool show = n == f::FACE || n == f::LIDS || n == f::EYES || n == f::BODY ||
                      n == f::EARS || n == "Hair_M02" || n == "Outfit_M01" || n == "Brow_01";
    if (!show || mesh.skin < 0) continue;
    const engine::Skin& skin = m.skins[static_cast<std::size_t>(mesh.skin)];
    // Works on a copy, because the library is const and shared by several figures.
    engine::MeshData d = mesh.data;
    std::vector<engine::Mat4> joints;
    animator_.pose().skin_matrices(skin.joints, skin.inverse_binds, joints);
    // Zero for each blend shape keeps the face neutral.
    std::vector<float> weights(d.blend_shapes.size(), 0.0f);
    std::vector<engine::Vec3> p, nrm;
    engine::skin_vertices(d, joints, weights, p, nrm);
    d.positions = std::move(p);
    d.normals = std::move(nrm);
    // The positions now hold the posed shape. Leaving the joints, weights or blend shapes on the
    // mesh would describe a deformation already applied.
    d.blend_shapes.clear();
    d.joints.clear();
    d.weights.clear();
    for (auto& s : d.surfaces) s.material = nullptr;
    engine::Node3D node;
    node.kind = engine::Node3D::Kind::MESH;
    node.name = n;
    node.parent = body_;
    node.mesh = engine::Mesh::make(std::move(d));
    auto mat = std::make_shared<engine::Material>();
    mat->roughness = 0.85f;
    mat->cull = engine::CullMode::NONE;
    if (n == f::FACE || n == f::EYES) {
      mat->albedo_source = engine::AlbedoSource::TEXTURE;
      // The ids are read at each drawn pose, so they must be in the library before the first one.
      mat->albedo_texture = n == f::FACE ? library_->face_texture : library_->eye_texture;
    }
    node.material_override = mat;
    world_->add(std::move(node));
  }
}

int PosedFigure::bone(std::string_view name) const { return animator_.skeleton().find(name); }

engine::Mat4 PosedFigure::bone_rest(int bone) const {
  // An index outside the skeleton, below zero included, gives a default matrix instead of reading
  // past the bones.
  if (bone < 0 || bone >= static_cast<int>(animator_.skeleton().size())) return {};
  return engine::to_matrix(animator_.skeleton().rest_global(bone));
}

NodeId PosedFigure::attach(int bone) {
  const NodeId id = sockets_->add(bone, "attachment");
  // Follows the current pose at once, so a new attachment sits on its bone without waiting for the
  // next `pose` call.
  sockets_->follow(animator_.pose());
  return id;
}

void PosedFigure::detach(NodeId attachment) { sockets_->remove(attachment); }

std::string_view PosedFigure::current_animation() const { return animator_.player().current(); }

engine::Mat4 PosedFigure::world_transform() const { return world_->global_transform(root_); }

}  // namespace vellmar::view
