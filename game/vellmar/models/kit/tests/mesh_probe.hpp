// Test helpers that look at a kit's triangles: counts by colour, bounds, and a ray cast down.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::testing {

inline bool same_color(glm::vec4 a, glm::vec4 b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-6f)));
}

inline int count_color(const std::vector<MeshVertex>& v, glm::vec4 c) {
  return int(std::count_if(v.begin(), v.end(),
                           [&](const MeshVertex& m) { return same_color(m.color, c); }));
}

// The highest surface under (x, from_y, z) met by a ray straight down, if any.
inline std::optional<float> ray_down(const std::vector<MeshVertex>& v, float x, float from_y,
                                     float z) {
  std::optional<float> best;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const glm::vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::abs(d) < 1e-12f) continue;  // a wall seen edge-on
    const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    const float l3 = 1.0f - l1 - l2;
    if (l1 < -1e-6f || l2 < -1e-6f || l3 < -1e-6f) continue;
    const float y = l1 * a.y + l2 * b.y + l3 * c.y;
    if (y <= from_y && (!best || y > *best)) best = y;
  }
  return best;
}

// The vertices turned a quarter about the vertical: (x, z) becomes (z, -x).
inline std::vector<MeshVertex> quarter_turned(std::vector<MeshVertex> v) {
  for (MeshVertex& m : v) m.position = {m.position.z, m.position.y, -m.position.x};
  return v;
}

}  // namespace vellmar::testing
