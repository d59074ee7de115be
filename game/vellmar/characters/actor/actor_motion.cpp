// The actor's face and motion: expressions and blinks, motions and gaits with their footsteps,
// turns and glances, the carried item and the dialogue pose.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The index is also the frame number that set_mouth hands to the face material, so the order of
// MOUTHS decides which drawing appears. An unknown name gives -1, which callers use to refuse it.
int mouth_index(std::string_view m) {
  for (std::size_t i = 0; i < MOUTHS.size(); ++i)
    if (MOUTHS[i] == m) return static_cast<int>(i);
  return -1;
}

// The result points into EYE_POSES itself, and null marks an unknown pose.
const std::pair<float, float>* closure_of(std::string_view pose) {
  for (const auto& [name, closure] : EYE_POSES)
    if (name == pose) return &closure;
  return nullptr;
}

// How a carried key sits in the hand: turns about up, right and back (in that order) and offset.
struct Grip {
  float up, right, back;
  engine::Vec3 offset;
};

// The hand-written keys are tested first, so the table lookups below decide only for the rest. A
// key that matches nothing gets the slanted tool grip at the end.
Grip grip_of(std::string_view key) {
  if (key == "pouch") return {-0.22f, PI, 0.0f, {-0.04f, 0.02f, 0.045f}};
  if (key == "bow") return {-0.18f, 0.12f, -0.18f, {-0.05f, 0.0f, 0.05f}};
  if (key == "sword" || key == "blade" || key == "bronze_blade" || key == "steel_blade")
    return {-0.28f, 0.36f, 0.18f, {-0.03f, 0.0f, 0.025f}};
  bool held_flat = key == "watering_can" || key == "armor" || !Appearance::head_model(key).empty();
  for (std::string_view ore : HandTools::ORES_AND_INGOTS) held_flat = held_flat || ore == key;
  auto package = Goods::PACKAGE.find(key);
  if (package != Goods::PACKAGE.end() && (package->second == "timber" || package->second == "bale"))
    held_flat = true;
  if (held_flat) return {-0.22f, 0.0f, 0.0f, {-0.085f, 0.0f, 0.065f}};
  return {-0.36f, 0.44f, 0.16f, {-0.03f, 0.0f, 0.02f}};
}

}  // namespace

// eye_pose is a public field and may hold a name missing from the table; the lids then count as
// not closed at all.
std::pair<float, float> Actor::pose_closure() const {
  const auto* c = closure_of(eye_pose);
  return c != nullptr ? *c : std::pair{0.0f, 0.0f};
}

void Actor::set_expression(std::string_view pose, std::string_view m, float seconds) {
  const auto* target = closure_of(pose);
  // Both names are checked before either is stored, so a bad mouth name can't leave a half-changed
  // expression.
  if (target == nullptr || mouth_index(m) < 0) return;
  eye_pose = std::string(pose);
  set_mouth(m);
  if (!entered()) return;
  lid_steps_.clear();
  lid_elapsed_ = 0.0f;
  // Without a duration, or with the lids already there, the pose is applied at once. Otherwise one
  // step starts from the present lids, so an interrupted blink carries on without a jump.
  if (seconds <= 0.0f || lids == *target) {
    lids = *target;
    apply_lids();
    return;
  }
  lid_steps_.push_back({lids, *target, seconds});
}

void Actor::set_mouth(std::string_view m) {
  const int i = mouth_index(m);
  if (i < 0) return;
  mouth = std::string(m);
  if (face_ != nullptr) face_->set("mouth_frame", engine::ShaderParam::real(static_cast<float>(i)));
}

void Actor::play_blink() {
  if (!entered()) return;
  lid_steps_.clear();
  lid_elapsed_ = 0.0f;
  const std::pair<float, float> shut{1.0f, 1.0f};
  lid_steps_.push_back({lids, shut, BLINK_CLOSE});
  lid_steps_.push_back({shut, shut, BLINK_HOLD});
  lid_steps_.push_back({shut, pose_closure(), BLINK_OPEN});
}

void Actor::configure_carry() {
  if (carry_ != nullptr && animator_ != nullptr)
    carry_->configure(carried_key, animator_->player().current());
}

