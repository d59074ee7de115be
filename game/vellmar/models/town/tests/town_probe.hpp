// Test helpers for the town's kits: a mesh's bytes, its soundness (one surface of the
// architecture material, finite positions, unit normals) and its lowest point.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/story_sets/tests/set_probe.hpp"

namespace vellmar::testing {

// Every number of every vertex, in order: two meshes are the same exactly when these are.
inline std::string mesh_bytes(const Mesh& mesh) {
  std::string out;
  for (const MeshSurface& s : mesh.surfaces) {
    out.append(s.material.shader).push_back('\0');
    const std::size_t n = s.vertices.size() * sizeof(MeshVertex);
    const std::size_t at = out.size();
    out.resize(at + n);
    if (n) std::memcpy(out.data() + at, s.vertices.data(), n);
  }
  return out;
}

inline const std::vector<MeshVertex>& vertices(const Mesh& mesh) {
  static const std::vector<MeshVertex> NONE;
  return mesh.surfaces.empty() ? NONE : mesh.surfaces.front().vertices;
}

// One surface of the architecture material holding triangles, with finite positions and unit
// normals throughout.
inline void expect_sound(const Mesh& mesh, const std::string& what) {
  ASSERT_EQ(mesh.surfaces.size(), 1u) << what;
  EXPECT_TRUE(mesh.surfaces[0].material == architecture_material()) << what;
  const std::vector<MeshVertex>& v = mesh.surfaces[0].vertices;
  EXPECT_GT(v.size(), 0u) << what;
  EXPECT_EQ(v.size() % 3, 0u) << what;
  int bad = 0;
  for (const MeshVertex& m : v) {
    const bool finite = std::isfinite(m.position.x) && std::isfinite(m.position.y) &&
                        std::isfinite(m.position.z) && std::isfinite(m.color.a);
    const float len = glm::length(m.normal);
    if (!finite || !(std::abs(len - 1.0f) < 1e-3f)) ++bad;
  }
  EXPECT_EQ(bad, 0) << what << ": vertices with a NaN or a normal that is not of unit length";
}

inline float lowest(const Mesh& mesh) {
  float y = INFINITY;
  for (const MeshVertex& m : vertices(mesh)) y = std::min(y, m.position.y);
  return y;
}

}  // namespace vellmar::testing
