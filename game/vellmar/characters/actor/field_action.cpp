// The field action's timing, arm pose, held vessel and flying specks.
#include "game/vellmar/characters/actor/field_action.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/limb_solver.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {

using engine::Vec3;
using pose::smoothstep;

namespace {

// Plays a sowing, watering or refilling action as a hook on the actor's animator. play() builds
// the action, makes its nodes in setup() and installs it; advance() moves the clock, reports the
// contact and ends the action through cancel(). process() moves no time: it poses the body for the
// current clock, then places the vessel at the wrist and the specks in flight. Vessel and specks
// hang under one holder node below the skeleton, so their transforms are in skeleton space, while
// the target is kept in world space.
constexpr float PI = std::numbers::pi_v<float>;
// Summed time steps carry rounding error; within this distance the clock counts as having reached
// the contact or the end.
constexpr double SNAP = 1e-9;
// A speck stays visible for its flight and then for the hold on the ground.
constexpr float VISIBLE_AGE =
    static_cast<float>(FieldAction::FLIGHT_TIME + FieldAction::CONTACT_HOLD);
constexpr float GOLDEN_ANGLE = 2.39996f;

Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float mix(float a, float b, float t) { return a + (b - a) * t; }

bool known(std::string_view action) {
  return action == "Sow" || action == "Water" || action == "Refill";
}

// Read from the right: the z turn applies first, then x, then y.
engine::Quat euler_yxz(Vec3 angles) {
  return engine::quat_axis_angle(pose::AXIS_Y, angles.y) *
         engine::quat_axis_angle(pose::AXIS_X, angles.x) *
         engine::quat_axis_angle(pose::AXIS_Z, angles.z);
}

}  // namespace

FieldAction::FieldAction(Actor& actor, std::string_view action, std::optional<Vec3> target)
    : motion(action), target_world(target), actor_(&actor), world_(actor.world()) {
  name = std::string(NAME);
}

// Null also when the hook under this name is of another type. The other static calls find the
// action this way, so no caller has to keep a pointer to it.
FieldAction* FieldAction::running(Actor* model) {
  if (model == nullptr || !model->entered() || model->animator() == nullptr) return nullptr;
  return dynamic_cast<FieldAction*>(model->animator()->hook(NAME));
}

// Returns 0 and changes nothing when the actor is not ready, the action is unknown or one is
// already running; a second call does not restart the first.
double FieldAction::play(Actor* model, std::string_view action, std::optional<Vec3> target) {
  if (model == nullptr || !model->entered() || model->animator() == nullptr || !known(action) ||
      model->animator()->hook(NAME) != nullptr)
    return 0.0;
  auto a = std::shared_ptr<FieldAction>(new FieldAction(*model, action, target));
  a->setup();
  Rowing::install(*model, a);
  return Duration;
}

void FieldAction::cancel(Actor* model) {
  FieldAction* a = running(model);
  if (a == nullptr) return;
  // The nodes go before the hook, because the holder's id is stored in the hook. The world may
  // have dropped the holder already, hence the check.
  if (a->world_->alive(a->holder)) a->world_->remove(a->holder);
  model->animator()->remove_hook(a);  // frees it
}

bool FieldAction::advance(Actor* model, double delta) {
  FieldAction* a = running(model);
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (a == nullptr || !(delta > 0.0)) return false;
  const bool airborne = a->elapsed < CONTACT_TIME;
  a->elapsed = std::min(a->elapsed + delta, Duration);
  if (std::fabs(a->elapsed - CONTACT_TIME) < SNAP) a->elapsed = CONTACT_TIME;
  // True on just the one step that crosses the contact time, however long that step is.
  const bool landed = airborne && a->elapsed >= CONTACT_TIME;
  if (landed && !a->grains.empty()) {
    a->first_contact_frame = a->frame_;
    // The first speck is put on the target here, without waiting for the next pose, so it is in
    // place when the caller learns of the contact. Its centre is raised by half its height: 0.0125
    // for a seed.
    const Vec3 at = a->ground() + Vec3{0.0f, a->speck_height() * 0.5f, 0.0f};
    if (engine::Node3D* n = a->world_->node(a->grains[0])) {
      a->world_->set_transform(a->grains[0], engine::translation(at));
      n->visible = true;
    }
  }
  // cancel() frees the action, so a must not be used past this point; landed is a local copy and
  // still reports a contact made on the final step.
  if (Duration - a->elapsed < SNAP) cancel(model);
  return landed;
}

