// Quaternion and bone-transform arithmetic.
#include "engine/anim/anim_math.hpp"

#include <algorithm>

namespace engine {

Quat quat_axis_angle(Vec3 axis, float radians) {
  // The half angle goes in because rotate applies the quaternion on both sides: a quarter turn
  // about z gives z = w = 0.7071.
  const Vec3 a = engine::normalize(axis);
  const float s = std::sin(radians * 0.5f);
  return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
}

Quat operator*(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat conjugate(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }

float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat normalize(const Quat& q) {
  const float l = std::sqrt(dot(q, q));
  // A quaternion too short to divide by becomes the identity, so callers get no NaN from a zero
  // input.
  if (l < 1e-12f) return {};
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Vec3 rotate(const Quat& q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  // Expands q * v * conjugate(q) into two cross products; this holds only for a unit q, since a
  // longer one would also scale v.
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat slerp(const Quat& a, Quat b, float t) {
  float c = dot(a, b);
  // q and -q are the same turn, so flipping b when the dot is negative blends along the shorter
  // arc.
  if (c < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  // Near-parallel inputs make sin(th) almost zero, so the weights below would divide by it; a
  // normalized straight blend is close enough at such small angles.
  if (c > 0.9995f) {
    return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  const float th = std::acos(std::clamp(c, -1.0f, 1.0f));
  const float s = std::sin(th);
  const float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat shortest_arc(Vec3 from, Vec3 to) {
  const Vec3 f = engine::normalize(from), t = engine::normalize(to);
  const float c = engine::dot(f, t);
  // Opposite directions leave both the cross product and 1 + c near zero, so the axis has to be
  // picked: x crossed with f, or y when f itself lies along x.
  if (c < -0.999999f) {
    Vec3 axis = cross(Vec3{1, 0, 0}, f);
    if (length(axis) < 1e-6f) axis = cross(Vec3{0, 1, 0}, f);
    return quat_axis_angle(axis, 3.14159265f);
  }
  const Vec3 a = cross(f, t);
  // Normalizing (cross, 1 + cos) yields the half-angle form without trigonometry: at 90 degrees
  // the cross has length 1 and w is 1, so both become 0.7071.
  return normalize(Quat{a.x, a.y, a.z, 1.0f + c});
}

Quat quat_from_axes(Vec3 x, Vec3 y, Vec3 z) {
  // Shepperd's method on the matrix with columns x, y, z.
  const float m00 = x.x, m11 = y.y, m22 = z.z;
  // Each branch solves the component that is safely large first, s being four times it, so no
  // division is by a value near zero. A half turn about x has trace -1 and m00 = 1, giving s = 4
  // and x = 1.
  const float tr = m00 + m11 + m22;
  Quat q;
  if (tr > 0.0f) {
    const float s = std::sqrt(tr + 1.0f) * 2.0f;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
  }
  return normalize(q);
}

Quat quat_from_matrix(const Mat4& m) {
  // Normalizing the columns removes scale, which would otherwise distort the trace.
  return quat_from_axes(engine::normalize(Vec3{m.m[0], m.m[1], m.m[2]}),
                        engine::normalize(Vec3{m.m[4], m.m[5], m.m[6]}),
                        engine::normalize(Vec3{m.m[8], m.m[9], m.m[10]}));
}

Mat4 rotation_matrix(const Quat& q) {
  const Vec3 x = rotate(q, {1, 0, 0}), y = rotate(q, {0, 1, 0}), z = rotate(q, {0, 0, 1});
  Mat4 r;
  r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
  r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
  r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
  return r;
}

// The absolute value folds q and -q together, and the clamp keeps rounding above 1 from making
// acos return NaN.
float angle_of(const Quat& q) { return 2.0f * std::acos(std::clamp(std::fabs(q.w), 0.0f, 1.0f)); }

Mat4 to_matrix(const Xform& t) { return compose(t.translation, rotation_matrix(t.rotation), t.scale); }

Xform operator*(const Xform& a, const Xform& b) {
  Xform out;
  // Renormalizing stops rounding error from building up along a chain of bones; the result's scale
  // stays 1.
  out.rotation = normalize(a.rotation * b.rotation);
  out.translation = a.translation + rotate(a.rotation, b.translation);
  return out;
}

Xform inverse_rigid(const Xform& t) {
  Xform out;
  out.rotation = conjugate(t.rotation);
  // Undoing p' = R p + t gives p = R^-1 p' - R^-1 t, so the negated translation is turned by the
  // inverse rotation.
  out.translation = rotate(out.rotation, -t.translation);
  return out;
}

Vec3 apply(const Xform& t, Vec3 p) { return t.translation + rotate(t.rotation, p); }

Xform blend(const Xform& a, const Xform& b, float t) {
  Xform out;
  out.translation = a.translation + (b.translation - a.translation) * t;
  out.scale = a.scale + (b.scale - a.scale) * t;
  out.rotation = slerp(a.rotation, b.rotation, t);
  return out;
}

}  // namespace engine
