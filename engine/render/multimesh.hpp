// An instance batch: one mesh drawn many times with a transform, a colour and four custom
// floats per instance, in a single draw call. Fewer than the capacity may be drawn (the rain
// draws 160 of its 880 streaks in snow).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/mesh.hpp"

namespace engine {

// Held by shared_ptr (a node's `multimesh`): the renderer frees its instance buffer once the
// batch is gone.
class MultiMesh : public std::enable_shared_from_this<MultiMesh> {
 public:
  MultiMesh();
  explicit MultiMesh(std::shared_ptr<Mesh> mesh, int capacity = 0);

  std::shared_ptr<Mesh> mesh;
  // Draws every instance with this material (else the mesh's surface materials).
  std::shared_ptr<const Material> material;
  // Culling bounds in the node's space; computed from the drawn instances when not set. A shader
  // that moves instances (rain, wind) needs fixed bounds that hold where they end up.
  std::optional<Aabb> fixed_bounds;

  // Instances become identity, white and zero.
  void resize(int capacity);
  int capacity() const { return static_cast<int>(transforms_.size()); }
  // How many instances, from the first, are drawn; negative draws all. Clamped to the capacity.
  void set_visible_count(int count);
  int drawn_count() const;

  // Out-of-range indices are ignored.
  void set_transform(int i, const Mat4& transform);
  void set_color(int i, Color color);
  void set_custom(int i, Color custom);
  const std::vector<Mat4>& transforms() const { return transforms_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Color>& custom() const { return custom_; }

  // Local bounds of what is drawn (fixed_bounds when given).
  Aabb bounds() const;

  // Runs of instances, in order, with the bounds of their copies (node space); the colour pass
  // draws a batch with parts from its first part in view to its last. Made by split_into_parts;
  // used only while every instance is drawn, and cleared by resize. Editing an instance in place
  // leaves them: a batch whose instances move needs none (or fixed bounds over the moves).
  const std::vector<MeshPart>& parts() const { return parts_; }

  // Reorders the instances into parts: squares of `size` on the ground (x, z) by each copy's
  // origin, in rows of x + z and along x within a row (see engine::split_into_parts for meshes),
  // each part's bounds grown by `grow` (a sway the shader adds). The order within a square stays.
  void split_into_parts(float size, float grow = 0.0f);
  std::uint64_t serial() const { return serial_; }
  // Changes with every instance edit: the renderer re-uploads the instance buffer then.
  std::uint64_t revision() const { return revision_; }

 private:
  std::vector<Mat4> transforms_;
  std::vector<Color> colors_, custom_;
  std::vector<MeshPart> parts_;
  int visible_ = -1;
  std::uint64_t serial_ = 0, revision_ = 1;
  mutable std::uint64_t bounds_revision_ = 0;
  mutable std::uint64_t bounds_mesh_revision_ = 0;
  mutable Aabb bounds_;
};

}  // namespace engine
