// CPU skinning: blend shapes first, then linear blending of joint matrices.
#include "engine/render/skinning.hpp"

namespace engine {

void skin_vertices(const MeshData& rest, std::span<const Mat4> joints,
                   std::span<const float> weights, std::vector<Vec3>& positions,
                   std::vector<Vec3>& normals) {
  const std::size_t n = rest.positions.size();
  positions = rest.positions;
  const bool has_normals = rest.normals.size() == n;
  if (has_normals) normals = rest.normals;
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
  for (std::size_t i = 0; i < n; ++i) {
    const auto& j = rest.joints[i];
    const float wv[4] = {rest.weights[i].r, rest.weights[i].g, rest.weights[i].b,
                         rest.weights[i].a};
    Vec3 p{}, q{};
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
      if (wv[k] <= 0.0f || j[k] >= joints.size()) continue;
      const Mat4& m = joints[j[k]];
      p = p + transform_point(m, positions[i]) * wv[k];
      if (has_normals) q = q + transform_vector(m, normals[i]) * wv[k];
      total += wv[k];
    }
    if (total <= 0.0f) continue;
    positions[i] = p * (1.0f / total);
    if (has_normals) normals[i] = normalize(q);
  }
}

bool apply_skin(const MeshData& rest, std::span<const Mat4> joints, std::span<const float> weights,
                Mesh& live) {
  std::vector<Vec3> p, q;
  skin_vertices(rest, joints, weights, p, q);
  return live.update_geometry(p, q);
}

}  // namespace engine
