// Tilts, resets, aims, body transforms and look frames in the figure's skeleton space.
#include "game/vellmar/characters/actor/pose_conventions.hpp"

#include <algorithm>
#include <cmath>

namespace vellmar::pose {

using engine::Quat;
using engine::Vec3;

// Helpers that turn bones by skeleton-space rotations while the pose stores local ones. tilt and
// aim both end in set_joint_rotation, the one place that converts between the two. Bad bones,
// non-finite values and zero lengths are turned away before anything is written, so a failed call
// leaves the pose as it was.
std::string side_bone(std::string_view side, std::string_view part) {
  std::string out(side);
  out += part;
  return out;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float smoothstep(float edge0, float edge1, float x) {
  // Equal edges would divide by zero, so they act as a hard step that is 1 from the edge on.
  if (edge1 == edge0) return x < edge0 ? 0.0f : 1.0f;
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// An empty pose answers -1 without asking for its skeleton, and the bone functions here refuse
// that index.
int find(const engine::Pose& pose, std::string_view bone) {
  return pose.size() == 0 ? -1 : pose.skeleton().find(bone);
}

namespace {
bool valid(const engine::Pose& pose, int bone) {
  return bone >= 0 && static_cast<std::size_t>(bone) < pose.size();
}
// A unit quaternion, or nothing when q is not finite or has no length.
std::optional<Quat> unit(const Quat& q) {
  if (!finite(q)) return std::nullopt;
  const float l2 = engine::dot(q, q);
  if (!(l2 > 1e-12f)) return std::nullopt;
  return engine::normalize(q);
}
}  // namespace

void set_joint_rotation(engine::Pose& pose, int bone, const Quat& rotation) {
  if (!valid(pose, bone)) return;
  const auto r = unit(rotation);
  if (!r) return;
  const int parent = pose.skeleton().bone(bone).parent;
  // Set parents before children, since the local value is worked out against the parent's present
  // rotation. With the parent at 30° and 50° wanted about the same axis, the local turn is 20°;
  // turning the parent later carries the bone along.
  const Quat p = parent >= 0 ? pose.global(parent).rotation : Quat{};
  const auto local = unit(engine::conjugate(p) * *r);
  if (local) pose.set_local_rotation(bone, *local);
}
void set_joint_rotation(engine::Pose& pose, std::string_view bone, const Quat& rotation) {
  set_joint_rotation(pose, find(pose, bone), rotation);
}

void tilt(engine::Pose& pose, int bone, const Quat& turn) {
  if (!valid(pose, bone) || !finite(turn)) return;
  // The turn multiplies from the left, so its axis is a skeleton-space one and not the bone's own.
  set_joint_rotation(pose, bone, turn * pose.global(bone).rotation);
}
void tilt(engine::Pose& pose, int bone, Vec3 axis, float radians) {
  if (!finite(axis) || !(engine::length(axis) > 1e-9f) || !std::isfinite(radians)) return;
  tilt(pose, bone, engine::quat_axis_angle(axis, radians));
}

void reset(engine::Pose& pose, int bone) {
  if (valid(pose, bone)) pose.reset_rotation(bone);
}

bool aim(engine::Pose& pose, int bone, int child, Vec3 target) {
  if (!valid(pose, bone) || !valid(pose, child) || !finite(target)) return false;
  const Vec3 origin = pose.origin(bone);
  const Vec3 from = pose.origin(child) - origin, to = target - origin;
  if (!(engine::length(from) > 1e-6f) || !(engine::length(to) > 1e-6f)) return false;
  // The shortest arc adds no twist of its own about the new direction.
  const Quat turn = engine::shortest_arc(from, to);
  if (!finite(turn)) return false;
  tilt(pose, bone, turn);
  return true;
}
bool aim(engine::Pose& pose, std::string_view bone, std::string_view child, Vec3 target) {
  return aim(pose, find(pose, bone), find(pose, child), target);
}

engine::Xform body_transform(const engine::Pose& pose, int bone) {
  if (!valid(pose, bone)) return {};
  // Carries a point from its rest place in skeleton space to where the posed bone takes it; at
  // rest this is the identity.
  return pose.global(bone) * engine::inverse_rigid(pose.skeleton().rest_global(bone));
}

Quat rest_basis(const engine::Pose& pose, int bone) {
  return valid(pose, bone) ? pose.skeleton().rest_global(bone).rotation : Quat{};
}

std::optional<Quat> look_frame(Vec3 d, Vec3 u) {
  if (!finite(d) || !finite(u) || !(engine::length(d) > 1e-9f)) return std::nullopt;
  // The frame looks along its own -z, and y is u made square to d.
  const Vec3 z = engine::normalize(-d);
  const Vec3 side = engine::cross(u, z);
  // u within about 0.06° of ±d leaves no sideways axis.
  if (!(engine::length(side) > 1e-6f * std::max(1.0f, engine::length(u)))) return std::nullopt;
  const Vec3 x = engine::normalize(side);
  const Vec3 y = engine::cross(z, x);
  return unit(engine::quat_from_axes(x, y, z));
}

std::optional<Quat> carried_frame(const Quat& body, Vec3 d, Vec3 u, Vec3 bind_d, Vec3 bind_u,
                                  const Quat& rest) {
  const auto target = look_frame(d, u), bind = look_frame(bind_d, bind_u);
  if (!target || !bind) return std::nullopt;
  // When d and u equal their bind values, target and bind cancel and the result is body * rest.
  return unit(body * *target * engine::conjugate(*bind) * rest);
}

}  // namespace vellmar::pose
