// The angler's arms: grips blended by the cast's weights, bent with the rowing pose's solver.
#include "game/vellmar/ui/fishing/fishing_cast_pose.hpp"

#include <cmath>
#include <numbers>

namespace vellmar {

namespace {

engine::Vec3 mix(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

engine::Vec3 CastPose::grip(float s) const {
  // Zero at both ends of the swing and 1 at its middle, so a finished swing leaves the hand where
  // it began; at 0.5 the grip is at height 0.61 + 0.29 = 0.90.
  const float high = std::sin(std::numbers::pi_v<float> * swing);
  engine::Vec3 g{0.07f + 0.045f * s, 0.61f + 0.29f * high, 0.32f - 0.18f * high};
  g = g + engine::Vec3{-0.045f, 0.27f, -0.24f} * pull;
  if (s > 0.0f) g = mix(g, {0.19f, 0.8f, 0.35f}, receive);
  // Blended last: at display 1 nothing of swing, pull or receive is left, and tuck has no effect
  // while display is 0.
  return mix(g, {0.21f * s, 0.8f - 0.33f * tuck, 0.32f - 0.12f * tuck}, display);
}

void CastPose::process(engine::Pose& pose, float) {
  for (const float s : {1.0f, -1.0f}) {
    const char* side = s > 0.0f ? "Left" : "Right";
    solve(pose, std::string(side) + "UpperArm", std::string(side) + "LowerArm",
          std::string(side) + "Hand", grip(s), {s, -0.35f, -0.25f});
  }
}

}  // namespace vellmar
