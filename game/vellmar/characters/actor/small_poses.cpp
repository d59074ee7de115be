// The pet, guide-ledger, seated-meal and victory poses.
#include "game/vellmar/characters/actor/small_poses.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/limb_solver.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"

namespace vellmar {

using engine::Quat;
using engine::Vec3;
using pose::side_bone;
using pose::smoothstep;

namespace {

// Poses a figure for petting, holding a ledger, eating and celebrating, on top of what the clips
// left in the pose. Each process ignores its time step and works from state set beforehand, such
// as weight, phase or beat. The body is moved before the limbs, because the targets for the hands
// are read from bones that the body carries along. Within a limb the upper bone is turned before
// the lower one, whose origin moves with it.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float DEGREE = PI / 180.0f;

Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 origin(const engine::Pose& pose, int bone) { return bone >= 0 ? pose.origin(bone) : Vec3{}; }

// Turns `bone` so that its child lies along `direction` (skeleton space) from it.
void aim_along(engine::Pose& pose, int bone, int child, Vec3 direction) {
  // The negated comparison also rejects a NaN length, which a plain "less than" test would let
  // through.
  if (bone < 0 || !(engine::length(direction) > 1e-9f)) return;
  // aim takes a point, so the direction becomes a target one unit away from the bone.
  pose::aim(pose, bone, child, pose.origin(bone) + engine::normalize(direction));
}

// The meal's arm reach: the arm back to rest first, then the two-bone reach with a wider margin,
// so the spoon hand never snaps straight. A side without all four bones is left alone.
void meal_reach(engine::Pose& pose, std::string_view side, Vec3 goal, Vec3 pole) {
  constexpr float MARGIN = 0.002f;
  const int shoulder = pose::find(pose, side_bone(side, "Shoulder")),
            upper = pose::find(pose, side_bone(side, "UpperArm")),
            lower = pose::find(pose, side_bone(side, "LowerArm")),
            hand = pose::find(pose, side_bone(side, "Hand"));
  if (shoulder < 0 || upper < 0 || lower < 0 || hand < 0) return;
  // Resetting first makes the result independent of the clip's arm. From here on, an early return
  // leaves the arm at rest.
  for (int b : {shoulder, upper, lower, hand}) pose::reset(pose, b);
  const Vec3 a = pose.origin(upper), b = pose.origin(lower), c = pose.origin(hand);
  const float ab = engine::length(b - a), bc = engine::length(c - b),
              distance = engine::length(goal - a);
  if (!(ab > 1e-6f) || !(bc > 1e-6f) || !(distance > 1e-6f)) return;
  const Vec3 direction = (goal - a) * (1.0f / distance);
  // Keeps the elbow short of fully straight or folded. Bones of 0.3 and 0.25 allow 0.052 to 0.548,
  // so a goal 0.7 away is reached for at 0.548.
  const float nearest = std::fabs(ab - bc) + MARGIN, farthest = ab + bc - MARGIN;
  // Happens when the shorter bone is under MARGIN; std::clamp needs its bounds in order.
  if (nearest > farthest) return;
  const float reach = std::clamp(distance, nearest, farthest);
  // The law of cosines gives how far along the goal line the elbow sits. Bones 0.3 and 0.25 with
  // reach 0.5 give 0.2775, and the elbow then stands about 0.114 off the line.
  const float along = (ab * ab - bc * bc + reach * reach) / (2.0f * reach);
  // Only the part of the pole perpendicular to the goal line can choose the bend side.
  const Vec3 side_dir = pole - direction * engine::dot(pole, direction);
  if (!(engine::length(side_dir) > 1e-5f)) return;  // no side to bend toward: left as animated
  const Vec3 middle =
      a + direction * along +
      engine::normalize(side_dir) * std::sqrt(std::max(0.0f, ab * ab - along * along));
  pose::aim(pose, upper, lower, middle);
  // Aims at the clamped point, which matches the elbow just computed, rather than at the raw goal.
  pose::aim(pose, lower, hand, a + direction * reach);
}

}  // namespace

// ---- Pet -----------------------------------------------------------------------------------

std::shared_ptr<PetPose> PetPose::add_to(Actor& actor) {
  auto p = std::make_shared<PetPose>();
  // Installing also records the world and skeleton node that process needs. Without an animator
  // the pose is still returned but not hooked in.
  Rowing::install(actor, p);
  return p;
}

void PetPose::process(engine::Pose& pose, float) {
  engine::World* w = world;
  // At zero weight the clip is left untouched.
  if (!(weight > 0.0f) || w == nullptr || head == 0 || !w->alive(head)) return;
  const int hips = pose::find(pose, "Hips");
  // Lowered before the legs are solved: putting the feet back at their rest positions is what
  // bends the knees.
  if (hips >= 0)
    pose.set_local_translation(hips, pose.local(hips).translation + Vec3{0, -0.24f * weight, 0});
  for (std::string_view side : {pose::SIDES[1], pose::SIDES[0]}) {
    const int foot = pose::find(pose, side_bone(side, "Foot"));
    if (foot >= 0)
      pose::solve(pose, side_bone(side, "UpperLeg"), side_bone(side, "LowerLeg"),
                  side_bone(side, "Foot"), pose.skeleton().rest_global(foot).translation,
                  {0.0f, 0.0f, 1.0f});
  }
  pose::tilt(pose, pose::find(pose, "Chest"), pose::AXIS_X, 0.64f * weight);
  const engine::Mat4 to_skeleton = engine::inverse(w->global_transform(skeleton_node));
  // The small lift is added in world space, so it stays upright however the actor is turned. The
  // stroke is added after the conversion and slides the hand up to 0.055 along the figure's own z.
  const Vec3 crown =
      engine::transform_point(to_skeleton, engine::translation_of(w->global_transform(head)) +
                                               Vec3{0.0f, 0.025f, 0.0f}) +
      Vec3{0.0f, 0.0f, 0.055f * stroke};
  const int hand = pose::find(pose, "RightHand");
  if (hand < 0) return;
  // Blends from where the hand is after the crouch and lean. The cap at 1 stops a larger weight
  // from carrying the goal past the crown.
  pose::solve(pose, "RightUpperArm", "RightLowerArm", "RightHand",
              mix(pose.origin(hand), crown, std::min(weight, 1.0f)), {-1.0f, -0.35f, -0.2f});
}

// ---- The guide's ledger --------------------------------------------------------------------

// She holds the ledger open in the right hand before her, the arm bent up at the elbow.
void GuidePose::process(engine::Pose& pose, float) {
  const int chest = pose::find(pose, "Chest"), shoulder = pose::find(pose, "RightShoulder"),
            upper = pose::find(pose, "RightUpperArm"), lower = pose::find(pose, "RightLowerArm"),
            hand = pose::find(pose, "RightHand");
  if (chest < 0 || upper < 0 || lower < 0 || hand < 0) return;
  // The directions below are written for the rest figure; this rotation makes the arm and ledger
  // follow the chest's lean.
  const Quat body = pose::body_transform(pose, chest).rotation;
  for (int b : {shoulder, upper, lower}) pose::reset(pose, b);
  aim_along(pose, upper, lower, engine::rotate(body, {-0.42f, -0.78f, 0.47f}));
  aim_along(pose, lower, hand, engine::rotate(body, {0.59f, 0.33f, 0.74f}));
  if (const auto r =
          pose::carried_frame(body, {0.8f, 0.1f, 0.59f}, pose::AXIS_Y, {-0.948f, -0.317f, -0.021f},
                              {0.3f, -0.873f, -0.385f}, pose::rest_basis(pose, hand)))
    pose::set_joint_rotation(pose, hand, *r);
  // The arm is already posed by now, so a lost ledger costs only the placing of its node.
  if (world_ == nullptr || !world_->alive(ledger_)) return;
  // Read right to left: the ledger is pitched about x, turned almost half way round about y, then
  // carried with the chest.
  const Quat turn = body * engine::quat_axis_angle(pose::AXIS_Y, PI - 0.12f) *
                    engine::quat_axis_angle(pose::AXIS_X, -0.91f);
  const Vec3 at = pose.origin(hand) + engine::rotate(body, {0.058f, 0.027f, 0.05f}) +
                  engine::rotate(body, {0.016f, 0.004f, 0.007f});
  world_->set_transform(
      ledger_,
      engine::multiply(engine::translation(at), engine::rotation_matrix(engine::normalize(turn))));
}

// ---- Seated meal ---------------------------------------------------------------------------

void SitEatPose::set_phase(float t) {
  // A non-finite time keeps the previous phase.
  if (!std::isfinite(t)) return;
  // Subtracting the floor also wraps negative times: 2.3 gives 0.3 and -0.25 gives 0.75.
  float p = t - std::floor(t);
  if (!(p < 1.0f)) p = 0.0f;  // a tiny negative t rounds up to 1
  phase_ = p;
}

float SitEatPose::dip(float p) {
  // Full from 0.18 to 0.22. Its fall overlaps the rise of bite, so the hand goes from bowl to
  // mouth without stopping: at 0.3 dip is 0.5 and bite about 0.22.
  return smoothstep(0.02f, 0.18f, p) * (1.0f - smoothstep(0.22f, 0.38f, p));
}
float SitEatPose::bite(float p) {
  return smoothstep(0.24f, 0.44f, p) * (1.0f - smoothstep(0.54f, 0.72f, p));
}
float SitEatPose::chew(float p) {
  // The sine is zero at 0.56, where the envelope opens, so the nod starts smoothly. All three
  // curves are zero at both ends of the cycle, which lets it loop without a jump.
  return smoothstep(0.56f, 0.64f, p) * (1.0f - smoothstep(0.86f, 0.96f, p)) *
         std::sin(2.0f * PI * 4.5f * (p - 0.56f));
}

void SitEatPose::process(engine::Pose& pose, float) {
  const int hips = pose::find(pose, "Hips"), chest = pose::find(pose, "Chest"),
            head = pose::find(pose, "Head");
  if (hips < 0 || chest < 0 || head < 0) return;
  // Starts from the rest transform, so the clip's hip motion is replaced rather than added to.
  engine::Xform seat = pose.skeleton().bone(hips).rest;
  seat.translation = seat.translation + Vec3{0.0f, -0.155f, -0.02f};
  pose.set_local(hips, seat);
  const float p = phase_, d = dip(p), b = bite(p), c = chew(p);
  // Each tilt carries the bones above it, so the leans add up: at full bite the head has turned 9
  // + 11 + 18 = 38 degrees, before the chewing nod.
  pose::tilt(pose, pose::find(pose, "Spine"), pose::AXIS_X, (6.0f + 3.0f * b) * DEGREE);
  pose::tilt(pose, chest, pose::AXIS_X, (7.0f + 4.0f * b) * DEGREE);
  pose::tilt(pose, head, pose::AXIS_X, (9.0f + 9.0f * b + 3.5f * c) * DEGREE);
  for (std::string_view side : pose::SIDES) {
    const float s = pose::side_sign(side);
    const int thigh = pose::find(pose, side_bone(side, "UpperLeg")),
              shin = pose::find(pose, side_bone(side, "LowerLeg")),
              foot = pose::find(pose, side_bone(side, "Foot")),
              toes = pose::find(pose, side_bone(side, "Toes"));
    if (thigh < 0 || shin < 0 || foot < 0) continue;
    for (int bone : {thigh, shin, foot}) pose::reset(pose, bone);
    aim_along(pose, thigh, shin, {0.16f * s, -0.05f, 0.98f});
    aim_along(pose, shin, foot, {0.03f * s, -0.99f, 0.12f});
    if (toes >= 0) aim_along(pose, foot, toes, {0.02f * s, -0.22f, 0.97f});
  }
  // Read after the tilts, so the bowl moves with the leaning chest.
  const Vec3 bowl = pose.origin(chest) + Vec3{0.055f, -0.04f + 0.045f * b, 0.245f};
  meal_reach(pose, "Left", bowl, {0.75f, -0.55f, 0.15f});
  const Vec3 rest = bowl + Vec3{-0.115f, 0.015f, 0.035f};
  const Vec3 scoop = bowl + Vec3{-0.025f, 0.055f - 0.028f * d, 0.025f};
  const Vec3 mouth = pose.origin(head) + Vec3{-0.035f, -0.025f, 0.205f};
  // The inner mix dips the spoon and the outer one lifts it, so at full bite the hand's goal is
  // the mouth whatever dip is.
  meal_reach(pose, "Right", mix(mix(rest, scoop, d), mouth, b), {-0.78f, -0.48f, 0.18f});
}

// ---- Victory -------------------------------------------------------------------------------

float Gesture::clap_gap(float beat) {
  // One clap takes 2π ÷ 9, about 0.7 of beat, starting open at 0.
  return 0.025f + 0.14f * (0.5f + 0.5f * std::cos(9.0f * beat));
}

void Gesture::process(engine::Pose& pose, float) {
  const int chest_bone = pose::find(pose, "Chest");
  if (chest_bone < 0) return;
  const Vec3 chest = pose.origin(chest_bone);
  const float gap = clap_gap(beat);
  // Arms up: both hands high over the shoulders, swaying together from side to side.
  const float wave = 0.08f * std::sin(5.0f * beat);
  for (std::string_view side : pose::SIDES) {
    const int hand = pose::find(pose, side_bone(side, "Hand"));
    if (hand < 0) continue;
    // The side is taken from where the hand rests, not from the bone's name.
    const float s = pose.skeleton().rest_global(hand).translation.x < 0.0f ? -1.0f : 1.0f;
    const std::string upper = side_bone(side, "UpperArm"), lower = side_bone(side, "LowerArm");
    const std::string wrist = side_bone(side, "Hand");
    if (clap) {
      // Aiming only turns the bones, so these points set directions and the hands need not land on
      // them.
      pose::aim(pose, upper, lower, chest + Vec3{0.27f * s, 0.01f, 0.12f});
      pose::aim(pose, lower, wrist, chest + Vec3{s * gap, 0.12f, 0.3f});
    } else {
      // The sway is not multiplied by s, so both arms swing the same way instead of mirroring each
      // other.
      pose::aim(pose, upper, lower, chest + Vec3{0.34f * s + 0.4f * wave, 0.42f, 0.05f});
      pose::aim(pose, lower, wrist, chest + Vec3{0.46f * s + wave, 0.95f, 0.08f});
    }
  }
}

}  // namespace vellmar
