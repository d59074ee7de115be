// Test helpers that find the parts of a built set: the connected pieces of one colour and their
// bounds, and the bounds of vertices picked by a rule.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::testing {

struct Bounds {
  glm::vec3 lo{1e9f};
  glm::vec3 hi{-1e9f};
  int vertices = 0;
  void add(glm::vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    ++vertices;
  }
  bool empty() const { return vertices == 0; }
  glm::vec3 centre() const { return (lo + hi) / 2.0f; }
  glm::vec3 size() const { return hi - lo; }
  // True when `inner` lies within these bounds grown by `margin` on every side.
  bool holds(const Bounds& inner, float margin) const {
    return glm::all(glm::greaterThanEqual(inner.lo, lo - margin)) &&
           glm::all(glm::lessThanEqual(inner.hi, hi + margin));
  }
};

inline Bounds bounds_of(const std::vector<MeshVertex>& v,
                        const std::function<bool(const MeshVertex&)>& pick) {
  Bounds b;
  for (const MeshVertex& m : v) {
    if (pick(m)) b.add(m.position);
  }
  return b;
}

inline Bounds bounds_of_color(const std::vector<MeshVertex>& v, glm::vec4 color) {
  return bounds_of(v, [&](const MeshVertex& m) { return same_color(m.color, color); });
}

// The pieces of one colour: triangles that share a corner belong to one piece. Returned in the
// order of their first triangle.
inline std::vector<Bounds> pieces_of(const std::vector<MeshVertex>& v, glm::vec4 color) {
  std::vector<std::size_t> tris;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    if (same_color(v[i].color, color)) tris.push_back(i);
  }
  std::vector<std::size_t> parent(tris.size());
  std::iota(parent.begin(), parent.end(), 0);
  const std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::map<std::tuple<long, long, long>, std::size_t> corner;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 p = v[tris[t] + std::size_t(k)].position;
      const auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                       std::lround(p.z * 1e4f));
      const auto [it, fresh] = corner.emplace(key, t);
      if (!fresh) parent[root(t)] = root(it->second);
    }
  }
  std::map<std::size_t, std::size_t> index;
  std::vector<Bounds> out;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    const std::size_t r = root(t);
    auto it = index.find(r);
    if (it == index.end()) {
      it = index.emplace(r, out.size()).first;
      out.emplace_back();
    }
    for (int k = 0; k < 3; ++k) out[it->second].add(v[tris[t] + std::size_t(k)].position);
  }
  return out;
}

// The pieces of a colour whose size matches `size` within `tolerance` on every axis.
inline std::vector<Bounds> pieces_sized(const std::vector<MeshVertex>& v, glm::vec4 color,
                                        glm::vec3 size, float tolerance = 1e-3f) {
  std::vector<Bounds> out;
  for (const Bounds& b : pieces_of(v, color)) {
    if (glm::all(glm::lessThan(glm::abs(b.size() - size), glm::vec3(tolerance)))) out.push_back(b);
  }
  return out;
}

}  // namespace vellmar::testing
