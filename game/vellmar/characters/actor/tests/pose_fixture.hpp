// Small skeletons for the pose tests: a three-bone limb whose rest turns each bone, and a humanoid
// laid out like the figure's rig (bone names, proportions and hand frames), with no model loaded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar::testing {

// "Root" at the origin, "Upper" → "Lower" (0.3) → "Tip" (0.25) hanging down; each bone's rest
// rotation is a turn, so a solver mixing local and skeleton space shows up.
inline engine::Skeleton limb_skeleton() {
  engine::Skeleton s;
  engine::Xform root;
  root.rotation = engine::quat_axis_angle({0, 0, 1}, 0.4f);
  s.add("Root", -1, root);
  engine::Xform upper;
  upper.translation = {0.1f, 1.0f, 0.0f};
  upper.rotation = engine::quat_axis_angle({1, 0, 0}, -0.3f);
  s.add("Upper", 0, upper);
  engine::Xform lower;
  lower.translation = {0.0f, -0.3f, 0.0f};
  lower.rotation = engine::quat_axis_angle({0, 1, 0}, 0.7f);
  s.add("Lower", 1, lower);
  engine::Xform tip;
  tip.translation = {0.0f, -0.25f, 0.0f};
  s.add("Tip", 2, tip);
  return s;
}

// A humanoid with the rig's bones at its rest origins; the hands carry the rig's hand frames.
// `without` names a bone to leave out (its children go with it).
inline engine::Skeleton humanoid_skeleton(std::string_view without = {}) {
  namespace f = vellmar::figure;
  engine::Vec3 origin[21];
  auto at = [](std::string_view n) {
    for (std::size_t i = 0; i < f::BONES.size(); ++i)
      if (f::BONES[i] == n) return i;
    return std::size_t{0};
  };
  origin[at("Hips")] = {0, 0.50f, 0.0f};
  origin[at("Spine")] = {0, 0.60f, 0.0f};
  origin[at("Chest")] = {0, 0.72f, 0.0f};
  origin[at("Neck")] = {0, 0.955f, 0.0f};
  origin[at("Head")] = {0, 1.03f, 0.01f};
  for (const char* side : {"Left", "Right"}) {
    const float s = std::string(side) == "Left" ? 1.0f : -1.0f;
    auto n = [&](const char* b) { return std::string(side) + b; };
    origin[at(n("Shoulder"))] = {0.05f * s, 0.90f, 0.02f};
    origin[at(n("UpperArm"))] = {0.13f * s, 0.90f, 0.03f};
    // Upper arm 0.19 and forearm 0.175 as the rig has them, the elbow back and a little out.
    const engine::Vec3 shoulder{0.13f * s, 0.90f, 0.03f};
    const engine::Vec3 wrist{f::REST_WRIST.x * s, f::REST_WRIST.y, f::REST_WRIST.z};
    const float d = engine::length(wrist - shoulder);
    const engine::Vec3 u = (wrist - shoulder) * (1.0f / d);
    const float along = (0.19f * 0.19f - 0.175f * 0.175f + d * d) / (2.0f * d);
    const float h = std::sqrt(std::max(0.0f, 0.19f * 0.19f - along * along));
    engine::Vec3 bend{0.3f * s, 0.0f, -1.0f};
    bend = engine::normalize(bend - u * engine::dot(bend, u));
    origin[at(n("LowerArm"))] = shoulder + u * along + bend * h;
    origin[at(n("Hand"))] = wrist;
    origin[at(n("UpperLeg"))] = {0.085f * s, 0.47f, 0.0f};
    origin[at(n("LowerLeg"))] = {0.09f * s, 0.26f, 0.012f};
    origin[at(n("Foot"))] = {0.092f * s, 0.05f, -0.005f};
    origin[at(n("Toes"))] = {0.092f * s, 0.018f, 0.085f};
  }
  engine::Skeleton sk;
  for (std::size_t i = 0; i < f::BONES.size(); ++i) {
    const int parent = f::BONE_PARENTS[i];
    if (f::BONES[i] == without ||
        (parent >= 0 && sk.find(f::BONES[static_cast<std::size_t>(parent)]) < 0))
      continue;
    engine::Xform global;
    global.translation = origin[i];
    const std::string_view n = f::BONES[i];
    if (n.ends_with("Hand")) {
      const float sx = n.starts_with("Left") ? 1.0f : -1.0f;
      const engine::Vec3 y =
          engine::normalize(engine::Vec3{f::HAND_AXIS.x * sx, f::HAND_AXIS.y, f::HAND_AXIS.z});
      engine::Vec3 z{f::PALM.x * sx, f::PALM.y, f::PALM.z};
      z = engine::normalize(z - y * engine::dot(z, y));
      global.rotation = engine::quat_from_axes(engine::cross(y, z), y, z);
    }
    const int p = parent < 0 ? -1 : sk.find(f::BONES[static_cast<std::size_t>(parent)]);
    const engine::Xform pg = p < 0 ? engine::Xform{} : sk.rest_global(p);
    sk.add(std::string(n), p, engine::inverse_rigid(pg) * global);
  }
  return sk;
}

// Every bone's local transform is finite.
inline bool pose_finite(const engine::Pose& pose) {
  for (const auto& t : pose.locals()) {
    for (float v : {t.translation.x, t.translation.y, t.translation.z, t.rotation.x, t.rotation.y,
                    t.rotation.z, t.rotation.w})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

// Every bone's local rotation is exactly as it was.
inline bool same_rotations(const std::vector<engine::Xform>& before, const engine::Pose& pose) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    const engine::Quat a = before[i].rotation, b = pose.local(static_cast<int>(i)).rotation;
    if (a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w) return false;
  }
  return true;
}

inline void expect_near(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace vellmar::testing
