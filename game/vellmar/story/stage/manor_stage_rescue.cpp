// The rescue on the story stage: the hero collapses where he stands (in the village, in the home
// or on the woodland set far out in the mountains), then the guide and a villager carry him home
// on the bamboo litter, and he wakes in his bed.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/pose_hooks.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

double smooth(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

engine::Vec3 lerp(engine::Vec3 a, engine::Vec3 b, double t) { return a + (b - a) * float(t); }

engine::Color mix(engine::Color a, engine::Color b, double t) {
  const float k = float(t);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
}

engine::Vec3 turned_about_up(engine::Vec3 v, double yaw) {
  const double c = std::cos(yaw), s = std::sin(yaw);
  return {float(v.x * c + v.z * s), v.y, float(-v.x * s + v.z * c)};
}

// A figure's yaw from its node's transform (0 faces +z, turning toward +x).
double yaw_of(const engine::Mat4& m) {
  const engine::Vec3 ahead =
      engine::transform_point(m, {0.0f, 0.0f, 1.0f}) - engine::transform_point(m, {});
  return std::atan2(double(ahead.x), double(ahead.z));
}

// A looping walk at the gait's own cadence, scaled to a bearer's speed, started without a blend.
void bear_at(Actor& actor, double speed) {
  actor.play_motion("Walk", 0.0f);
  engine::Animator* a = actor.animator();
  if (!a) return;
  engine::ClipPlayer& player = a->player();
  const auto clip = player.find("Walk");
  if (!clip) return;
  const float stride = float(clip->meta(figure::STRIDE_KEY, 1.0));
  if (stride <= 0.0f || actor.scale <= 0.0f) return;
  player.set_speed_scale(Gait::cadence(false, clip->length, stride, actor.scale) *
                         float(speed / Gait::WALK));
}

}  // namespace

engine::Value ManorStage::bearer_look() {
  return engine::Value{{"sex", "M"},
                       {"hair", "Hair_M01"},
                       {"outfit", "Outfit_M01"},
                       {"palette", 2},
                       {"skin_color", "c99c7c"}};
}

double ManorStage::daylight_at(double clock) {
  return smooth(0.19, 0.31, clock) * (1.0 - smooth(0.68, 0.81, clock));
}

engine::Vec3 ManorStage::fall_offset(double yaw) const {
  const engine::Vec3 behind = turned_about_up({1.25f, 0.89f, 0.7f}, yaw);
  if (!outdoor || !fits) return behind;
  engine::World* w = world();
  const engine::Vec3 origin = w ? engine::translation_of(w->global_transform(stage)) : engine::Vec3{};
  const MapPoint ground{origin.x + behind.x, origin.z + behind.z};
  return fits(ground) ? behind : engine::Vec3{1.2f, 1.6f, 1.2f};
}

void ManorStage::play_rescue(const engine::Value& appearance, IsometricView* world_view,
                             bool in_mountain) {
  // 1. A village view whose avatar figure is gone counts as none; indoors when the home shows
  // and neither the village nor the mountain is given (the hero's room point remembered).
  if (world_view && !world_view->player_figure()) world_view = nullptr;
  const bool indoors = mode == "home" && !world_view && !in_mountain;
  engine::Vec3 room_point;
  double room_yaw = 0.0;
  if (indoors && hero) {
    room_point = hero->position;
    room_yaw = double(hero->yaw);
  }
  const float home_size = float(home_camera_size() * room_zoom);
  // 2.
  begin("rescue", appearance, world_view, indoors);
  rescue = Rescue{};
  rescue.room_origin = room_point;
  rescue.room_yaw = room_yaw;
  rescue.home_size = home_size;
  // 3. In the village the stage stands at the figure, falling the way it faced.
  if (outdoor) {
    engine::World* w = outdoor->world_3d();
    const engine::NodeId figure = outdoor->player_figure();
    if (w && w->alive(figure)) rescue.fall_yaw = yaw_of(w->global_transform(figure));
    _stand_at_live_figure();
    rescue.fall_camera_offset = fall_offset(rescue.fall_yaw);
    if (engine::Camera* village = outdoor->view_camera()) rescue.fall_start = *village;
  } else if (indoors) {
    rescue.fall_yaw = room_yaw;
  }
  rest_transition.emit(true);
  _enter_shot(0);
}

