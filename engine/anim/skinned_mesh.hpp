// A retained skinned mesh: shared rest data and skin, and a live copy that a world node shows,
// posed again from a skeleton pose and its blend-shape weights whenever the owner asks.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class SkinnedMesh {
 public:
  SkinnedMesh() = default;
  // A live mesh of `rest` (nullptr rest or a refused mesh leaves it empty).
  SkinnedMesh(std::shared_ptr<const MeshData> rest, std::shared_ptr<const Skin> skin);

  bool empty() const { return live_ == nullptr; }
  const std::shared_ptr<const MeshData>& rest() const { return rest_; }
  const std::shared_ptr<const Skin>& skin() const { return skin_; }
  // The mesh to show; its geometry changes in place on update().
  const std::shared_ptr<Mesh>& live() const { return live_; }

  // Blend-shape weights by name (unknown names are ignored and read 0).
  int shape(std::string_view name) const;
  void set_weight(std::string_view name, float weight);
  float weight(std::string_view name) const;
  const std::vector<float>& weights() const { return weights_; }

  // Skins the rest vertices by the pose's joint matrices and the weights into the live mesh.
  // False when there is nothing to pose.
  bool update(const Pose& pose);

 private:
  std::shared_ptr<const MeshData> rest_;
  std::shared_ptr<const Skin> skin_;
  std::shared_ptr<Mesh> live_;
  std::vector<float> weights_;
  std::vector<Mat4> joints_;
};

}  // namespace engine
