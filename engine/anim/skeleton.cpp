// Bones, rest transforms and the skeleton-space view of a pose.
#include "engine/anim/skeleton.hpp"

namespace engine {

// Keeps bones in an array where each parent precedes its children, so a skeleton-space transform
// is the parent's finished one times the bone's local one. A pose starts from the rest locals. Its
// setters change locals and mark the cached globals stale, and the next global read rebuilds them
// all. Skinning and the skeleton-space edits go through that same read.
int Skeleton::add(std::string name, int parent, const Xform& rest) {
  if (find(name) >= 0 || parent >= static_cast<int>(bones_.size()) || parent < -1) return -1;
  bones_.push_back({std::move(name), parent, rest});
  rest_global_.push_back(parent < 0 ? rest : rest_global_[static_cast<std::size_t>(parent)] * rest);
  return static_cast<int>(bones_.size()) - 1;
}

int Skeleton::find(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<Xform> Skeleton::rest_locals() const {
  std::vector<Xform> out;
  out.reserve(bones_.size());
  for (const Bone& b : bones_) out.push_back(b.rest);
  return out;
}

Pose::Pose(const Skeleton& skeleton) : skeleton_(&skeleton), local_(skeleton.rest_locals()) {}

void Pose::reset_to_rest() {
  local_ = skeleton_->rest_locals();
  dirty_ = true;
}

void Pose::set_local(int bone, const Xform& t) {
  local_[static_cast<std::size_t>(bone)] = t;
  dirty_ = true;
}

void Pose::set_local_rotation(int bone, const Quat& q) {
  local_[static_cast<std::size_t>(bone)].rotation = normalize(q);
  dirty_ = true;
}

void Pose::set_local_translation(int bone, Vec3 t) {
  local_[static_cast<std::size_t>(bone)].translation = t;
  dirty_ = true;
}

void Pose::refresh() const {
  if (!dirty_) return;
  global_.resize(local_.size());
  // One forward pass is enough: add() refuses a parent that is not stored yet, so global_[p] is
  // already final when its child reads it.
  for (std::size_t i = 0; i < local_.size(); ++i) {
    const int p = skeleton_->bone(static_cast<int>(i)).parent;
    global_[i] = p < 0 ? local_[i] : global_[static_cast<std::size_t>(p)] * local_[i];
  }
  dirty_ = false;
}

const Xform& Pose::global(int bone) const {
  refresh();
  return global_[static_cast<std::size_t>(bone)];
}

void Pose::set_global_rotation(int bone, const Quat& q) {
  const int p = skeleton_->bone(bone).parent;
  const Quat parent = p < 0 ? Quat{} : global(p).rotation;
  // Cancels the parent's turn, since global = parent * local. With the parent at 90 degrees about
  // z and q the identity, the local becomes -90 degrees about z.
  set_local_rotation(bone, conjugate(parent) * q);
}

void Pose::tilt(int bone, const Quat& q) { set_global_rotation(bone, q * global(bone).rotation); }

void Pose::reset_rotation(int bone) { set_local_rotation(bone, skeleton_->bone(bone).rest.rotation); }

void Pose::skin_matrices(const std::vector<int>& joints, const std::vector<Mat4>& inverse_binds,
                         std::vector<Mat4>& out) const {
  out.resize(joints.size());
  for (std::size_t i = 0; i < joints.size(); ++i) {
    // A negative joint counts as the identity, and a joint beyond the end of inverse_binds keeps
    // its plain global matrix.
    const Mat4 g = joints[i] >= 0 ? to_matrix(global(joints[i])) : Mat4{};
    out[i] = i < inverse_binds.size() ? multiply(g, inverse_binds[i]) : g;
  }
}

}  // namespace engine
