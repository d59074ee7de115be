// The figure's skeleton at rest (model units, y up, facing +z, left +x) and the bone weights
// of a point of the body, shared by every mesh the generator makes.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace character_content {

using engine::Vec3;

inline Vec3 v3(vellmar::figure::Point p) { return {p.x, p.y, p.z}; }

// Bone index by name in vellmar::figure::BONES; -1 when unknown.
int bone_index(std::string_view name);
// Skeleton-space rest origin of every bone.
const std::array<Vec3, 21>& rest_origins();
// The rest skeleton: identity rotations, except the hands, whose local +y is the hand axis and
// +z the palm.
const engine::Skeleton& rest_skeleton();

// Up to two bones and the first one's weight.
struct Weights {
  int a = 0, b = 0;
  float w = 1.0f;
};
// Weights of a point between the listed bones' segments (bone origin to its child's origin, or
// a short stub for end bones): the nearest two, by inverse distance, sharpened.
Weights weigh(Vec3 p, const std::vector<int>& bones);
// Named bone groups for weighting the limbs and the trunk.
std::vector<int> bones_of(std::initializer_list<std::string_view> names);

}  // namespace character_content
