// The fishing panel's 3D side: the figure turned to the water with its arm pose, the rod, the
// float and the sagging, waving line, the panel's camera closing in, and the two phases of the
// catch reveal ending with the camera's return to the view's.
#include "game/vellmar/ui/fishing/fishing_scene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/anim_math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"
#include "game/vellmar/models/goods/landed_fish.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/ui/fishing/fishing_cast_pose.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"

namespace vellmar {

namespace {

using engine::Vec3;
constexpr Vec3 UP{0.0f, 1.0f, 0.0f};
constexpr float PI = std::numbers::pi_v<float>;
constexpr float DEG = PI / 180.0f;
constexpr float ROD_SCALE = 0.71f, ROD_TIP = 1.16f;

float stepf(double a, double b, double x) { return float(FishingScene::step(a, b, x)); }

Vec3 backward(const engine::Camera& c) { return engine::normalize(c.position - c.target); }

// Unit vectors turned from a toward b by t, along the shorter arc.
Vec3 slerp_dir(Vec3 a, Vec3 b, float t) {
  // Rounding can push the product of two unit vectors slightly past 1, where acos gives no number.
  const float d = std::clamp(engine::dot(a, b), -1.0f, 1.0f);
  const float theta = std::acos(d);
  // For almost equal directions the sine below is near zero and would be divided by; a straight
  // blend is as good there.
  if (theta < 1e-4f) return engine::normalize(FishingScene::mix(a, b, t));
  const float s = std::sin(theta);
  return engine::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

// A node's world position.
Vec3 world_point(const engine::World& w, engine::NodeId n) {
  return engine::translation_of(w.global_transform(n));
}

// A bone's position in the world, or `fallback` without the bone.
Vec3 bone_point(Actor& a, std::string_view bone, Vec3 fallback) {
  // The callers always get a usable point, even from a figure without an animator or without that
  // bone.
  if (!a.animator()) return fallback;
  const int b = a.animator()->skeleton().find(bone);
  if (b < 0) return fallback;
  return engine::transform_point(a.world()->global_transform(a.skeleton_node()),
                                 a.animator()->pose().origin(b));
}

// The rotation whose +y is `axis`, its +x `side` (both unit, at right angles).
engine::Mat4 axes(Vec3 side, Vec3 axis) {
  const Vec3 z = engine::cross(side, axis);
  engine::Mat4 m;
  const float cols[3][3] = {{side.x, side.y, side.z}, {axis.x, axis.y, axis.z}, {z.x, z.y, z.z}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m.m[c * 4 + r] = cols[c][r];
  return m;
}

std::shared_ptr<engine::Material> line_material() {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::UNSHADED;
  m->albedo_source = engine::AlbedoSource::COLOR;
  m->albedo = engine::Color::rgb8(0xeddfbb);
  // The ribbon has no thickness, so both of its faces are drawn.
  m->cull = engine::CullMode::NONE;
  return m;
}

}  // namespace

bool FishingScene::has_stage(const FishingPanel& p) {
  return p.stage_.actor && p.stage_.actor->entered();
}

// An eased ramp that is level at both ends: step(0, 0.26, 0.13) is 0.5, step(0, 1, 0.25) about
// 0.16. The two early returns also cover a equal to b, so nothing is divided by zero.
double FishingScene::step(double a, double b, double x) {
  if (x <= a) return 0.0;
  if (x >= b) return 1.0;
  const double t = (x - a) / (b - a);
  return t * t * (3.0 - 2.0 * t);
}

Vec3 FishingScene::mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

void FishingScene::start(FishingPanel& p, Vec3 water) {
  // Set before the stage check, so a bare overlay starts with defined points and no line left from
  // an earlier cast.
  p.target_ = water;
  p.hand_ = water;
  p.line_points_.clear();
  if (!has_stage(p)) return;
  Actor& a = *p.stage_.actor;
  engine::World& w = *a.world();
  // A rough hand position for the cast sound, which plays before the first frame, and the fallback
  // for place_rod() when the bone is not found.
  p.hand_ = a.position + UP * 0.48f;
  // Hidden so that the rod has the hand to itself; stop() shows it again.
  if (engine::Node3D* carried = w.node(a.carried_node())) carried->visible = false;
  p.pose_ = std::make_shared<CastPose>();
  Rowing::install(a, p.pose_);
  // Turn to the water at the figure's own height.
  const Vec3 flat{water.x - a.position.x, 0.0f, water.z - a.position.z};
  // With the target at the figure's own spot there is no direction to turn to, so it keeps its
  // heading.
  if (engine::length(flat) > 0.003f) {
    a.yaw = std::atan2(flat.x, flat.z);
    // The owner keeps its own heading and has to learn of the turn as well.
    if (p.stage_.face) p.stage_.face(a.yaw);
  }
  p.water_yaw_ = a.yaw;
  p.water_direction_ = {std::sin(a.yaw), 0.0f, std::cos(a.yaw)};
  // Points to the figure's left: for a heading along +z this is +x.
  p.sideways_ = engine::normalize(engine::cross(UP, p.water_direction_));
  p.rod_ = HandTools::make("fishing_rod", false).add_to(w, 0);
  engine::Node3D bob;
  bob.name = "Bobber";
  bob.kind = engine::Node3D::Kind::MESH;
  bob.mesh = engine::Mesh::make(engine::ellipsoid_mesh(0.026f, 0.07f, 12, 6));
  bob.material_override = HandTools::material(engine::Color::rgb8(0xd94d37));
  p.bobber_ = w.add(std::move(bob));
  engine::Node3D line;
  line.name = "FishingLine";
  line.kind = engine::Node3D::Kind::MESH;
  line.shadow = engine::ShadowCasting::OFF;
  line.material_override = line_material();
  p.line_ = w.add(std::move(line));
  if (p.stage_.camera) {
    // Two copies with separate jobs: source_camera_ stays as the view was, as the start of the
    // blends and for the restore in stop(), while shot_ moves. The stage's camera cannot serve as
    // the source, because frame_subject() overwrites it.
    p.source_camera_ = *p.stage_.camera;
    p.shot_ = *p.stage_.camera;
    p.shot_->near_plane = 0.025f;
  }
  p.rod_angle_ = 109.0f * DEG;
}

void FishingScene::frame_subject(FishingPanel& p, Vec3 center, float extent, Vec3 direction,
                                 float weight, const engine::Camera& start) {
  if (!p.shot_) return;
  engine::Camera& shot = *p.shot_;
  const bool ortho = start.projection == engine::Camera::Projection::ORTHOGRAPHIC;
  // `extent` is the height to be seen at the subject. A perspective camera has to stand back for
  // it: 2 units at a 40 degree field need about 2.75. An orthographic one gets it through
  // ortho_height.
  const float distance =
      ortho ? extent : extent / (2.0f * std::tan(start.fov_y_degrees * DEG / 2.0f));
  const Vec3 end = center + direction * distance;
  const Vec3 forward =
      slerp_dir(engine::normalize(start.target - start.position), -direction, weight);
  shot.position = mix(start.position, end, weight);
  shot.target = shot.position + forward;
  shot.ortho_height = start.ortho_height + (extent - start.ortho_height) * weight;
  if (p.stage_.camera) *p.stage_.camera = shot;
}

Vec3 FishingScene::place_rod(FishingPanel& p, float angle) {
  Actor& a = *p.stage_.actor;
  // Read from the pose as last processed: the callers run the actor's process() after placing the
  // rod.
  p.hand_ = bone_point(a, "RightHand", p.hand_);
  p.rod_angle_ = angle;
  // 0 points along the water direction and 90 degrees straight up; the starting 109 degrees leans
  // back over the figure.
  const Vec3 axis = p.water_direction_ * std::cos(angle) + UP * std::sin(angle);
  const engine::Mat4 turn = axes(p.sideways_, axis);
  a.world()->set_transform(p.rod_,
                           engine::compose(p.hand_, turn, {ROD_SCALE, ROD_SCALE, ROD_SCALE}));
  // The tip lies 1.16 * 0.71, about 0.82 units, from the hand along the rod.
  return p.hand_ + axis * (ROD_TIP * ROD_SCALE);
}

void FishingScene::draw_fishing_line(FishingPanel& p, Vec3 tip, Vec3 end, float sag, float shake) {
  engine::World& w = *p.stage_.actor->world();
  engine::Node3D* node = w.node(p.line_);
  if (!node) return;
  const Vec3 d = end - tip;
  // With its ends almost together the line has no direction to build a ribbon along, so it is
  // hidden for the frame.
  if (engine::dot(d, d) < 0.00001f) {
    node->visible = false;
    return;
  }
  node->visible = true;
  p.line_points_.clear();
  for (int i = 0; i <= 20; ++i) {
    const float u = float(i) * 0.05f;
    // Zero at both ends, so sag and shake leave the line attached to the rod tip and the float.
    const float hang = std::sin(PI * u);
    Vec3 q = mix(tip, end, u) - UP * (sag * hang);
    // The extra factor u makes the shake weaker near the rod and stronger toward the far end.
    q = q + p.sideways_ * (float(std::sin(p.fight_phase_ - 2.0 * PI * u)) * shake * hang * u);
    p.line_points_.push_back(q);
  }
  // A ribbon 4 mm wide turned toward the camera (or facing up without one).
  const Vec3 eye = p.shot_ ? p.shot_->position : Vec3{};
  engine::MeshData mesh;
  for (std::size_t i = 0; i + 1 < p.line_points_.size(); ++i) {
    const Vec3 a = p.line_points_[i], b = p.line_points_[i + 1];
    const Vec3 along = engine::normalize(b - a);
    const Vec3 view = p.shot_ ? engine::normalize(eye - a) : UP;
    Vec3 side = engine::cross(along, view);
    // A segment that points straight at the camera has no sideways direction of its own, and
    // normalizing a zero vector must be avoided.
    if (engine::length(side) < 1e-6f) side = p.sideways_;
    side = engine::normalize(side) * 0.002f;
    // Two triangles for each segment; `side` is half the ribbon's width.
    const Vec3 quad[6] = {a - side, a + side, b + side, a - side, b + side, b - side};
    for (const Vec3& v : quad) {
      mesh.positions.push_back(v);
      mesh.normals.push_back(view);
    }
  }
  node->mesh = engine::Mesh::make(std::move(mesh));
}

void FishingScene::animate_cast(FishingPanel& p, double dt) {
  const double delay = engine::get_real(p.cast_, "delay");
  const float flight = float(std::min(p.age_ / FishingPanel::CAST_FLIGHT, 1.0));
  const float bite = stepf(0, 0.26, p.age_ - delay);
  const float brace = p.hooked_ ? stepf(0, 0.48, p.played_) : 0.0f;
  // Added up frame by frame, so the change of speed when the fish enters or leaves the zone causes
  // no jump in the shaking.
  p.fight_phase_ += (p.inside_ ? 10.0 : 7.0) * dt;
  const float tug = float(std::sin(p.fight_phase_)) * brace;
  // The cast swings the rod from 109 down to 18 degrees. The bite then adds 0.35 radians (20
  // degrees) and the fight 1.05 (60), so a braced rod stands at about 98 degrees, give or take the
  // small sway.
  const float angle = 109.0f * DEG + (18.0f * DEG - 109.0f * DEG) * stepf(0, 1, flight) +
                      0.35f * bite + 1.05f * brace +
                      1.1f * DEG * float(std::sin(3.1 * p.played_)) * brace;
  p.pose_->swing = flight;
  // Ends at 0.22 + 0.68 = 0.9, the value from which swing_to_hand() goes on.
  p.pose_->pull = 0.22f * bite + 0.68f * brace;
  const Vec3 tip = place_rod(p, angle);
  const Vec3 rest =
      p.target_ + UP * (0.012f * float(std::sin(3.2 * p.age_)) - 0.025f * bite + 0.016f * tug);
  // The arc adds height only between the ends of the flight, so the float leaves from the rod tip
  // and comes down at its resting place.
  p.bobber_at_ = mix(tip, rest, flight) + UP * (0.54f * std::sin(PI * flight));
  engine::World& w = *p.stage_.actor->world();
  w.set_transform(p.bobber_, engine::translation(p.bobber_at_));
  // The line hangs slack by 0.17 after the flight and tightens to 0.008 at the bite.
  draw_fishing_line(p, tip, p.bobber_at_, (0.17f + (0.008f - 0.17f) * bite) * flight,
                    0.03f * brace);
}

void FishingScene::follow_cast(FishingPanel& p, double dt) {
  if (!has_stage(p)) return;
  Actor& a = *p.stage_.actor;
  if (p.shot_ && p.source_camera_) {
    // Bounds the frame for very near or far water: the visible height stays between about 2.13 and
    // 3.64 units.
    const float reach = std::clamp(engine::length(p.target_ - a.position), 1.7f, 3.5f);
    frame_subject(p, mix(a.position, p.target_, 0.44f), 0.7f + 0.84f * reach,
                  backward(*p.source_camera_), stepf(0, 0.65, p.age_), *p.source_camera_);
  }
  if (p.line_) animate_cast(p, dt);
  // Runs after the weights are set, so the arms bend by this frame's values.
  a.process(float(dt));
}

bool FishingScene::start_reveal(FishingPanel& p) {
  // Refuses before anything has changed, so land() can simply finish with the message.
  if (!has_stage(p) || !p.shot_ || !p.pose_) return false;
  Actor& a = *p.stage_.actor;
  engine::World& w = *a.world();
  // From now on _process() runs the reveal instead of the game, and _input() ignores presses.
  p.reveal_age_ = 0.0;
  p.from_camera_ = *p.shot_;
  p.previous_eyes_ = a.eye_pose;
  p.previous_mouth_ = a.mouth;
  p.lift_origin_ = p.bobber_at_;
  p.play("assets/vellmar/audio/fish_lift.wav", -8.0, 1.0, p.bobber_at_);
  const std::string item = engine::get_text(p.cast_, "item");
  // The fish hangs under the figure's root and so turns with it. The rod, float and line were
  // added without that parent and are placed in world space.
  p.catch_model_ = FishModel::make(item).add_to(w, a.root());
  const auto species = FishModel::SPECIES.find(item);
  // The hook sits half a body length from the model's middle; an item without a species entry uses
  // 0.24.
  p.hook_offset_ = {species == FishModel::SPECIES.end() ? 0.24f : 0.5f * species->second.length,
                    0.0f, 0.0f};
  p.handed_off_ = false;
  // Places the model at once, so it is not seen for a frame at the figure's root.
  swing_to_hand(p);
  return true;
}

void FishingScene::swing_to_hand(FishingPanel& p) {
  Actor& a = *p.stage_.actor;
  engine::World& w = *a.world();
  const float u = float(std::min(p.reveal_age_ / FishingPanel::HANDOFF, 1.0));
  const float sweep = stepf(0, 0.72, u), swing = stepf(0, 1, u);
  p.pose_->pull = 0.9f + 0.28f * sweep;
  p.pose_->receive = stepf(0.38, 0.92, u);
  // Settles at exactly 127 degrees when sweep reaches 1, at 72 percent of the swing.
  const float angle = p.rod_angle_ + (127.0f * DEG - p.rod_angle_) * sweep;
  const Vec3 tip = place_rod(p, angle);
  p.rod_angle_ = angle;
  // Tilts the catch by up to 1.04 radians (about 60 degrees) and back to none at u = 1, so the
  // second phase can take over its position alone.
  const float turn = 1.04f * stepf(0, 0.26, u) * (1.0f - stepf(0.64, 1, u));
  const engine::Mat4 spin = engine::rotation(turn, {0, 0, 1});
  const engine::Mat4 root = w.global_transform(a.root());
  const Vec3 hook_world =
      engine::transform_vector(root, engine::transform_vector(spin, p.hook_offset_));
  // Where the hook has to be for the catch's middle to lie in the left hand.
  const Vec3 socket = bone_point(a, "LeftHand", a.position) + hook_world;
  const Vec3 hook = mix(p.lift_origin_, socket, swing) +
                    (UP * 0.58f + p.sideways_ * 0.17f) * std::sin(PI * swing);
  // Takes the hook's offset off again to find the model's middle, then converts it to the root's
  // space, in which the model is placed.
  const Vec3 origin = engine::transform_point(engine::inverse(root), hook - hook_world);
  w.set_transform(p.catch_model_, engine::multiply(engine::translation(origin), spin));
  // The line runs from the tip to the hook; the float rides on it near the hook.
  const Vec3 back = tip - hook;
  // The float rides 0.14 from the hook, or at 35 percent of the way when the line is shorter than
  // 0.4.
  const float along = std::min(0.14f, 0.35f * engine::length(back));
  p.bobber_at_ = hook + (engine::length(back) > 1e-6f ? engine::normalize(back) * along : Vec3{});
  w.set_transform(p.bobber_, engine::translation(p.bobber_at_));
  draw_fishing_line(p, tip, hook, 0.009f, 0.009f * (1.0f - u));
  const Vec3 fish_at = engine::transform_point(root, origin);
  frame_subject(p, mix(a.position, fish_at, 0.47f) + UP * 0.22f, 1.65f, backward(p.from_camera_),
                sweep, p.from_camera_);
}

void FishingScene::update_reveal(FishingPanel& p, double dt) {
  if (!has_stage(p)) return p.finish(p.landed_message_);
  Actor& a = *p.stage_.actor;
  engine::World& w = *a.world();
  p.reveal_age_ += dt;
  if (p.reveal_age_ < FishingPanel::HANDOFF) {
    swing_to_hand(p);
    a.process(float(dt));
    return;
  }
  // Runs once, on the first frame after the swing, and records where the second phase starts from.
  if (!p.handed_off_) {
    p.handed_off_ = true;
    p.handoff_position_ = engine::translation_of(w.node(p.catch_model_)->transform);
    for (engine::NodeId n : {p.rod_, p.line_, p.bobber_})
      if (engine::Node3D* node = w.node(n)) node->visible = false;
    a.set_expression("open", "smile");
    const std::string item = engine::get_text(p.cast_, "item");
    if (FishModel::SPECIES.contains(item))
      p.play("assets/vellmar/audio/fish_flourish.wav", -10.0, 1.0, std::nullopt);
    else if (p.host_.cue)
      p.host_.cue("wood_tap", a.position);
    // The second phase blends from the shot as the swing left it, so the camera does not jump.
    p.from_camera_ = *p.shot_;
  }
  const double d = p.reveal_age_ - FishingPanel::HANDOFF;
  // The catch is raised in 0.85 seconds, held until 2.7, put away by 3.25, and the camera is back
  // at 4.05. With the swing, the reveal lasts 1.16 + 4.05 = 5.21 seconds.
  const float lift = stepf(0, 0.85, d), tuck = stepf(2.7, 3.25, d), back = stepf(3.15, 4.05, d);
  // Toward the camera and back again, along the shorter arc.
  Vec3 toward = backward(p.from_camera_);
  toward.y = 0.0f;
  const float facing = std::atan2(toward.x, toward.z);
  // Brings the difference into half a turn either way: facing 170 degrees with the water at -170
  // gives 340, which becomes -20.
  const float arc = std::remainder(facing - p.water_yaw_, 2.0f * PI);
  // The last factor turns the figure back, so it ends at the heading that stop() sets.
  a.yaw = p.water_yaw_ + arc * lift * (1.0f - back);
  // Starts from the 1.18 that swing_to_hand() ended with. `receive` can stay at 1, because a full
  // display overrides it.
  p.pose_->pull = 1.18f * (1.0f - lift);
  p.pose_->display = lift;
  p.pose_->tuck = tuck;
  const Vec3 grip = mix({0.0f, 0.86f, 0.33f}, {-0.2f, 0.44f, 0.06f}, tuck);
  // Shrinks to 2 percent on the way to the hip; the model is hidden once the tuck is complete.
  const float size = 1.0f - 0.98f * tuck;
  engine::Node3D* fish = w.node(p.catch_model_);
  const engine::Mat4 wriggle =
      engine::rotation(float(std::sin(9.0 * d)) * 0.045f * lift, {0, 0, 1});
  w.set_transform(p.catch_model_,
                  engine::multiply(engine::translation(mix(p.handoff_position_, grip, lift)),
                                   engine::multiply(wriggle, engine::scaling({size, size, size}))));
  if (fish) fish->visible = tuck < 1.0f;
  // The camera frames the figure, then returns to the view's.
  const float h = 1.5f * a.scale;
  const Vec3 centre = a.position + UP * (0.56f * h);
  Vec3 side = backward(p.from_camera_);
  side.y = 0.0f;
  // The camera's own bearing, levelled and then raised by 0.22, which is about 12 degrees above
  // the horizon.
  const Vec3 dir = engine::normalize(engine::normalize(side) + UP * 0.22f);
  frame_subject(p, centre, 1.5f * h, dir, stepf(0, 1, d), p.from_camera_);
  if (p.shot_ && p.source_camera_) {
    const engine::Camera& view = *p.source_camera_;
    engine::Camera& shot = *p.shot_;
    if (back > 0.0f) {
      const Vec3 vb = backward(view);
      // How far the view's axis runs before it reaches the height of `centre`: 5 units above it
      // with a backward slope of 0.5 gives 10. The lower bounds keep a level or low view from
      // dividing by zero or giving a negative distance.
      const float dist = std::max(0.1f, (view.position.y - centre.y) / std::max(0.01f, vb.y));
      const Vec3 focus = view.position - vb * dist;
      const Vec3 rot = slerp_dir(engine::normalize(shot.target - shot.position),
                                 engine::normalize(view.target - view.position), back);
      const float arm0 = engine::length(shot.position - centre);
      const float arm = arm0 + (dist - arm0) * back;
      // At back = 1 this is focus - rot * dist, which is the view's own position, so the restore
      // in stop() makes no visible jump.
      shot.position = mix(centre, focus, back) - rot * arm;
      shot.target = shot.position + rot;
    }
    shot.ortho_height = shot.ortho_height + (view.ortho_height - shot.ortho_height) * back;
    if (p.stage_.camera) *p.stage_.camera = shot;
  }
  a.process(float(dt));
  // Has to be the last step: finish() removes the nodes and clears the stage that the references
  // above belong to.
  if (back >= 1.0f) p.finish(p.landed_message_);
}

void FishingScene::stop(FishingPanel& p, bool during_reveal) {
  if (has_stage(p)) {
    Actor& a = *p.stage_.actor;
    engine::World& w = *a.world();
    // Only the reveal changes the face and turns the figure from the water, so only then are the
    // saved expression and heading put back.
    if (during_reveal) {
      a.set_expression(p.previous_eyes_, p.previous_mouth_);
      a.yaw = p.water_yaw_;
      if (p.stage_.face) p.stage_.face(p.water_yaw_);
    }
    for (engine::NodeId n : {p.catch_model_, p.rod_, p.bobber_, p.line_})
      if (n && w.alive(n)) w.remove(n);
    if (engine::Node3D* carried = w.node(a.carried_node())) carried->visible = true;
    // Takes the pose out of the animator while pose_ still holds it; the reset below drops the
    // panel's share.
    if (p.pose_ && a.animator()) a.animator()->remove_hook(p.pose_.get());
  }
  // Outside the stage check, so the view gets its own camera back even when the figure is no
  // longer there.
  if (p.stage_.camera && p.source_camera_) *p.stage_.camera = *p.source_camera_;
  p.shot_.reset();
  p.source_camera_.reset();
  p.pose_.reset();
  p.rod_ = p.bobber_ = p.line_ = p.catch_model_ = 0;
  p.line_points_.clear();
  // Cleared last, since all the steps above reach the figure and the camera through it.
  p.stage_ = {};
}

}  // namespace vellmar