float FieldAction::speck_height() const { return motion == "Sow" ? 0.025f : 0.024f; }

void FieldAction::setup() {
  const engine::NodeId skeleton = actor_->skeleton_node();
  engine::Node3D h;
  h.name = std::string(NAME);
  h.parent = skeleton;
  holder = world_->add(std::move(h));
  vessel = HandTools::make(motion == "Sow" ? "pouch" : "watering_can").add_to(*world_, holder);
  // The default spot is fixed in the world once, at the start, and does not follow the actor
  // afterwards.
  if (!target_world)
    target_world = engine::transform_point(world_->global_transform(skeleton), {0, 0, 0.66f});
  // Refilling throws nothing; the empty grain list is what later stops pose_arms() before fly().
  if (motion == "Refill") return;
  const bool seed = motion == "Sow";
  const float radius = seed ? 0.015f : 0.012f;
  auto mesh = engine::Mesh::make(engine::ellipsoid_mesh(radius, speck_height(), 8, 5));
  std::shared_ptr<engine::Material> m =
      HandTools::material(engine::Color::rgb8(seed ? 0xedd078 : 0xc4f1f5));
  m->roughness = seed ? 0.55f : 0.18f;
  if (!seed) {
    m->emission = engine::Color::rgb8(0x88dce8);
    m->emission_energy = 0.25f;
  }
  ModelGroup specks;
  const int n = seed ? SEEDS : DROPS;
  for (int i = 0; i < n; ++i) {
    ModelPart& part = HandTools::add_part(specks, mesh, m, {});
    part.node.name = (seed ? "Seed" : "Drop") + std::to_string(i);
    part.node.shadow = engine::ShadowCasting::OFF;
    // Hidden until fly() finds the speck's age within its visible span.
    part.node.visible = false;
    part.node.parent = holder;
    grains.push_back(world_->add(part.node));
  }
}

// Converted anew on each call, so the spot stays put in the world even if the skeleton moves
// during the action.
Vec3 FieldAction::ground() const {
  const engine::Mat4 to_skeleton =
      engine::inverse(world_->global_transform(actor_->skeleton_node()));
  return engine::transform_point(to_skeleton, target_world.value_or(Vec3{0, 0, 0.66f}));
}

void FieldAction::process(engine::Pose& pose, float) {
  ++frame_;
  pose_arms(pose);
}

