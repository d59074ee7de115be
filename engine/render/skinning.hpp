// Skinned drawing on the CPU: a mesh's rest vertices moved by blend shapes and up to four joint
// matrices each, written into its live copy (so every renderer path, the web's included, draws
// a posed figure with the ordinary mesh shaders).
#pragma once

#include <span>
#include <vector>

#include "engine/render/mesh.hpp"

namespace engine {

// Rest positions plus the weighted blend-shape offsets, then the weighted sum of joint
// matrices (each already bind-inverse times pose) applied to them. Vertices without joints or
// weights keep the blended rest position. `weights` lines up with rest.blend_shapes (missing
// entries count 0).
void skin_vertices(const MeshData& rest, std::span<const Mat4> joints, std::span<const float> weights,
                   std::vector<Vec3>& positions, std::vector<Vec3>& normals);

// skin_vertices into `live` (a mesh made from `rest`); false when the sizes differ.
bool apply_skin(const MeshData& rest, std::span<const Mat4> joints, std::span<const float> weights,
                Mesh& live);

}  // namespace engine
