// The story gestures: the still table of trunk, legs and arms, the collapse and the bed.
#include "game/vellmar/characters/actor/story_pose.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/limb_solver.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"

namespace vellmar {

using engine::Vec3;
using pose::side_bone;
using pose::smoothstep;

namespace {

// Writes the figure's trunk and limbs over the pose the clip left, choosing a branch by the
// `gesture` string. Trunk bends turn bones directly, while hands and feet get goal points in
// skeleton space that the limb solver reaches for. Collapse and bed scale their effect by weights
// taken from `time`, which the owner must set, as nothing here advances it. Trunk and pelvis move
// before the arms that hang from them wherever joint positions are read back.
Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

void forward(engine::Pose& pose, std::string_view bone, float radians) {
  pose::tilt(pose, pose::find(pose, bone), pose::AXIS_X, radians);
}

void leg(engine::Pose& pose, std::string_view side, Vec3 goal, Vec3 pole) {
  pose::solve(pose, side_bone(side, "UpperLeg"), side_bone(side, "LowerLeg"),
              side_bone(side, "Foot"), goal, pole);
}
void arm(engine::Pose& pose, std::string_view side, Vec3 goal, Vec3 pole) {
  pose::solve(pose, side_bone(side, "UpperArm"), side_bone(side, "LowerArm"),
              side_bone(side, "Hand"), goal, pole);
}
// A missing bone gives the zero point instead of a failure, so a goal built on it lands near the
// skeleton's origin.
Vec3 origin(const engine::Pose& pose, std::string_view bone) {
  const int b = pose::find(pose, bone);
  return b >= 0 ? pose.origin(b) : Vec3{};
}
// Adds to the translation the clip already gave the hips, so their own motion carries on
// underneath.
void move_pelvis(engine::Pose& pose, Vec3 by) {
  const int hips = pose::find(pose, "Hips");
  if (hips >= 0) pose.set_local_translation(hips, pose.local(hips).translation + by);
}

}  // namespace

StoryPose::StoryPose(std::string_view g) : gesture(g) { name = std::string(NAME); }

// The caller gets the same shared object that is installed, so setting `time` on it drives the
// running pose.
std::shared_ptr<StoryPose> StoryPose::add_to(Actor& actor, std::string_view g) {
  auto p = std::make_shared<StoryPose>(g);
  Rowing::install(actor, p);
  return p;
}

// `out` is written even when the point turns out not finite, so it counts only after a true
// result.
bool StoryPose::marker_point(engine::NodeId marker, Vec3& out) const {
  if (world == nullptr || marker == 0 || !world->alive(marker)) return false;
  // The inverse undoes the skeleton node's place, turn and scale in the world, leaving the marker
  // in the units the arm goals use.
  const engine::Mat4 to_skeleton = engine::inverse(world->global_transform(skeleton_node));
  out =
      engine::transform_point(to_skeleton, engine::translation_of(world->global_transform(marker)));
  return pose::finite(out);
}

void StoryPose::process(engine::Pose& pose, float) {
  if (gesture == "collapse") return collapse(pose);
  if (gesture == "bed") return bed(pose);
  if (gesture == "passenger") {
    forward(pose, "Chest", 0.09f);
    for (std::string_view side : pose::SIDES) {
      const float s = pose::side_sign(side);
      leg(pose, side, {0.12f * s, 0.16f, 0.31f}, {0.08f * s, 0.45f, 1.0f});
      arm(pose, side, {0.14f * s, 0.63f, 0.24f}, {s, -0.5f, -0.15f});
    }
  } else if (gesture == "salute") {
    forward(pose, "Chest", 0.28f);
    forward(pose, "Head", 0.15f);
    for (std::string_view side : pose::SIDES) {
      const float s = pose::side_sign(side);
      arm(pose, side, {0.048f * s, 0.88f, 0.34f}, {s, -0.35f, 0.2f});  // hands joined
    }
  } else if (gesture == "wave") {
    // The hand swings 0.062 either side of x 0.31, from 0.248 to 0.372, about once in 0.9 seconds.
    arm(pose, "Left", {0.31f + 0.062f * std::sin(7.0f * time), 1.12f, 0.15f}, {1.0f, 0.4f, 0.0f});
  } else if (gesture == "letter") {
    for (std::string_view side : pose::SIDES) {
      const float s = pose::side_sign(side);
      arm(pose, side, {0.13f * s, 0.71f, 0.28f}, {s, -0.6f, 0.0f});
    }
    forward(pose, "Head", 0.22f);
  } else if (gesture == "litter_grip") {
    for (std::string_view side : pose::SIDES) {
      const float s = pose::side_sign(side);
      Vec3 grip;
      // A side without a usable marker keeps the clip's arm, and the other side is still posed.
      if (marker_point(s > 0 ? left_grip : right_grip, grip))
        arm(pose, side, grip + Vec3{0.0f, 0.038f, -0.012f}, {s, -0.4f, -0.6f});
    }
  }
}

// A dizzy sway, a fall to the knees (the right leg a little after the left) and a bow over them
// with both hands on the knees.
void StoryPose::collapse(engine::Pose& pose) const {
  const float t = time;
  // The phases overlap: the bow starts at 1.91, before the kneel ends at 2.26. From 2.85 on the
  // weights stay full, so the figure remains down.
  const float dizzy = smoothstep(0.0f, 0.64f, t), kneel = smoothstep(1.18f, 2.26f, t),
              bow = smoothstep(1.91f, 2.85f, t);
  // Without this return the legs would be solved to their rest foot places before the gesture has
  // begun.
  if (dizzy <= 0.0f) return;
  const float sway = std::sin(4.4f * t) * dizzy * (1.0f - kneel);
  const int hip = pose::find(pose, "LeftUpperLeg"), knee = pose::find(pose, "LeftLowerLeg");
  if (hip >= 0 && knee >= 0) {
    const Vec3 rest_hip = pose.skeleton().rest_global(hip).translation;
    const float thigh = engine::length(pose.skeleton().rest_global(knee).translation - rest_hip);
    // Lowers the hips until a kneeling thigh just fits. With a rest hip at 0.8 and a thigh of 0.4
    // the drop is 0.432, leaving the hip at 0.368; the thigh below takes 0.344 of that and the
    // knee ends 0.024 above zero. The legs read their joints after this move.
    move_pelvis(pose,
                {0.045f * sway, -kneel * (rest_hip.y - 0.024f - 0.86f * thigh), -0.065f * kneel});
  }
  pose::tilt(pose, pose::find(pose, "Chest"), pose::AXIS_Z, 0.14f * sway);
  forward(pose, "Chest", 0.13f * dizzy + 0.54f * bow);
  forward(pose, "Head", 0.16f * dizzy + 0.21f * bow);

  Vec3 low_knee[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string_view side = pose::SIDES[i];
    const float s = pose::side_sign(side);
    const float fold = i == 0 ? smoothstep(1.18f, 2.05f, t) : smoothstep(1.4f, 2.26f, t);
    const Vec3 h = origin(pose, side_bone(side, "UpperLeg")),
               k = origin(pose, side_bone(side, "LowerLeg")),
               a = origin(pose, side_bone(side, "Foot"));
    // Multiplying by the measured bone length keeps the goal within the leg's reach. The knee is
    // stored before the foot check, since the hands need it later.
    low_knee[i] = h + engine::normalize(Vec3{0.035f * s, -0.86f, 0.51f}) * engine::length(k - h);
    const Vec3 low_foot =
        low_knee[i] + engine::normalize(Vec3{0.0f, 0.12f, -0.99f}) * engine::length(a - k);
    const int foot = pose::find(pose, side_bone(side, "Foot"));
    if (foot < 0) continue;
    leg(pose, side, mix(pose.skeleton().rest_global(foot).translation, low_foot, fold),
        {0.09f * s, 0.0f, 1.0f});
  }
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string_view side = pose::SIDES[i];
    const float s = pose::side_sign(side);
    // The left hand to the chest, the right to the brow; both to the knees as the bow comes.
    Vec3 target =
        i == 0 ? Vec3{0.39f, 0.7f, 0.15f} : origin(pose, "Head") + Vec3{-0.16f, 0.18f, 0.09f};
    // Aims at where the knee will end up, not where it is now, as the bow begins while the legs
    // are still folding.
    target = mix(target, low_knee[i] + Vec3{0.025f * s, 0.095f, 0.08f}, bow);
    arm(pose, side, mix(origin(pose, side_bone(side, "Hand")), target, dizzy), {s, -0.35f, 0.0f});
  }
}

// Rising to sit on the bed's edge, hands braced beside the hips; full between 0.4 and 0.59.
void StoryPose::bed(engine::Pose& pose) const {
  // Rise times release: 0 up to 0.05, 1 at 0.5, and 0 again from 0.97, where the clip's pose is
  // left alone.
  const float seated = smoothstep(0.05f, 0.4f, time) * (1.0f - smoothstep(0.59f, 0.97f, time));
  if (seated <= 0.0f) return;
  forward(pose, "Chest", 0.2f * seated);
  const Vec3 pelvis = origin(pose, "Hips");
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    forward(pose, side_bone(side, "UpperLeg"), -1.28f * seated);
    forward(pose, side_bone(side, "LowerLeg"), 1.4f * seated);
    arm(pose, side,
        mix(origin(pose, side_bone(side, "Hand")), pelvis + Vec3{0.28f * s, 0.01f, -0.06f}, seated),
        {s, -0.4f, -0.45f});
  }
}

}  // namespace vellmar