void FieldAction::pose_arms(engine::Pose& pose) {
  const float e = static_cast<float>(elapsed);
  const float t = std::clamp(e / static_cast<float>(Duration), 0.0f, 1.0f);
  // Zero at the start and the end and 1 half way, so the lean and the lift of the can grow and
  // fade without a step.
  const float sweep = std::sin(PI * t);
  Vec3 right{-0.24f, 0.72f, 0.18f}, left{0.24f, 0.68f, 0.14f};
  float dip = 0.0f, yaw = 0.0f, sway = 0.0f;
  if (motion == "Refill") {
    // Timed in seconds, not as a share of the duration: the crouch is deepest at 0.7 and over by
    // 1.12.
    dip = elapsed <= CONTACT_TIME ? smoothstep(0.0f, 0.7f, e) : 1.0f - smoothstep(0.7f, 1.12f, e);
    const int hips = pose::find(pose, "Hips");
    if (hips >= 0)
      pose.set_local_translation(
          hips, pose.local(hips).translation + Vec3{0.0f, -0.25f * dip, 0.07f * dip});
    for (const std::string_view side : {pose::SIDES[1], pose::SIDES[0]}) {
      const float s = pose::side_sign(side);
      const int foot = pose::find(pose, pose::side_bone(side, "Foot"));
      if (foot < 0) continue;
      const engine::Xform rest = pose.skeleton().rest_global(foot);
      // The hips have already dropped, so solving each leg back to the foot's rest position bends
      // the knees and keeps the feet planted. The foot's rotation is restored after the solve,
      // which turns the bones above it.
      pose::solve(pose, pose::side_bone(side, "UpperLeg"), pose::side_bone(side, "LowerLeg"),
                  pose::side_bone(side, "Foot"), rest.translation, {0.2f * s, 0.0f, 1.0f});
      pose::set_joint_rotation(pose, foot, rest.rotation);
    }
    right = mix(Vec3{-0.2f, 0.69f, 0.14f}, Vec3{-0.15f, 0.16f, 0.41f}, dip);
    left = left + Vec3{0.16f, -0.17f, -0.1f} * dip;
  } else if (motion == "Water") {
    // The pour eases in between 16% and 34% of the action and out between 76% and 96%. The sway is
    // scaled by it, so the can swings only while pouring.
    const float pour = smoothstep(0.16f, 0.34f, t) * (1.0f - smoothstep(0.76f, 0.96f, t));
    sway = 0.095f * pour * std::sin(2.3f * PI * (t - 0.22f));
    right = {-0.31f + sway, 0.8f - 0.04f * sweep, 0.24f + 0.16f * sweep};
    left = {0.26f, 0.65f, 0.08f};
    yaw = 0.07f * pour - 0.35f * sway;
  } else {
    left = {0.26f, 0.72f, 0.18f};
    if (t < 0.28f) {
      right = mix(Vec3{-0.24f, 0.7f, 0.16f}, Vec3{0.1f, 0.73f, 0.25f}, smoothstep(0.0f, 0.28f, t));
    } else if (t < 0.82f) {
      // The hand sweeps across the body on a raised arc: at u = 0.5 it is at x -0.15, y 0.84, z
      // 0.44. It ends at -0.4, 0.76, 0.27, where the return below begins.
      const float u = smoothstep(0.28f, 0.82f, t), a = std::sin(PI * u);
      right = {0.1f - 0.5f * u, 0.76f + 0.08f * a, 0.27f + 0.17f * a};
      yaw = mix(-0.12f, 0.14f, u);
    } else {
      right = mix(Vec3{-0.4f, 0.76f, 0.27f}, Vec3{-0.24f, 0.7f, 0.16f}, smoothstep(0.82f, 1.0f, t));
    }
  }
  // The chest turns before the arms are solved; the other way round it would carry the hands off
  // their targets.
  pose::tilt(pose, pose::find(pose, "Chest"),
             engine::quat_axis_angle(pose::AXIS_Y, yaw) *
                 engine::quat_axis_angle(pose::AXIS_X, 0.15f * sweep + 0.38f * dip));
  pose::solve(pose, "RightUpperArm", "RightLowerArm", "RightHand", right, {-1.0f, -0.45f, -0.18f});
  pose::solve(pose, "LeftUpperArm", "LeftLowerArm", "LeftHand", left, {1.0f, -0.4f, -0.15f});

  // The vessel rides at the wrist: the pouch in the left hand, the can in the right.
  const bool sow = motion == "Sow";
  const int wrist = pose::find(pose, sow ? "LeftHand" : "RightHand");
  // Read after the arm solves, when the wrist has its final place for this frame.
  const Vec3 at = wrist >= 0 ? pose.origin(wrist) : Vec3{};
  Vec3 offset{0.035f, 0.015f, 0.045f}, angles{};
  if (motion == "Water") {
    offset = {-0.05f, 0.02f, 0.05f};
    angles = {0.74f * sweep, -0.12f + 1.4f * sway, -0.1f * sweep};
  } else if (motion == "Refill") {
    offset = {-0.04f, -0.018f, 0.042f};
    angles = {-0.52f * dip, 0.0f, 0.0f};
  }
  // Rotating first and moving second tips the vessel about its own origin near the wrist, not
  // about the skeleton's.
  const engine::Mat4 held = engine::multiply(engine::translation(at + offset),
                                             engine::rotation_matrix(euler_yxz(angles)));
  world_->set_transform(vessel, held);
  if (grains.empty()) return;
  const int hand = pose::find(pose, "RightHand");
  // Seeds leave the right hand although the pouch is in the left. Drops leave a point fixed in the
  // can's own space, so it moves as the can tips.
  const Vec3 origin = sow ? (hand >= 0 ? pose.origin(hand) : Vec3{}) + Vec3{-0.02f, 0.02f, 0.06f}
                          : engine::transform_point(held, {0.0f, -0.072f, 0.275f});
  fly(origin);
}

