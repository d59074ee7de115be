// Law-of-cosines reach of a two-bone limb toward a goal, bent toward a pole.
#include "game/vellmar/characters/actor/limb_solver.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/characters/actor/pose_conventions.hpp"

namespace vellmar::pose {

using engine::Vec3;

// Places a limb's middle joint by the law of cosines, then turns the upper bone to it and the
// lower bone to the goal. Every check comes before the first turn, so a refused limb is left
// untouched.
bool solve(engine::Pose& pose, int upper, int lower, int tip, Vec3 goal, Vec3 pole) {
  const int n = static_cast<int>(pose.size());
  if (upper < 0 || lower < 0 || tip < 0 || upper >= n || lower >= n || tip >= n) return false;
  if (!finite(goal) || !finite(pole)) return false;
  const Vec3 a = pose.origin(upper), b = pose.origin(lower), c = pose.origin(tip);
  const float ab = engine::length(a - b), bc = engine::length(b - c);
  if (!(ab > 1e-6f) || !(bc > 1e-6f)) return false;
  const Vec3 to_goal = goal - a;
  const float distance = engine::length(to_goal);
  if (!(distance > 1e-6f)) return false;
  const Vec3 direction = to_goal * (1.0f / distance);
  // Bones of 0.4 and 0.3 give a range of 0.101 to 0.699; a goal outside it is approached along its
  // own direction, and the call still answers true.
  const float nearest = std::fabs(ab - bc) + REACH_MARGIN, farthest = ab + bc - REACH_MARGIN;
  if (nearest > farthest) return false;  // a bone shorter than the margin cannot bend
  const float reach = std::clamp(distance, nearest, farthest);
  // With those bones and a reach of 0.5, along is 0.32 and the joint stands 0.24 to the side.
  const float along = (ab * ab - bc * bc + reach * reach) / (2.0f * reach);
  const Vec3 side = pole - direction * engine::dot(pole, direction);
  // A pole (nearly) along the reach gives no side to bend toward.
  if (!(engine::length(side) > 1e-5f * std::max(1.0f, engine::length(pole)))) return false;
  const Vec3 bend = engine::normalize(side);
  const Vec3 middle =
      a + direction * along + bend * std::sqrt(std::max(0.0f, ab * ab - along * along));
  aim(pose, upper, lower, middle);
  // Must come second, as it reads the lower joint where the first aim put it.
  aim(pose, lower, tip, a + direction * reach);
  return true;
}

bool solve(engine::Pose& pose, std::string_view upper, std::string_view lower, std::string_view tip,
           Vec3 goal, Vec3 pole) {
  return solve(pose, find(pose, upper), find(pose, lower), find(pose, tip), goal, pole);
}

}  // namespace vellmar::pose
