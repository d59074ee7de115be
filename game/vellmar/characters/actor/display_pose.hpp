// The base of the figure's procedural poses, and the showroom idle it holds on its own: a man
// with his hands on his hips, anyone else with the hands clasped behind the back.
#pragma once

#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/core/value.hpp"

namespace vellmar {

class DisplayPose : public engine::PoseHook {
 public:
  static constexpr float CHEST_TILT_DEGREES = 3.0f, HEAD_TILT_DEGREES = 3.0f;
  static constexpr float THIGH_SPREAD = 0.065f, HIP_LINE = 0.39f, PALM_CAP_DEGREES = 49.0f;
  // The hooded cloak stands off the hips: the hands sit this much further out and forward.
  static constexpr float HOODED_CLEARANCE_OUT = 0.012f, HOODED_CLEARANCE_FORWARD = 0.034f;

  struct Clearance {
    float outward = 0.0f, forward = 0.0f;
  };

  DisplayPose() { name = "DisplayPose"; }

  bool hands_on_hips = false;
  Clearance hip_hand_clearance;

  // The bone's skeleton-space rotation becomes `rotation` (its parent's pose unchanged).
  static void set_joint_rotation(engine::Pose& pose, std::string_view bone,
                                 const engine::Quat& rotation);
  // Turns `bone` by the shortest arc that points its child at `target` (skeleton space).
  static void aim(engine::Pose& pose, std::string_view bone, std::string_view child,
                  engine::Vec3 target);
  // Hands on hips for a man; the hooded outfit's clearance.
  void fit_appearance(const engine::Value& look);

  // The showroom idle; derived poses replace it wholesale.
  void process(engine::Pose& pose, float dt) override;
};

}  // namespace vellmar