// The first speck lands on the target itself; the rest form a spiral around it. The square root
// spreads them evenly over the area: a seed a quarter of the way through the list lands at 0.28 *
// (0.32 + 0.68 * 0.5) = 0.185 from the centre.
Vec3 FieldAction::landing(int i) const {
  const bool seed = motion == "Sow";
  const float fan = seed ? 0.28f : 0.24f;
  const int n = static_cast<int>(grains.size());
  Vec3 p = ground();
  if (i > 0) {
    const float theta = GOLDEN_ANGLE * static_cast<float>(i);
    const float r =
        fan * (0.32f + 0.68f * std::sqrt(static_cast<float>(i) / static_cast<float>(n)));
    p = p + Vec3{std::cos(theta), 0.0f, std::sin(theta)} * r;
  }
  return p + Vec3{0.0f, speck_height() * 0.5f, 0.0f};
}

void FieldAction::fly(Vec3 throw_origin) {
  const bool seed = motion == "Sow";
  const float step = seed ? 0.065f : 0.046f;
  for (int i = 0; i < static_cast<int>(grains.size()); ++i) {
    engine::Node3D* node = world_->node(grains[static_cast<std::size_t>(i)]);
    if (node == nullptr) continue;
    const int wave = i / 3, slot = i % 3;
    // Specks leave in waves of three, slightly staggered. Seed 4 is wave 1, slot 1, so it goes
    // 0.065 + 0.012 = 0.077 seconds after the first.
    const double release = i == 0 ? 0.0 : wave * step + slot * 0.012;
    // Counted from contact, so the first speck's age is exactly the flight on the contact frame.
    const float age = static_cast<float>((elapsed - CONTACT_TIME) + FLIGHT_TIME - release);
    // A negative age means not yet released, one past the limit means finished; both are hidden.
    if (!(age >= 0.0f && age < VISIBLE_AGE)) {
      node->visible = false;
      continue;
    }
    auto start = origins.find(i);
    if (start == origins.end()) {
      Vec3 spread{};
      if (i > 0 && seed) {
        spread = {static_cast<float>(slot - 1) * 0.032f, 0.015f * static_cast<float>(slot % 2),
                  0.02f};
      } else if (i > 0) {
        const float rim =
            static_cast<float>(slot) * 2.0f * PI / 3.0f + 1.1f * static_cast<float>(wave);
        spread = {0.038f * std::cos(rim), 0.022f * std::sin(rim), 0.015f};
      }
      // The start is stored on the speck's first visible frame and reused, so a speck in the air
      // is not dragged along by the moving hand or can.
      start = origins.emplace(i, throw_origin + spread).first;
    }
    const float travel = std::clamp(age / static_cast<float>(FLIGHT_TIME), 0.0f, 1.0f);
    const float arc = seed ? 0.2f + 0.055f * static_cast<float>(slot)
                           : 0.045f + 0.025f * static_cast<float>(slot);
    // The added height is zero at both ends and peaks at arc half way: 0.31 for a seed in slot 2.
    // Once travel is held at 1 the speck rests on its landing point.
    const Vec3 at = mix(start->second, landing(i), travel) +
                    Vec3{0.0f, 4.0f * arc * travel * (1.0f - travel), 0.0f};
    Vec3 size;
    if (seed) {
      const float k = 0.88f + 0.22f * static_cast<float>(slot % 2);
      size = {k, k, k};
    } else {
      const float f = 1.0f - 0.35f * smoothstep(0.82f, 1.0f, travel);
      // A drop is stretched in flight and flattened from 85% of the way; on landing it is 0.65
      // wide and 0.65 * 0.65 = 0.42 high.
      size = {f, f * (travel < 0.85f ? 1.15f : 0.65f), f};
    }
    world_->set_transform(grains[static_cast<std::size_t>(i)],
                          engine::multiply(engine::translation(at), engine::scaling(size)));
    node->visible = true;
  }
}

}  // namespace vellmar
