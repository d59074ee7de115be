// Matrix helpers (GLM underneath), box, frustum and ray tests.
#include "engine/render/math3d.hpp"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
// Works on 4x4 matrices stored by column: element col * 4 + row, with the translation in 12 to 14.
// The transforms are written out by hand, and only inverse converts to GLM and back. The frustum
// and ray tests build on the vector operators of the header and report a miss as false or a
// negative distance. Nothing here keeps state, so calls may come in any order.
glm::mat4 to(const Mat4& m) { return glm::make_mat4(m.m); }
Mat4 from(const glm::mat4& m) {
  Mat4 out;
  std::memcpy(out.m, glm::value_ptr(m), sizeof(out.m));
  return out;
}
}  // namespace

Vec3 transform_point(const Mat4& m, Vec3 p) {
  const float* a = m.m;
  return {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12],
          a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
          a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
}

Vec3 transform_vector(const Mat4& m, Vec3 v) {
  const float* a = m.m;
  return {a[0] * v.x + a[4] * v.y + a[8] * v.z, a[1] * v.x + a[5] * v.y + a[9] * v.z,
          a[2] * v.x + a[6] * v.y + a[10] * v.z};
}

// The bottom matrix row gives w, which transform_point leaves out. A point with w of 0 has no
// finite projection and comes back undivided.
Vec3 project_point(const Mat4& m, Vec3 p) {
  const float* a = m.m;
  const float w = a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15];
  const Vec3 q = transform_point(m, p);
  return w != 0.0f ? q * (1.0f / w) : q;
}

Mat4 inverse(const Mat4& m) { return from(glm::inverse(to(m))); }

Aabb transform_aabb(const Mat4& m, const Aabb& box) {
  Aabb out;
  // An empty box has min above max, which the sums below would turn into a huge real box; the
  // default result stays empty.
  if (box.empty()) return out;
  // Arvo's method: each output extent is the sum of the matrix column's extremes.
  const Vec3 t = translation_of(m);
  out.min = out.max = t;
  const float* a = m.m;
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  float mn[3] = {t.x, t.y, t.z}, mx[3] = {t.x, t.y, t.z};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // A negative element swaps the ends: -2 over the range 1 to 3 gives -2 and -6, so -6 goes to
      // the minimum and -2 to the maximum.
      const float e = a[col * 4 + row] * lo[col], f = a[col * 4 + row] * hi[col];
      mn[row] += e < f ? e : f;
      mx[row] += e < f ? f : e;
    }
  }
  out.min = {mn[0], mn[1], mn[2]};
  out.max = {mx[0], mx[1], mx[2]};
  return out;
}

Vec3 translation_of(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

Mat4 compose(Vec3 position, const Mat4& rotation, Vec3 scale) {
  Mat4 out = rotation;
  const float s[3] = {scale.x, scale.y, scale.z};
  // Scaling whole columns applies the scale before the rotation, along the object's own axes.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) out.m[col * 4 + row] *= s[col];
  // Replaces any translation the rotation matrix carried.
  out.m[12] = position.x, out.m[13] = position.y, out.m[14] = position.z;
  return out;
}

Mat4 look_rotation(Vec3 forward, Vec3 up) {
  const Vec3 z = normalize(-forward);
  Vec3 x = cross(up, z);
  // When forward is parallel to `up` the cross product vanishes, so world z stands in. Looking
  // straight down (0, -1, 0) then gives x = (-1, 0, 0) and y = (0, 0, 1).
  if (length(x) < 1e-6f) x = cross(Vec3{0, 0, 1}, z);
  x = normalize(x);
  const Vec3 y = cross(z, x);
  Mat4 r;
  r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
  r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
  r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
  return r;
}

Frustum Frustum::from(const Mat4& vp) {
  Frustum f;
  const float* a = vp.m;
  const auto row = [&](int r, int c) { return a[c * 4 + r]; };
  for (int i = 0; i < 3; ++i) {
    for (int s = 0; s < 2; ++s) {
      float* p = f.planes[i * 2 + s];
      const float sign = s == 0 ? 1.0f : -1.0f;
      // Inside GL clip space each coordinate lies between -w and w. For x, the sum of rows 3 and 0
      // is the plane x + w >= 0 and the difference is w - x >= 0.
      for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(i, c);
      // Dividing by the normal's length makes a plane's value a true distance; a zero normal is
      // left alone.
      const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (n > 0.0f)
        for (int c = 0; c < 4; ++c) p[c] /= n;
    }
  }
  return f;
}

bool Frustum::intersects(const Aabb& box) const {
  if (box.empty()) return false;
  for (const auto& p : planes) {
    // The box corner furthest along the plane's normal.
    const float x = p[0] >= 0 ? box.max.x : box.min.x;
    const float y = p[1] >= 0 ? box.max.y : box.min.y;
    const float z = p[2] >= 0 ? box.max.z : box.min.z;
    // If even this corner is behind the plane, the whole box is. A box outside the frustum but
    // behind no single plane still passes.
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.0f) return false;
  }
  return true;
}

float ray_box(const Ray& ray, const Aabb& box) {
  // t0 and t1 bound the stretch of ray inside all slabs so far. Starting t0 at 0 ignores what lies
  // behind the origin, so a ray starting inside the box returns 0.
  float t0 = 0.0f, t1 = 1e30f;
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its sides, so it misses unless it already starts
    // between them; this also avoids dividing by zero.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return -1.0f;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    // A negative direction meets the high side first: from 5 along -1, the slab 2 to 4 gives 3 and
    // 1, swapped to 1 and 3.
    if (a > b) std::swap(a, b);
    t0 = a > t0 ? a : t0;
    t1 = b < t1 ? b : t1;
    if (t0 > t1) return -1.0f;
  }
  return t0;
}

float ray_triangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, bool two_sided, bool* back) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = cross(ray.direction, e2);
  const float det = dot(e1, p);
  if (std::fabs(det) < 1e-12f) return -1.0f;
  // det < 0: the ray runs along the triangle's normal, so it meets the back face.
  const bool is_back = det < 0.0f;
  if (is_back && !two_sided) return -1.0f;
  const float inv = 1.0f / det;
  const Vec3 s = ray.origin - a;
  // u and v are the weights of b and c at the hit, and a has 1 - u - v, so a point inside needs
  // both non-negative and a sum of at most 1.
  const float u = dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  const Vec3 q = cross(s, e1);
  const float v = dot(ray.direction, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  const float t = dot(e2, q) * inv;
  if (t < 0.0f) return -1.0f;
  // Written only on a hit; after a miss the caller's value is unchanged.
  if (back) *back = is_back;
  return t;
}

}  // namespace engine
