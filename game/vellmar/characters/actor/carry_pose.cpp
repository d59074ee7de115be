// The carry pose: which clips and items raise the arm, the fade and bob, and each style's arm.
#include "game/vellmar/characters/actor/carry_pose.hpp"

#include <array>
#include <cmath>
#include <optional>

#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr std::array<std::string_view, 6> CARRY_CLIPS = {
    "", "Idle", "Walk", "ProjectWalk", "travel/Walk", "travel/Run"};
constexpr std::array<std::string_view, 5> LONG_TOOLS = {"sword", "blade", "bronze_blade",
                                                        "steel_blade", "hammer"};
constexpr std::array<std::string_view, 4> LONG_TOOL_ENDS = {"_axe", "_pick", "scythe", "hoe"};

// The arm's directions of a style, in the rest body's frame, for a bob height b.
struct Shape {
  Vec3 upper, lower, forward, up;
  bool plain_hand = false;  // the hand frame as it stands, with no bind frame
};

Shape shape(std::string_view style, float b) {
  using engine::normalize;
  if (style == "trail_sword") {
    const Vec3 up = normalize(Vec3{-0.22f, -0.23f, -0.95f});
    return {{-0.34f, -0.8f, -0.31f},
            {-0.14f, -0.21f + 0.24f * b, -0.68f},
            normalize(engine::cross(up, pose::AXIS_X)),
            up,
            true};
  }
  if (style == "rod")
    return {{-0.34f, -0.68f + 0.4f * b, 0.48f},
            {-0.08f, 0.28f + b, 0.94f},
            {-0.18f, 0.22f + 0.3f * b, 0.94f},
            normalize(Vec3{-0.15f, 0.72f, 0.66f})};
  if (style == "bow")
    return {{-0.42f, -0.78f + 0.3f * b, 0.28f},
            {-0.16f, -0.1f + 0.7f * b, 0.88f},
            {-0.18f, 0.04f, 0.96f},
            normalize(Vec3{-0.1f, 0.96f, 0.16f})};
  if (style == "bucket")
    return {{-0.46f, -0.82f + 0.3f * b, 0.14f},
            {-0.18f, -0.46f + 0.7f * b, 0.68f},
            {-0.16f, -0.18f, 0.96f},
            pose::AXIS_Y};
  return {{-0.36f, -0.72f + 0.35f * b, 0.42f},
          {-0.1f, 0.2f + 0.9f * b, 0.94f},
          {-0.18f, 0.18f + 0.3f * b, 0.94f},
          normalize(Vec3{-0.12f, 0.8f, 0.58f})};
}

}  // namespace

std::string CarryPose::style_for(std::string_view key) {
  if (key == "trail_sword") return "trail_sword";
  if (key == "fishing_rod") return "rod";
  if (key == "bow") return "bow";
  for (std::string_view k : LONG_TOOLS)
    if (key == k) return "long_tool";
  for (std::string_view end : LONG_TOOL_ENDS)
    if (key.ends_with(end)) return "long_tool";
  return "bucket";
}

float CarryPose::bob_rate(float l) {
  return l >= 0.8f ? RUN_BOB_RATE : l >= 0.2f ? WALK_BOB_RATE : STAND_BOB_RATE;
}
float CarryPose::bob_height(float l) {
  return l >= 0.8f ? RUN_BOB : l >= 0.2f ? WALK_BOB : STAND_BOB;
}

void CarryPose::configure(std::string_view key, std::string_view clip) {
  key_ = std::string(key);
  clip_ = std::string(clip);
  // With nothing in hand the style stays, so the arm keeps its shape while it fades out.
  if (key.empty()) {
    target_weight = 0.0f;
    return;
  }
  bool locomotive = false;
  for (std::string_view c : CARRY_CLIPS) locomotive = locomotive || c == clip;
  if (!locomotive) {
    target_weight = 0.0f;
    return;
  }
  style = style_for(key);
  target_weight = 1.0f;
  locomotion = clip == "travel/Run" || clip == "ProjectWalk" ? 1.0f
               : clip == "travel/Walk" || clip == "Walk"     ? 0.5f
                                                             : 0.0f;
}

void CarryPose::advance(float dt) {
  const float rate = target_weight > weight ? RISE_RATE : FALL_RATE;
  weight += (target_weight - weight) * (1.0f - std::exp(-dt * rate));
  if (target_weight == 0.0f && weight < SNAP) weight = 0.0f;
  if (weight > 0.0f) bob_phase += dt * bob_rate(locomotion);
}

void CarryPose::process(engine::Pose& pose, float dt) {
  advance(dt);
  if (weight > SNAP && !style.empty()) bend(pose);
}

void CarryPose::bend(engine::Pose& pose) const {
  const engine::Skeleton& sk = pose.skeleton();
  const int chest = sk.find(figure::CHEST);
  const std::array<int, 4> arm = {sk.find("RightShoulder"), sk.find("RightUpperArm"),
                                  sk.find("RightLowerArm"), sk.find("RightHand")};
  // A rig without the whole right arm shows the plain animation.
  if (chest < 0) return;
  for (int b : arm)
    if (b < 0) return;
  // 1. The animation's rotations, the body's frame, the arm from rest.
  std::array<Quat, 4> animated;
  for (std::size_t i = 0; i < arm.size(); ++i) animated[i] = pose.local(arm[i]).rotation;
  const Quat body = pose::body_transform(pose, chest).rotation;
  for (std::size_t i = 0; i < 3; ++i) pose::reset(pose, arm[i]);
  // 2-3. The bob, and the arm aimed along the style's directions.
  const float b = std::sin(bob_phase) * bob_height(locomotion);
  const Shape s = shape(style, b);
  pose::aim(pose, arm[1], arm[2],
            pose.origin(arm[1]) + engine::rotate(body, engine::normalize(s.upper)));
  pose::aim(pose, arm[2], arm[3],
            pose.origin(arm[2]) + engine::rotate(body, engine::normalize(s.lower)));
  // 4. The hand: its bind frame carried onto the style's frame.
  std::optional<Quat> hand;
  if (s.plain_hand) {
    if (const auto frame = pose::look_frame(s.forward, s.up)) hand = body * *frame;
  } else {
    const Vec3 bind_up =
        style == "bucket" ? Vec3{0.3f, -0.873f, -0.385f} : Vec3{-0.3f, 0.873f, 0.385f};
    hand = pose::carried_frame(body, s.forward, s.up, {-0.948f, -0.317f, -0.021f}, bind_up,
                               pose::rest_basis(pose, arm[3]));
  }
  if (hand) pose::set_joint_rotation(pose, arm[3], *hand);
  // 5. Each bone blended from the animation toward the carry shape.
  const std::array<float, 4> share = {SHOULDER_SHARE, UPPER_ARM_SHARE, LOWER_ARM_SHARE, HAND_SHARE};
  for (std::size_t i = 0; i < arm.size(); ++i)
    pose.set_local_rotation(
        arm[i], engine::slerp(animated[i], pose.local(arm[i]).rotation, weight * share[i]));
}

}  // namespace vellmar
