// Vector, box, ray and frustum arithmetic for the 3D side (CPU only, no GL).
#pragma once

#include <cmath>

#include "engine/render/types.hpp"

namespace engine {

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
// The unit vector along `a`; `a` itself when it is (almost) zero.
inline Vec3 normalize(Vec3 a) {
  const float l = length(a);
  return l > 1e-12f ? a * (1.0f / l) : a;
}
constexpr Vec3 min3(Vec3 a, Vec3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 max3(Vec3 a, Vec3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

// Axis-aligned box; empty until the first point is added.
struct Aabb {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};

  static Aabb of(Vec3 position, Vec3 size) { return {position, position + size}; }
  bool empty() const { return min.x > max.x; }
  void add(Vec3 p) {
    min = min3(min, p);
    max = max3(max, p);
  }
  void add(const Aabb& b) {
    if (b.empty()) return;
    add(b.min);
    add(b.max);
  }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

struct Ray {
  Vec3 origin;
  Vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
  Vec3 at(float t) const { return origin + direction * t; }
};

// The point the matrix takes `p` to (w = 1), and a direction (w = 0).
Vec3 transform_point(const Mat4& m, Vec3 p);
Vec3 transform_vector(const Mat4& m, Vec3 v);
// The point through the full projective matrix, divided by w.
Vec3 project_point(const Mat4& m, Vec3 p);
Mat4 inverse(const Mat4& m);
// The box holding the transformed corners of `box`.
Aabb transform_aabb(const Mat4& m, const Aabb& box);
Vec3 translation_of(const Mat4& m);
// Translation * rotation (yaw about y, then pitch x, roll z... any order as given) * scale.
Mat4 compose(Vec3 position, const Mat4& rotation, Vec3 scale);
// A rotation that looks down -z towards `forward` with `up` as near to +y as it can.
Mat4 look_rotation(Vec3 forward, Vec3 up = {0.0f, 1.0f, 0.0f});

// Six planes of a view-projection matrix (GL clip space), normals pointing inwards.
struct Frustum {
  float planes[6][4] = {};
  static Frustum from(const Mat4& view_projection);
  // False only when the box is wholly outside one plane (a conservative test).
  bool intersects(const Aabb& box) const;
};

// Distance along the ray to the box, or a negative number when it misses.
float ray_box(const Ray& ray, const Aabb& box);
// Möller–Trumbore: distance to the triangle or negative. `back` says whether the ray met the
// back face (counter-clockwise front, as GL counts it); back faces miss unless `two_sided`.
float ray_triangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, bool two_sided, bool* back = nullptr);

}  // namespace engine
