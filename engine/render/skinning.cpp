// CPU skinning: blend shapes first, then linear blending of joint matrices.
#include "engine/render/skinning.hpp"


namespace engine {

namespace {

// The rotation-and-shift rows of a joint matrix, the part skinning uses (column-major source).
struct Rows {
  float a[12];
};

}  // namespace

void skin_vertices(const MeshData& rest, std::span<const Mat4> joints,
                   std::span<const float> weights, std::vector<Vec3>& positions,
                   std::vector<Vec3>& normals) {
  const std::size_t n = rest.positions.size();
  positions.assign(rest.positions.begin(), rest.positions.end());
  const bool has_normals = rest.normals.size() == n;
  if (has_normals) normals.assign(rest.normals.begin(), rest.normals.end());
  else normals.clear();
  for (std::size_t s = 0; s < rest.blend_shapes.size() && s < weights.size(); ++s) {
    const float w = weights[s];
    if (w == 0.0f) continue;
    const BlendShape& shape = rest.blend_shapes[s];
    if (shape.positions.size() == n)
      for (std::size_t i = 0; i < n; ++i) positions[i] = positions[i] + shape.positions[i] * w;
    if (has_normals && shape.normals.size() == n)
      for (std::size_t i = 0; i < n; ++i) normals[i] = normals[i] + shape.normals[i] * w;
  }
  if (rest.joints.size() != n || rest.weights.size() != n || joints.empty()) return;
  // The weighted joints are blended into one matrix per vertex, which then moves the point and
  // the normal once: the same sum as moving by each joint and blending the results, at a quarter
  // of the work for a vertex of four joints.
  for (std::size_t i = 0; i < n; ++i) {
    const auto& j = rest.joints[i];
    const float wv[4] = {rest.weights[i].r, rest.weights[i].g, rest.weights[i].b,
                         rest.weights[i].a};
    Rows blend{};
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const float w = wv[k];
      if (w <= 0.0f || j[k] >= joints.size()) continue;
      const float* m = joints[j[k]].m;
      for (int c = 0; c < 3; ++c) {
        blend.a[c] += m[c] * w;
        blend.a[3 + c] += m[4 + c] * w;
        blend.a[6 + c] += m[8 + c] * w;
        blend.a[9 + c] += m[12 + c] * w;
      }
      total += w;
    }
    if (total <= 0.0f) continue;
    const float* b = blend.a;
    const Vec3 p = positions[i];
    const float k = 1.0f / total;
    positions[i] = Vec3{b[0] * p.x + b[3] * p.y + b[6] * p.z + b[9],
                        b[1] * p.x + b[4] * p.y + b[7] * p.z + b[10],
                        b[2] * p.x + b[5] * p.y + b[8] * p.z + b[11]} *
                   k;
    if (has_normals) {
      const Vec3 v = normals[i];
      normals[i] = normalize(Vec3{b[0] * v.x + b[3] * v.y + b[6] * v.z,
                                  b[1] * v.x + b[4] * v.y + b[7] * v.z,
                                  b[2] * v.x + b[5] * v.y + b[8] * v.z});
    }
  }
}

bool apply_skin(const MeshData& rest, std::span<const Mat4> joints, std::span<const float> weights,
                Mesh& live) {
  // The figures are posed on the main thread only; the buffers keep their room between meshes.
  thread_local std::vector<Vec3> p, q;
  skin_vertices(rest, joints, weights, p, q);
  return live.update_geometry(p, q);
}

}  // namespace engine