void Actor::show_carried(std::string_view item) {
  const std::string key = carry_key ? carry_key(item) : std::string();
  if (animator_ != nullptr) {
    // The hook is made with the first real item and then kept; putting the item away only
    // configures it with an empty key.
    if (!key.empty() && carry_ == nullptr) {
      carry_ = std::make_shared<CarryPose>();
      animator_->add_hook(carry_);
    }
    // This runs before the early return below, so showing the same item again still updates the
    // pose for the clip now playing.
    if (carry_ != nullptr) carry_->configure(key, animator_->player().current());
  }
  if (key == carried_key) return;
  // carried_key must still name the old item here. Its model is only hidden, because props_ keeps
  // one per key for the next time.
  if (engine::NodeId old = prop(carried_key); old != 0 && entered())
    if (auto* n = world_->node(old)) n->visible = false;
  carried_key = key;
  if (key.empty() || !entered()) return;
  if (carried_ == 0) carried_ = attach("CarriedItem", "RightHand", engine::Mat4{});
  engine::NodeId p = prop(key);
  if (p == 0 && make_prop) {
    p = make_prop(*world_, carried_, key);
    props_[key] = p;
    // Placed in the hand's rest frame: R undoes the hand bone's rest turn.
    const int hand = library_->skeleton->find("RightHand");
    const engine::Quat rest =
        hand >= 0 ? library_->skeleton->rest_global(hand).rotation : engine::Quat{};
    // The hand's rest turn times r cancels out, so the grip's angles and offset can be given in
    // the skeleton's axes. The offset has to pass through r as well, or it would point along the
    // bone's own axes.
    const engine::Quat r = engine::conjugate(rest);
    const Grip g = grip_of(key);
    const engine::Quat turn = engine::quat_axis_angle({0, 0, 1}, g.back) *
                              engine::quat_axis_angle({1, 0, 0}, g.right) *
                              engine::quat_axis_angle({0, 1, 0}, g.up);
    world_->set_transform(p, engine::multiply(engine::translation(engine::rotate(r, g.offset)),
                                              engine::rotation_matrix(r * turn)));
  }
  if (auto* n = world_->node(p)) n->visible = true;
}

void Actor::sync_footfalls() {
  if (animator_ == nullptr) return;
  const engine::ClipPlayer& player = animator_->player();
  const std::string& clip = player.current();
  if (clip != "travel/Run" && clip != "travel/Walk" && clip != "ProjectWalk" && clip != "Walk") {
    // Forgetting the clip means that the first call after a return to a gait only records the foot
    // and makes no sound.
    step_clip_.clear();
    return;
  }
  const float length = player.length();
  const float cycle = length > 0.0f ? player.position() / length : 0.0f;
  // Each half of the cycle belongs to one foot: a cycle of 0.6 gives 1.2 and so foot 1, while 2.3
  // keeps only 0.3, gives 0.6 and so foot 0.
  const int foot =
      std::clamp(static_cast<int>(std::floor((cycle - std::floor(cycle)) * 2.0f)), 0, 1);
  // A step sounds when the half changes within the same clip, which includes the wrap from the end
  // to the start. A change of gait alone is silent.
  if (clip == step_clip_ && foot != step_foot_ && footsteps) {
    const bool loud = clip == "ProjectWalk" || clip == "travel/Run";
    footsteps(position, loud ? STEP_DB_RUN : STEP_DB_WALK, STEP_PITCH[foot]);
  }
  step_clip_ = clip;
  step_foot_ = foot;
}

void Actor::turn_to(engine::Vec3 target) {
  const float dx = target.x - position.x, dz = target.z - position.z;
  // A target within 0.01 units on the ground gives no usable direction.
  if (dx * dx + dz * dz < 0.0001f) return;
  // The remainder picks the shorter way round: from yaw 3.0 to a heading of -3.0 the difference of
  // -6.0 becomes about 0.28.
  const float by = std::remainder(std::atan2(dx, dz) - yaw, 2.0f * PI);
  // The turn runs at 5.5 radians a second but never takes less than 0.15 seconds; a quarter turn
  // takes about 0.29.
  turn_ = {yaw, by, std::clamp(std::fabs(by) / 5.5f, 0.15f, 0.58f), 0.0f};
  turn_.left = turn_.seconds;
}