// --- The collapse ---------------------------------------------------------------------------------

void ManorStage::start_collapse_shot() {
  if (indoor_rescue) {
    // The room shifted so that the hero, at the stage's origin, stands where he stood.
    set_decor("room");
  } else if (!outdoor) {
    set_decor("woods");
    furnish_woods();
  }
  _place_hero({}, rescue.fall_yaw);
  animate("Idle");
  if (hero) pose = gesture(*hero, "collapse");
  collapse_frame();
}

void ManorStage::collapse_frame() {
  const double t = seconds;
  if (pose) pose->time = float(t);
  if (hero && !rescue.eyes_shut && t >= COLLAPSE_CLOSE_EYES) {
    rescue.eyes_shut = true;
    hero->set_expression("closed", "rest", float(COLLAPSE_EYES_TIME));
  }
  const double settle = smooth(1.18, 2.55, t);
  const engine::Vec3 aim{0.0f, float(0.25 + (0.17 - 0.25) * settle), 0.0f};
  if (indoor_rescue) {
    const double s = smooth(0.0, 1.25, t);
    lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    lens.ortho_height = float(rescue.home_size + (COLLAPSE_ROOM_SIZE - rescue.home_size) * s);
    const engine::Vec3 at = lerp(ROOM_AIM - rescue.room_origin, aim, s);
    camera_at(at + engine::Vec3{4.0f, 4.0f, 4.0f}, at);
  } else if (outdoor) {
    const double s = smooth(0.0, 0.82, t);
    camera_at(aim + rescue.fall_camera_offset, aim);
    lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    lens.ortho_height = COLLAPSE_SIZE;
    engine::Camera from = rescue.fall_start;
    from.projection = lens.projection;
    lens = blend_lens(from, lens, s);
  } else {
    lens.projection = engine::Camera::Projection::PERSPECTIVE;
    lens.fov_y_degrees = LENS_FOV;
    camera_at(aim + engine::Vec3{0.86f, 0.42f, 1.24f}, aim);
  }
}

// --- The litter -----------------------------------------------------------------------------------

void ManorStage::start_litter() {
  const engine::Value look = hero ? hero->appearance : staged_look();
  const bool indoors = indoor_rescue;
  begin("rescue", look, nullptr, indoors);
  _enter_shot(1);
}

