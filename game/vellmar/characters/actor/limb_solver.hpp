// The two-bone limb solver every pose bends arms and legs with: the tip reaches a goal, the middle
// joint bends toward a pole, and the limb never locks straight nor folds flat.
#pragma once

#include <string_view>

#include "engine/anim/skeleton.hpp"

namespace vellmar::pose {

// The reach is kept this far inside the limb's range, so it never locks straight or folds flat.
inline constexpr float REACH_MARGIN = 0.001f;

// Bends the limb upper → lower → tip (thigh, shin, foot or upper arm, forearm, hand) so that the
// tip reaches `goal`, the middle joint bending toward `pole` (a direction); both are skeleton-space
// values. Reads the current pose, so call it after any tilt of the bones above. Leaves the limb as
// animated (and answers false) when a bone is missing, a bone has no length, the goal sits on the
// limb's root, or the pole is parallel to the reach (no side to bend toward).
bool solve(engine::Pose& pose, int upper, int lower, int tip, engine::Vec3 goal, engine::Vec3 pole);
bool solve(engine::Pose& pose, std::string_view upper, std::string_view lower, std::string_view tip,
           engine::Vec3 goal, engine::Vec3 pole);

}  // namespace vellmar::pose
