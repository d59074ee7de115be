// The showroom idle: a slight lean, and both arms reaching behind the back or onto the hips.
#include "game/vellmar/characters/actor/display_pose.hpp"

#include <algorithm>
#include <numbers>

#include "game/vellmar/characters/actor/limb_solver.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

using engine::Quat;
using engine::Vec3;

namespace {
// Poses the figure for display by overriding the chest or thighs, then the arms and hands, on top
// of whatever the pose already holds. fit_appearance() picks the stance and the hand clearance
// that process() reads later. Targets are laid out from the rest figure's shoulder line and
// carried by the body's current transform, so the hands follow the body as it moves.
constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;
}  // namespace

void DisplayPose::set_joint_rotation(engine::Pose& pose, std::string_view bone,
                                     const Quat& rotation) {
  pose::set_joint_rotation(pose, bone, rotation);
}

void DisplayPose::aim(engine::Pose& pose, std::string_view bone, std::string_view child,
                      Vec3 target) {
  pose::aim(pose, bone, child, target);
}

// Any sex other than "M", or none given, clasps the hands. The clearance is reset for other
// outfits, so a change of clothes leaves no old offset behind.
void DisplayPose::fit_appearance(const engine::Value& look) {
  hands_on_hips = engine::get_text(look, "sex") == "M";
  if (engine::get_text(look, "outfit") == figure::HOOD_OUTFIT_ID)
    hip_hand_clearance = {HOODED_CLEARANCE_OUT, HOODED_CLEARANCE_FORWARD};
  else
    hip_hand_clearance = {};
}

void DisplayPose::process(engine::Pose& pose, float) {
  const engine::Skeleton& sk = pose.skeleton();
  const int left_arm = sk.find("LeftUpperArm"), right_arm = sk.find("RightUpperArm");
  const int hips = sk.find(figure::HIPS);
  // Without both upper arms and the hips there is no frame to measure from, so the pose is left
  // untouched.
  if (left_arm < 0 || right_arm < 0 || hips < 0) return;
  // 1. The shoulder line of the rest figure.
  const Vec3 l = sk.rest_global(left_arm).translation, r = sk.rest_global(right_arm).translation;
  const Vec3 middle = (l + r) * 0.5f;
  const float half_width = 0.5f * std::fabs(l.x - r.x);
  // 2. The body's frame, and the lean.
  const engine::Xform body = pose::body_transform(pose, hips);
  if (!hands_on_hips) {
    pose::tilt(pose, sk.find(figure::CHEST), pose::AXIS_X, CHEST_TILT_DEGREES * DEGREE);
    pose::tilt(pose, sk.find(figure::HEAD), pose::AXIS_Z, HEAD_TILT_DEGREES * DEGREE);
  }
  // 3. Each arm, Left first.
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    auto bone = [&](std::string_view part) { return sk.find(pose::side_bone(side, part)); };
    const int upper = bone("UpperArm"), lower = bone("LowerArm"), hand = bone("Hand");
    if (upper < 0 || lower < 0 || hand < 0) continue;
    // Reset from the shoulder down before measuring and solving, so the reach does not build on
    // the arm rotations already in the pose.
    pose::reset(pose, bone("Shoulder"));
    pose::reset(pose, upper);
    pose::reset(pose, lower);
    const float arm = engine::length(pose.origin(lower) - pose.origin(upper));
    const float forearm = engine::length(pose.origin(hand) - pose.origin(lower));
    const float span = arm + forearm;
    Vec3 offset, pole;
    if (hands_on_hips) {
      pose::tilt(pose, bone("UpperLeg"), pose::AXIS_Z, THIGH_SPREAD * s);
      const float pelvis = sk.rest_global(hips).translation.y;
      // A height 39% of the way from pelvis to shoulders: with the pelvis at 0.9 and the shoulders
      // at 1.4 it is 1.095, an offset of -0.305 from the shoulder line.
      const float hip_line = pelvis + HIP_LINE * (middle.y - pelvis);
      offset = {s * (0.63f * span + hip_hand_clearance.outward), hip_line - middle.y,
                0.16f * span + hip_hand_clearance.forward};
      pole = {s, 0.16f, -0.19f};
    } else {
      // The terms in s keep the two hands from meeting at one point. For s = 1 the hand is 0.774
      // spans down and 0.505 back, for s = -1 it is 0.846 down and 0.415 back.
      offset = {s * half_width * 0.45f, (-0.81f + 0.036f * s) * span, (-0.46f - 0.045f * s) * span};
      pole = {0.72f * s, -0.55f, -0.8f};
    }
    // 4. The reach, the pole carried with the body.
    pose::solve(pose, upper, lower, hand, engine::apply(body, middle + offset),
                engine::rotate(body.rotation, pole));
    if (hands_on_hips) {
      // 5. The palm turns down onto the hip, but never more than the cap.
      pose::reset(pose, hand);
      // The hand's turn away from its rest orientation, which lets a direction given for the rest
      // figure be carried to where the solved hand now points.
      const Quat palm =
          pose.global(hand).rotation * engine::conjugate(pose::rest_basis(pose, hand));
      const Vec3 aligned =
          engine::rotate(palm, engine::normalize(Vec3{0.948f * s, -0.317f, -0.021f}));
      const Vec3 down =
          engine::normalize(engine::rotate(body.rotation, {-0.37f * s, -0.52f, 0.77f}));
      const Quat turn = engine::shortest_arc(aligned, down);
      const float angle = engine::angle_of(turn);
      // A needed turn of 98 degrees gives 49 / 98 = 0.5, so the hand turns half way; anything up
      // to 49 is applied in full. The floor on the angle avoids dividing by zero when the palm is
      // already aligned.
      const float fraction = std::min(1.0f, PALM_CAP_DEGREES * DEGREE / std::max(angle, 0.001f));
      pose::tilt(pose, hand, engine::slerp(Quat{}, turn, fraction));
    } else {
      // 6. The hands clasp, fingers down and across, thumbs up.
      const auto clasp = pose::carried_frame(body.rotation, {-0.87f * s, -0.48f, 0.04f},
                                             pose::AXIS_Y, {0.082f * s, -0.065f, 0.0f},
                                             pose::AXIS_Z, pose::rest_basis(pose, hand));
      // With no frame to use, the hand keeps the rotation the arm solve left it.
      if (clasp) pose::set_joint_rotation(pose, hand, *clasp);
    }
  }
}

}  // namespace vellmar