void Actor::glance_at(engine::Vec2 target, float dt) {
  if (animator_ == nullptr) return;
  if (gaze_ == nullptr) {
    gaze_ = std::make_shared<HeadGaze>(*library_->skeleton);
    animator_->add_hook(gaze_);
  }
  const float goal = Gaze::glance_angle({position.x, position.z}, yaw, target);
  // The share of the gap closed depends on dt through the exponential, so the speed doesn't change
  // with the frame rate. A dt of 0.1 closes about 45 percent.
  gaze_->yaw += (goal - gaze_->yaw) * (1.0f - std::exp(-6.0f * dt));
}

void Actor::perform_dialogue_line(std::string_view line, bool speaking, float seconds) {
  if (animator_ == nullptr) return;
  if (dialogue_ == nullptr) {
    dialogue_ = std::make_shared<DialoguePose>();
    // Both callbacks hold this, which relies on the Actor being neither copied nor moved.
    dialogue_->mouth_changed = [this](std::string_view m) { set_mouth(m); };
    dialogue_->blink_requested = [this] { play_blink(); };
    animator_->add_hook(dialogue_);
  }
  dialogue_->begin(line, speaking, seconds);
}

void Actor::end_dialogue_performance() {
  if (dialogue_ != nullptr) dialogue_->stop();
}

void Actor::set_trim_covered_skin(bool enabled) {
  trim_covered_skin = enabled;
  if (!entered()) return;
  // The hood outfit decides the body by itself; the flag only chooses between the other two.
  const bool hooded = engine::get_text(appearance, "outfit") == figure::HOOD_OUTFIT_ID;
  set_body(hooded ? library_->body_hands : enabled ? library_->body_clothed : library_->body_bare);
}

void Actor::cover_body() {
  if (!entered()) return;
  world_->node(slot("outfit").node)->visible = false;
  if (const Surface* body = surface(figure::BODY)) world_->node(body->node)->visible = false;
}

void Actor::pose_in_swaddle() {
  cover_body();
  if (entered()) {
    world_->node(slot("hair").node)->visible = false;
    world_->node(slot("headwear").node)->visible = false;
  }
  // With no duration the lids close at once. A timed step would need process() to carry it out,
  // and processing is switched off next.
  set_expression("closed", "rest");
  processing = false;
}

void Actor::play_motion(std::string_view clip, float blend) {
  if (clip != "Idle" && clip != "Walk" && clip != "ProjectWalk") return;
  motion = std::string(clip);
  if (animator_ == nullptr) return;
  engine::ClipPlayer& player = animator_->player();
  // play_travel leaves its cadence on the player, so it has to be reset here.
  player.set_speed_scale(1.0f);
  player.set_loop(true);
  player.play(clip, blend);
  configure_carry();
}

void Actor::play_travel(bool running, float fraction) {
  if (animator_ == nullptr) return;
  engine::ClipPlayer& player = animator_->player();
  if (!player.has_library(figure::TRAVEL_LIBRARY))
    player.add_library(std::string(figure::TRAVEL_LIBRARY), library_->gaits);
  const std::string clip = running ? "travel/Run" : "travel/Walk";
  // The clip is started only on a change or after a stop, so this can be called every frame
  // without restarting the stride.
  if (player.current() != clip || !player.playing()) {
    player.set_loop(true);
    player.play(clip, TRAVEL_BLEND);
  }
  const auto c = player.find(clip);
  const float stride = c != nullptr ? static_cast<float>(c->meta(figure::STRIDE_KEY, 1.0)) : 1.0f;
  // With no clip, stride or scale to work from, the speed already set on the player stays.
  if (c != nullptr && stride > 0.0f && scale > 0.0f)
    player.set_speed_scale(Gait::cadence(running, c->length, stride, scale) * fraction);
  configure_carry();
}

}  // namespace vellmar
