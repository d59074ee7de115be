// Skeletons and poses: named bones with rest transforms, and a pose that pose hooks edit in
// skeleton space (y up, the figure's own frame) while the clips write local transforms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_math.hpp"

namespace engine {

struct Bone {
  std::string name;
  int parent = -1;  // an earlier bone, or -1 for a root
  Xform rest;       // relative to the parent
};

class Skeleton {
 public:
  // Adds a bone; its parent must already be there (-1 for a root). Returns its index, or -1
  // when the name is taken or the parent is unknown.
  int add(std::string name, int parent, const Xform& rest);
  int find(std::string_view name) const;
  std::size_t size() const { return bones_.size(); }
  const Bone& bone(int index) const { return bones_[static_cast<std::size_t>(index)]; }
  const std::vector<Bone>& bones() const { return bones_; }
  // The bone's rest transform in skeleton space.
  const Xform& rest_global(int index) const { return rest_global_[static_cast<std::size_t>(index)]; }
  // Every bone's local rest transform.
  std::vector<Xform> rest_locals() const;

 private:
  std::vector<Bone> bones_;
  std::vector<Xform> rest_global_;
};

// One frame's pose of a skeleton. Locals are what clips and hooks write; skeleton-space
// transforms are worked out on demand after a change.
class Pose {
 public:
  Pose() = default;
  explicit Pose(const Skeleton& skeleton);
  void reset_to_rest();
  const Skeleton& skeleton() const { return *skeleton_; }
  std::size_t size() const { return local_.size(); }

  const Xform& local(int bone) const { return local_[static_cast<std::size_t>(bone)]; }
  void set_local(int bone, const Xform& t);
  void set_local_rotation(int bone, const Quat& q);
  void set_local_translation(int bone, Vec3 t);
  std::vector<Xform>& locals() {
    dirty_ = true;
    return local_;
  }
  const std::vector<Xform>& locals() const { return local_; }

  // Skeleton-space transform of a bone in this pose.
  const Xform& global(int bone) const;
  Vec3 origin(int bone) const { return global(bone).translation; }
  // Sets the local rotation so the bone's skeleton-space rotation becomes `q`.
  void set_global_rotation(int bone, const Quat& q);
  // Turns the bone by `q` (a skeleton-space turn applied after its current rotation).
  void tilt(int bone, const Quat& q);
  void tilt(int bone, Vec3 axis, float radians) { tilt(bone, quat_axis_angle(axis, radians)); }
  // Local rotation back to the rest rotation.
  void reset_rotation(int bone);
  // Skinning matrices: pose times inverse bind for each listed joint.
  void skin_matrices(const std::vector<int>& joints, const std::vector<Mat4>& inverse_binds,
                     std::vector<Mat4>& out) const;

 private:
  void refresh() const;
  const Skeleton* skeleton_ = nullptr;
  std::vector<Xform> local_;
  mutable std::vector<Xform> global_;
  mutable bool dirty_ = true;
};

}  // namespace engine
