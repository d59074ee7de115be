// The shared ground of every procedural pose: bone names per side, the side sign, tilts and resets
// in skeleton space, the body transform, look frames and the two bone operations (set a joint's
// skeleton-space rotation, aim a bone at a point). Every operation leaves a bone as animated
// rather than write a rotation that is not finite.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/skeleton.hpp"

namespace vellmar::pose {

// The two sides, Left first; the side sign s is +1 for "Left" (the figure's left is +x), −1 for
// "Right".
inline constexpr std::array<std::string_view, 2> SIDES = {"Left", "Right"};
constexpr float side_sign(std::string_view side) { return side == "Right" ? -1.0f : 1.0f; }
// A side's bone: side_bone("Left", "Hand") is "LeftHand".
std::string side_bone(std::string_view side, std::string_view part);

inline constexpr engine::Vec3 AXIS_X{1.0f, 0.0f, 0.0f}, AXIS_Y{0.0f, 1.0f, 0.0f},
    AXIS_Z{0.0f, 0.0f, 1.0f};

bool finite(engine::Vec3 v);
bool finite(const engine::Quat& q);
// t²(3 − 2t) of t = (x − edge0) ÷ (edge1 − edge0) clamped to [0, 1].
float smoothstep(float edge0, float edge1, float x);

// The bone's index, −1 when the skeleton lacks it.
int find(const engine::Pose& pose, std::string_view bone);

// Tilts the bone: its skeleton-space rotation becomes `turn` applied after its current one
// (`turn` is a skeleton-space rotation). Missing bones and non-finite turns are ignored.
void tilt(engine::Pose& pose, int bone, const engine::Quat& turn);
void tilt(engine::Pose& pose, int bone, engine::Vec3 axis, float radians);
// The bone's local rotation back to its rest rotation.
void reset(engine::Pose& pose, int bone);

// Sets the bone's local rotation to normalize(parent's skeleton-space rotation⁻¹ × rotation), so
// that its skeleton-space rotation becomes `rotation`.
void set_joint_rotation(engine::Pose& pose, int bone, const engine::Quat& rotation);
void set_joint_rotation(engine::Pose& pose, std::string_view bone, const engine::Quat& rotation);
// Turns the bone by the shortest arc that takes the direction toward its child's origin onto the
// direction toward `target` (a skeleton-space point). Leaves the bone when either direction has
// no length. Returns whether the bone was turned.
bool aim(engine::Pose& pose, int bone, int child, engine::Vec3 target);
bool aim(engine::Pose& pose, std::string_view bone, std::string_view child, engine::Vec3 target);

// The bone's current skeleton-space pose times the inverse of its skeleton-space rest: carries
// points and directions given about the rest figure along with the animated body. The identity for
// a missing bone.
engine::Xform body_transform(const engine::Pose& pose, int bone);
// The bone's skeleton-space rest rotation (its "rest basis"); the identity for a missing bone.
engine::Quat rest_basis(const engine::Pose& pose, int bone);

// The look frame L(d, u): z axis = −d normalized, x axis = normalized(u × z), y axis = z × x.
// Empty when d has no length or d and u are parallel.
std::optional<engine::Quat> look_frame(engine::Vec3 d, engine::Vec3 u);
// A rotation carrying the bind frame L(bind_d, bind_u) onto L(d, u) and then the bone's rest
// basis with it, turned by `body`: body × L(d, u) × L(bind_d, bind_u)⁻¹ × rest. Empty when either
// frame is degenerate.
std::optional<engine::Quat> carried_frame(const engine::Quat& body, engine::Vec3 d, engine::Vec3 u,
                                          engine::Vec3 bind_d, engine::Vec3 bind_u,
                                          const engine::Quat& rest);

}  // namespace vellmar::pose
