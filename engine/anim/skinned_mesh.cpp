// Posing a retained skinned mesh on the CPU.
#include "engine/anim/skinned_mesh.hpp"

#include "engine/render/skinning.hpp"

namespace engine {

// Poses a mesh by reading the shared rest data and writing a separate live mesh, so each update
// starts from the rest vertices and not from the last result. Weights set by name are stored at
// the blend shape's index and show only after the next update().
SkinnedMesh::SkinnedMesh(std::shared_ptr<const MeshData> rest, std::shared_ptr<const Skin> skin)
    : rest_(std::move(rest)), skin_(std::move(skin)) {
  if (rest_ == nullptr) return;
  MeshData live = *rest_;
  live.blend_shapes.clear();  // the live copy is posed from the rest data; it needs no shapes
  live.joints.clear();
  live.weights.clear();
  live_ = Mesh::make(std::move(live));
  weights_.assign(rest_->blend_shapes.size(), 0.0f);
}

int SkinnedMesh::shape(std::string_view name) const {
  if (rest_ == nullptr) return -1;
  for (std::size_t i = 0; i < rest_->blend_shapes.size(); ++i)
    if (rest_->blend_shapes[i].name == name) return static_cast<int>(i);
  return -1;
}

void SkinnedMesh::set_weight(std::string_view name, float weight) {
  const int i = shape(name);
  if (i >= 0) weights_[static_cast<std::size_t>(i)] = weight;
}

float SkinnedMesh::weight(std::string_view name) const {
  const int i = shape(name);
  return i >= 0 ? weights_[static_cast<std::size_t>(i)] : 0.0f;
}

bool SkinnedMesh::update(const Pose& pose) {
  if (live_ == nullptr) return false;
  if (skin_ != nullptr && pose.size() > 0) {
    pose.skin_matrices(skin_->joints, skin_->inverse_binds, joints_);
  } else {
    // Without a skin or any bones the joint list goes on empty; clearing it drops the matrices an
    // earlier update left.
    joints_.clear();
  }
  return apply_skin(*rest_, joints_, weights_, *live_);
}

}  // namespace engine
