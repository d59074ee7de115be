// The guide's fixed look, hair tie and ledger.
#include "game/vellmar/characters/actor/guide_actor.hpp"

#include <nlohmann/json.hpp>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/camera.hpp"

namespace vellmar {
namespace {

// A still mesh of a small model file, loaded once (nullptr when the file is missing).
std::shared_ptr<engine::Mesh> still_mesh(std::string_view path, std::string_view name) {
  // The asset lives just for this call. The returned mesh is built from a copy of its data, so
  // nothing keeps the model file's contents alive afterwards.
  engine::ModelAsset asset;
  std::string why;
  const std::string file = engine::resource_file(path);
  // The tests run in this order because each needs the one before: a path to load, then a loaded
  // asset to search. When no loader message was written to `why`, as with an empty path, the log
  // says "missing".
  if (file.empty() || !engine::load_model(file, asset, &why) || asset.mesh(name) == nullptr) {
    engine::log_error("GUIDE_MODEL " + std::string(path) + ": " + (why.empty() ? "missing" : why));
    return nullptr;
  }
  engine::MeshData d = asset.mesh(name)->data;
  // The file's own materials are dropped, since the nodes that show these meshes bring a material
  // override.
  for (auto& s : d.surfaces) s.material = nullptr;
  return engine::Mesh::make(std::move(d));
}

}  // namespace

AppearanceRecord GuideActor::look() {
  return Appearance::normalize({{"sex", "F"},
                                {"hair", "Hair_F02"},
                                {"outfit", "Outfit_F01"},
                                {"palette", 0},
                                {"eyes", 1},
                                {"brows", 0},
                                {"hair_color", "433544"},
                                {"brow_color", "4f3543"},
                                {"iris_color", "ae7349"}});
}

void GuideActor::enter(engine::World& world, engine::NodeId parent) {
  // A second call stops here, so the tie, the ledger and the pose hook are added once.
  if (entered()) return;
  village_lighting = outdoor;
  appearance = look();
  Actor::enter(world, parent);
  // Both models load on the first entry in the process and are shared by later guides. A failed
  // load stays null and is not tried again, and the nodes are still added without a mesh.
  static const std::shared_ptr<engine::Mesh> locks =
      still_mesh(figure::GUIDE_LOCKS, figure::GUIDE_LOCKS_MESH);
  static const std::shared_ptr<engine::Mesh> book =
      still_mesh(figure::GUIDE_LEDGER, figure::GUIDE_LEDGER_MESH);
  auto material = [](engine::Color tint) {
    auto m = std::make_shared<engine::Material>();
    m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    m->albedo = tint;
    m->roughness = 0.8f;
    return m;
  };
  // The locks are modelled on the head at rest: the bone's rest is undone so they follow it.
  const int head = library_->skeleton->find(figure::HEAD);
  // Posed head times inverse rest is the head's movement since rest. At rest the two cancel and
  // the locks sit where they were modelled. Without a head bone the identity is used.
  const engine::Mat4 unrest =
      head >= 0 ? engine::inverse(engine::to_matrix(library_->skeleton->rest_global(head)))
                : engine::Mat4{};
  const engine::NodeId tie = attach("HairTie", figure::HEAD, unrest);
  engine::Node3D locks_node;
  locks_node.kind = engine::Node3D::Kind::MESH;
  locks_node.name = std::string(figure::GUIDE_LOCKS_MESH);
  locks_node.parent = tie;
  locks_node.mesh = locks;
  locks_node.material_override = material(engine::WHITE);
  hair_tie_ = this->world()->add(std::move(locks_node));
  engine::Node3D ledger_node;
  ledger_node.kind = engine::Node3D::Kind::MESH;
  ledger_node.name = std::string(figure::GUIDE_LEDGER_MESH);
  // The ledger hangs from the skeleton node and not from a hand bone; its id goes to GuidePose, so
  // the node must exist before the pose is made.
  ledger_node.parent = skeleton_node();
  ledger_node.mesh = book;
  ledger_node.material_override = material(engine::WHITE);
  ledger_ = this->world()->add(std::move(ledger_node));
  pose_ = std::make_shared<GuidePose>(*this->world(), ledger_);
  animator()->add_hook(pose_);
  // This step of zero time comes last, when the pose hook is already registered.
  process(0.0f);
}

}  // namespace vellmar