void ManorStage::_set_up_litter() {
  engine::World* w = world();
  if (!w) return;
  const bool indoors = indoor_rescue;
  rescue = Rescue{};
  if (indoors) {
    set_decor("room");
  } else {
    set_decor("woods");
    furnish_woods();
    // The woods under the hour's light: a blue night, a warm day.
    rescue.daylight = daylight_at(village_clock);
    const double d = rescue.daylight;
    w->environment.ambient = mix(engine::Color::rgb8(0x9CAED0), engine::Color::rgb8(0xE4E7E9), d);
    w->environment.ambient_energy = float(0.32 + (0.57 - 0.32) * d);
    if (engine::DirectionalLight* sun = stage_sun()) {
      sun->energy = float(0.23 + (0.64 - 0.23) * d);
      sun->color = mix(engine::Color::rgb8(0xB8CBEF), engine::Color::rgb8(0xFFEFCC), d);
    }
  }
  rescue.speed = indoors ? CARRY_INDOORS : CARRY_OUTDOORS;
  rescue.carry_yaw = indoors ? -std::numbers::pi / 2.0 : 0.0;
  rescue.heading = indoors ? engine::Vec3{-1.0f, 0.0f, 0.0f} : engine::Vec3{0.0f, 0.0f, 1.0f};
  rescue.centre_start = indoors ? engine::Vec3{0.74f, 0.0f, 0.42f} : engine::Vec3{0.0f, 0.0f, -1.36f};
  // The litter with a grip marker at each end of both rails.
  rescue.litter = set_piece("litter", engine::Mat4{}, stage, "Litter");
  std::array<engine::NodeId, 4> grips{};  // guide left, guide right, villager left, villager right
  for (std::size_t i = 0; i < grips.size(); ++i) {
    engine::Node3D marker;
    marker.name = "LitterGrip";
    marker.parent = rescue.litter;
    const float x = i % 2 == 0 ? ManorSets::RAIL_X : -ManorSets::RAIL_X;
    const float z = i < 2 ? ManorSets::HANDLE_Z : -ManorSets::HANDLE_Z;
    marker.transform = engine::translation({x, 0.0f, z});
    grips[i] = w->add(std::move(marker));
  }
  // The bearers: the guide without her ledger at the front, a villager at the back.
  rescue.guide = std::make_unique<GuideActor>();
  rescue.guide->village_lighting = true;
  rescue.guide->enter(*w, stage);
  if (engine::Node3D* ledger = w->node(rescue.guide->ledger())) ledger->visible = false;
  if (GuidePose* carrying = rescue.guide->guide_pose()) carrying->active = false;
  rescue.villager = std::make_unique<Actor>();
  rescue.villager->village_lighting = true;
  rescue.villager->scale = Stature::WORLD_SCALE;
  rescue.villager->apply_appearance(bearer_look());
  rescue.villager->enter(*w, stage);
  const auto grip = [&](Actor& bearer, engine::NodeId left, engine::NodeId right) {
    bearer.yaw = float(rescue.carry_yaw);
    bear_at(bearer, rescue.speed);
    std::shared_ptr<StoryPose> p = gesture(bearer, "litter_grip");
    p->left_grip = left;
    p->right_grip = right;
    return p;
  };
  rescue.guide_grip = grip(*rescue.guide, grips[0], grips[1]);
  rescue.villager_grip = grip(*rescue.villager, grips[2], grips[3]);
  // The hero lies on his back with his eyes shut.
  animate("Idle");
  if (hero) hero->set_expression("closed", "rest");
  litter_frame(0.0);
}

void ManorStage::litter_frame(double dt) {
  engine::World* w = world();
  if (!w) return;
  const double t = seconds;
  const engine::Vec3 centre = rescue.centre_start + rescue.heading * float(t * rescue.speed);
  const float handle = ManorSets::HANDLE_Z;
  if (rescue.guide) rescue.guide->position = centre + rescue.heading * handle;
  if (rescue.villager) rescue.villager->position = centre - rescue.heading * handle;
  const engine::Mat4 litter = engine::multiply(
      engine::translation(centre + engine::Vec3{0.0f, float(0.177 + 0.005 * std::sin(9.0 * t)), 0.0f}),
      engine::rotation(float(rescue.carry_yaw), {0.0f, 1.0f, 0.0f}));
  if (rescue.litter) w->set_transform(rescue.litter, litter);
  if (hero) {
    hero->position = {};
    hero->yaw = 0.0f;
    const engine::Mat4 lying = engine::multiply(
        engine::multiply(litter, engine::translation({0.0f, 0.076f, 0.235f})),
        engine::rotation(float(-std::numbers::pi / 2.0), {1.0f, 0.0f, 0.0f}));
    w->set_transform(hero_pivot, lying);
  }
  (void)dt;  // the bearers step with the stage's other figures
  const engine::Vec3 aim = centre + engine::Vec3{0.0f, 0.24f, 0.0f};
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  lens.ortho_height = LITTER_SIZE;
  camera_at(aim + (indoor_rescue ? engine::Vec3{1.1f, 1.12f, 1.56f} : engine::Vec3{1.82f, 1.04f, 0.99f}),
            aim);
}

void ManorStage::arrive_at_bed() {
  finished.emit("rescue");
  wake_at_bed(0.0);
}

}  // namespace vellmar
