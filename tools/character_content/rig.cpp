// Rest positions of the bones: the wrists, hand axes and palms as the rig promises, arms long
// enough to reach the chest, the brow and above the head.
#include "tools/character_content/rig.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace character_content {

namespace f = vellmar::figure;
using engine::Quat;
using engine::Xform;

// Holds the figure's rest pose and binds points to its bones. Joint positions are worked out once
// in model space by make_origins(); make_skeleton() turns them into parent-relative transforms,
// and weigh() measures points against segments drawn between the same positions, so moving a joint
// changes both. Everything is indexed by a bone's place in f::BONES, and an unknown name yields
// -1, so names passed to the helpers here must match that table.
int bone_index(std::string_view name) {
  for (std::size_t i = 0; i < f::BONES.size(); ++i)
    if (f::BONES[i] == name) return static_cast<int>(i);
  return -1;
}

namespace {

std::array<Vec3, 21> make_origins() {
  std::array<Vec3, 21> o{};
  auto set = [&](std::string_view n, Vec3 p) { o[static_cast<std::size_t>(bone_index(n))] = p; };
  set("Hips", {0, 0.50f, 0.0f});
  set("Spine", {0, 0.60f, 0.0f});
  set("Chest", {0, 0.72f, 0.0f});
  set("Neck", {0, 0.955f, 0.0f});
  set("Head", {0, 1.03f, 0.01f});
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? 1.0f : -1.0f;
    const std::string_view pre = side == 0 ? "Left" : "Right";
    auto name = [&](std::string_view b) { return std::string(pre) + std::string(b); };
    const Vec3 shoulder{0.13f * s, 0.90f, 0.03f};
    const Vec3 wrist{f::REST_WRIST.x * s, f::REST_WRIST.y, f::REST_WRIST.z};
    // Upper arm 0.19, forearm 0.175: the elbow bends back and a little out between them.
    const float l1 = 0.19f, l2 = 0.175f;
    const Vec3 sw = wrist - shoulder;
    const float d = engine::length(sw);
    const Vec3 u = sw * (1.0f / d);
    // Elbow by triangle: a is how far along the shoulder-to-wrist line it lies, h how far off it.
    // At a reach of 0.3, a is about 0.159 and h about 0.104. At 0.365 or beyond h is zero, the
    // clamp keeping the root real, and the elbow lies on the line.
    const float a = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
    const float h = std::sqrt(std::max(0.0f, l1 * l1 - a * a));
    Vec3 bend{0.3f * s, 0.0f, -1.0f};
    // Removing the part along the arm makes the bend perpendicular to it; without this the two arm
    // bones would not keep their lengths.
    bend = engine::normalize(bend - u * engine::dot(bend, u));
    set(name("Shoulder"), {0.05f * s, 0.90f, 0.02f});
    set(name("UpperArm"), shoulder);
    set(name("LowerArm"), shoulder + u * a + bend * h);
    set(name("Hand"), wrist);
    set(name("UpperLeg"), {0.085f * s, 0.47f, 0.0f});
    set(name("LowerLeg"), {0.09f * s, 0.26f, 0.012f});
    set(name("Foot"), {0.092f * s, 0.05f, -0.005f});
    set(name("Toes"), {0.092f * s, 0.018f, 0.085f});
  }
  return o;
}

engine::Skeleton make_skeleton() {
  const auto& o = rest_origins();
  engine::Skeleton s;
  for (std::size_t i = 0; i < f::BONES.size(); ++i) {
    const int parent = f::BONE_PARENTS[i];
    Xform global;
    global.translation = o[i];
    const std::string_view n = f::BONES[i];
    // Only the hands get a turned rest frame; the other bones keep the model's axes.
    if (n == "LeftHand" || n == "RightHand") {
      const float sx = n == "LeftHand" ? 1.0f : -1.0f;
      const Vec3 y = engine::normalize(Vec3{f::HAND_AXIS.x * sx, f::HAND_AXIS.y, f::HAND_AXIS.z});
      Vec3 z = Vec3{f::PALM.x * sx, f::PALM.y, f::PALM.z};
      // The hand axis is kept exactly and the palm direction is straightened against it. The x
      // axis comes from the cross product, so both hands have a right-handed frame although their
      // directions are mirrored.
      z = engine::normalize(z - y * engine::dot(z, y));
      global.rotation = engine::quat_from_axes(engine::cross(y, z), y, z);
    }
    // Reads the parent back from the skeleton being built, so parents must come before children in
    // f::BONES.
    const Xform parent_global = parent < 0 ? Xform{} : s.rest_global(parent);
    s.add(std::string(n), parent, engine::inverse_rigid(parent_global) * global);
  }
  return s;
}

