// The rowing stroke: pelvis and trunk swing, planted feet, and the hands on the grips.
#include "game/vellmar/characters/actor/rowing.hpp"

#include <cmath>

#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/limb_solver.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

using engine::Quat;
using engine::Vec3;

void Rowing::solve(engine::Pose& pose, std::string_view upper, std::string_view lower,
                   std::string_view tip, Vec3 goal, Vec3 pole) {
  pose::solve(pose, upper, lower, tip, goal, pole);
}

void Rowing::install(Actor& actor, const std::shared_ptr<Rowing>& pose) {
  if (actor.animator() == nullptr || pose == nullptr) return;
  actor.animator()->add_hook(pose);
  pose->entered(actor);
}

void Rowing::entered(Actor& actor) {
  world = actor.world();
  skeleton_node = actor.skeleton_node();
  if (trims_covered_skin) actor.set_trim_covered_skin(true);
}

float Rowing::reach(float s) { return -std::cos(s); }
float Rowing::load(float s) { return pose::smoothstep(-0.35f, 0.45f, std::sin(s)); }
float Rowing::pitch(float s) { return 0.14f + 0.14f * reach(s) + 0.05f * load(s); }

Vec3 Rowing::grip_point(float s) const {
  if (!holding_oars) return {0.18f * s, 0.45f, 0.24f};
  const engine::NodeId marker = s > 0.0f ? left_grip : right_grip;
  if (marker != 0 && world != nullptr && world->alive(marker)) {
    const Vec3 at = engine::translation_of(world->global_transform(marker));
    const Vec3 local =
        engine::transform_point(engine::inverse(world->global_transform(skeleton_node)), at);
    if (pose::finite(local)) return local;
  }
  // No grip to follow: the hands trace the stroke's own path.
  return {0.18f * s, 0.465f + 0.018f * std::cos(stroke), 0.07f + 0.15f * reach(stroke)};
}

void Rowing::process(engine::Pose& pose, float) { row(pose); }

void Rowing::row(engine::Pose& pose) const {
  const engine::Skeleton& sk = pose.skeleton();
  const float f = reach(stroke), drive = load(stroke), p = pitch(stroke);
  // The pelvis sinks with the drive and swings with the reach.
  if (const int hips = sk.find(figure::HIPS); hips >= 0) {
    const Vec3 move{0.0f, -0.04f - 0.026f * drive, PELVIS_REACH * f};
    const int parent = sk.bone(hips).parent;
    const Vec3 local_move =
        parent >= 0 ? engine::rotate(engine::conjugate(pose.global(parent).rotation), move) : move;
    pose.set_local_translation(hips, pose.local(hips).translation + local_move);
  }
  // The trunk leans with the stroke while the head keeps the gaze level.
  pose::tilt(pose, sk.find(figure::SPINE), pose::AXIS_X, SPINE_SHARE * p);
  pose::tilt(pose, sk.find(figure::CHEST), pose::AXIS_X, CHEST_SHARE * p);
  pose::tilt(pose, sk.find(figure::HEAD), pose::AXIS_X, HEAD_SHARE * p);
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    auto bone = [&](std::string_view part) { return sk.find(pose::side_bone(side, part)); };
    // Feet planted a little wide, the left ahead and the right behind, soles flat.
    if (const int foot = bone("Foot"); foot >= 0) {
      const engine::Xform rest = sk.rest_global(foot);
      const Vec3 planted =
          rest.translation + Vec3{0.042f * s, 0.0f, 0.068f * s} + seated_foot_offset;
      pose::solve(pose, bone("UpperLeg"), bone("LowerLeg"), foot, planted, {0.18f * s, 0.0f, 1.0f});
      pose::set_joint_rotation(pose, foot, rest.rotation);
    }
    pose::reset(pose, bone("Shoulder"));
    pose::reset(pose, bone("UpperArm"));
    pose::reset(pose, bone("LowerArm"));
    // The hand closes on the grip: the wrist sits off it by the palm's offset.
    const int hand = bone("Hand");
    const Vec3 palm{-0.015f * s, -0.038f, 0.03f};
    pose::solve(pose, bone("UpperArm"), bone("LowerArm"), hand, grip_point(s) - palm,
                {0.85f * s, -0.55f, -0.4f});
    const auto grip =
        pose::carried_frame(Quat{}, palm, engine::normalize(Vec3{-0.45f * s, -0.85f, -0.2f}),
                            {0.948f * s, -0.317f, -0.021f}, {-0.3f * s, -0.873f, -0.385f},
                            pose::rest_basis(pose, hand));
    if (grip) pose::set_joint_rotation(pose, hand, *grip);
  }
}

}  // namespace vellmar
