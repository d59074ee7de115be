// Rotations and bone transforms for skeletal animation: quaternions, shortest arcs, spherical
// blends and translate-rotate-scale transforms, on the renderer's vectors and matrices.
#pragma once

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"

namespace engine {

// A unit quaternion (x, y, z, w); the identity by default.
struct Quat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

Quat quat_axis_angle(Vec3 axis, float radians);
Quat operator*(const Quat& a, const Quat& b);  // a * b: b turns first
Quat conjugate(const Quat& q);                 // the inverse of a unit quaternion
Quat normalize(const Quat& q);
float dot(const Quat& a, const Quat& b);
Vec3 rotate(const Quat& q, Vec3 v);
// Spherical blend along the shorter way; t 0 gives a, 1 gives b.
Quat slerp(const Quat& a, Quat b, float t);
// The smallest turn that takes direction `from` to direction `to`.
Quat shortest_arc(Vec3 from, Vec3 to);
// The rotation of a matrix whose first three columns are orthonormal axes.
Quat quat_from_matrix(const Mat4& m);
Quat quat_from_axes(Vec3 x, Vec3 y, Vec3 z);
Mat4 rotation_matrix(const Quat& q);
// The angle of the turn, 0..pi.
float angle_of(const Quat& q);

// A bone's local transform: scale, then rotation, then translation.
struct Xform {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1.0f, 1.0f, 1.0f};
};
Mat4 to_matrix(const Xform& t);
// Rigid transforms (scale ignored): a * b applies b first.
Xform operator*(const Xform& a, const Xform& b);
Xform inverse_rigid(const Xform& t);
Vec3 apply(const Xform& t, Vec3 p);
// Each part blended: translations and scales linearly, rotations spherically.
Xform blend(const Xform& a, const Xform& b, float t);

}  // namespace engine