// The far end of a bone's segment: its first child's origin, or a stub for end bones.
Vec3 segment_end(int bone) {
  const auto& o = rest_origins();
  const std::string_view n = f::BONES[static_cast<std::size_t>(bone)];
  for (std::size_t i = 0; i < f::BONES.size(); ++i)
    if (f::BONE_PARENTS[i] == bone) {
      // The chest's segment runs up the middle to the neck, not out to a shoulder.
      if (n == "Chest" && f::BONES[i] != "Neck") continue;
      // Likewise the hips run up to the spine, never to a leg that happens to be listed earlier.
      if (n == "Hips" && f::BONES[i] != "Spine") continue;
      return o[i];
    }
  const Vec3 p = o[static_cast<std::size_t>(bone)];
  if (n == "Head") return p + Vec3{0, 0.4f, 0};
  if (n.ends_with("Hand")) {
    const float sx = n.starts_with("Left") ? 1.0f : -1.0f;
    return p + Vec3{f::HAND_AXIS.x * sx, f::HAND_AXIS.y, f::HAND_AXIS.z} * 0.1f;
  }
  if (n.ends_with("Toes")) return p + Vec3{0, 0, 0.05f};
  // A childless bone with no stub gets a segment of zero length, which segment_distance() measures
  // as a point.
  return p;
}

float segment_distance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float l2 = engine::dot(ab, ab);
  float t = l2 > 0 ? engine::dot(p - a, ab) / l2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return engine::length(p - (a + ab * t));
}

}  // namespace

const std::array<Vec3, 21>& rest_origins() {
  // Built on first use and kept for the whole run, so references to it stay valid.
  static const std::array<Vec3, 21> o = make_origins();
  return o;
}

const engine::Skeleton& rest_skeleton() {
  static const engine::Skeleton s = make_skeleton();
  return s;
}

std::vector<int> bones_of(std::initializer_list<std::string_view> names) {
  std::vector<int> out;
  for (std::string_view n : names) out.push_back(bone_index(n));
  return out;
}

Weights weigh(Vec3 p, const std::vector<int>& bones) {
  // The list must hold at least one bone. A single bone takes the full weight, with its index
  // repeated to fill the second slot.
  if (bones.size() == 1) return {bones[0], bones[0], 1.0f};
  float d1 = std::numeric_limits<float>::max(), d2 = d1;
  int b1 = bones[0], b2 = bones[0];
  for (int b : bones) {
    const float d = segment_distance(p, rest_origins()[static_cast<std::size_t>(b)], segment_end(b));
    if (d < d1) {
      // The old nearest bone moves to second place before it is overwritten. On a tie the bone
      // listed first stays nearest.
      d2 = d1, b2 = b1;
      d1 = d, b1 = b;
    } else if (d < d2) {
      d2 = d, b2 = b;
    }
  }
  // Sharpened inverse distances: a joint blends over a short zone only.
  const float e1 = 1.0f / std::pow(d1 + 0.004f, 4.0f), e2 = 1.0f / std::pow(d2 + 0.004f, 4.0f);
  // At least 0.5, since b1 is the nearer bone. Distances of 0.01 and 0.03 give about 0.97 and stay
  // blended; 0.01 and 0.04 give about 0.99, which the next line snaps to a rigid binding.
  float w = e1 / (e1 + e2);
  if (w > 0.98f) w = 1.0f;
  return {b1, b2, w};
}

}  // namespace character_content
