// Picking without a physics engine: static bodies (boxes, triangle meshes) carried by nodes,
// found by rays with layers, masks and tags; and segment tests against triangle meshes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/mesh.hpp"

namespace engine {

// Triangles as three corners each, in the body's space, with their bounds.
struct TriangleMesh {
  std::vector<Vec3> corners;  // 3 per triangle, counter-clockwise from the front
  Aabb bounds;
  // The triangles of a mesh (clockwise meshes are turned so their outside stays the front).
  static std::shared_ptr<TriangleMesh> from(const MeshData& data);
  static std::shared_ptr<TriangleMesh> from(std::vector<Vec3> corners);
};

struct PickBody {
  enum class Shape : std::uint8_t { BOX, TRIANGLES };
  Shape shape = Shape::BOX;
  std::uint32_t id = 0;     // the caller's own number, handed back in hits
  std::uint32_t node = 0;   // the World node that carries it (0: the world's origin)
  std::uint32_t layer = 1;  // the layers it is on (a ray sees it when layer & mask)
  std::uint32_t mask = 1;   // the layers it scans (kept for callers; rays do not use it)
  std::vector<std::string> tags;
  Vec3 box_size{1, 1, 1};  // BOX: centred on `offset` in the node's space
  Vec3 offset;
  std::shared_ptr<const TriangleMesh> triangles;  // TRIANGLES
  bool enabled = true;
  bool has_tag(const std::string& tag) const;
};

struct PickQuery {
  Ray ray;
  float max_distance = 1000.0f;
  std::uint32_t mask = 0xFFFFFFFFu;
  std::string tag;          // empty: any body
  bool back_faces = false;  // triangle meshes: the back of a triangle counts too
};

struct PickHit {
  std::uint32_t handle = 0, id = 0, node = 0;
  float distance = 0.0f;
  Vec3 point, normal;
  bool back_face = false;
};

using BodyHandle = std::uint32_t;  // 0 is no body

class PickSpace {
 public:
  BodyHandle add(PickBody body);
  void remove(BodyHandle handle);
  // Removes every body carried by the node.
  void remove_node(std::uint32_t node);
  PickBody* body(BodyHandle handle);
  std::size_t size() const { return count_; }

  // The nearest hit, with `global(node)` giving each carrier's world transform.
  std::optional<PickHit> cast(const PickQuery& query,
                              const std::function<Mat4(std::uint32_t)>& global) const;

 private:
  std::vector<std::optional<PickBody>> bodies_;
  std::size_t count_ = 0;
};

// Whether the segment a..b (world space) crosses a triangle of `mesh` placed by `transform`,
// either face; the fraction along the segment of the first crossing in `t`.
bool segment_hits(const TriangleMesh& mesh, const Mat4& transform, Vec3 a, Vec3 b,
                  float* t = nullptr);

}  // namespace engine
