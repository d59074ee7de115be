// The manor home's bed rest and waking: climbing into bed as the eyes close, asking for the
// night, getting back up when cancelled, waking at dawn, and the caption and hint sliding away
// and back.
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"

namespace vellmar {

namespace {

constexpr double PI = 3.14159265358979323846;

double ease_step(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

engine::Vec3 lerp(engine::Vec3 a, engine::Vec3 b, double t) { return a + (b - a) * float(t); }

}  // namespace

void ManorStage::begin_bed_rest() {
  if (mode != "home" || !controls_enabled) return;
  if (can_begin_bed_rest && !can_begin_bed_rest()) return;
  set_closure(0.0);
  mode = "bed_rest";
  seconds = 0.0;
  click_walk.clear();
  slide_home_hud(false);
  animate("Idle");
  bed_origin = hero ? hero->position : BEDSIDE;
  bed_yaw = hero ? hero->yaw : 0.0;
  if (hero) pose = gesture(*hero, "bed");
  carried_shown_ = false;
  show_carried(carried_);  // put away while in bed
  set_bed_pose(0.0);
  rest_transition.emit(true);
}

void ManorStage::_rest_frame(double) {
  // 1. Climbing in over GET_IN_TIME.
  set_bed_pose(std::min(1.0, seconds / GET_IN_TIME));
  // 2. The eyes shut at CLOSE_TIME and stay shut.
  if (seconds >= CLOSE_TIME && closure < 1.0) {
    seconds = CLOSE_TIME;
    set_closure(1.0);
    return;
  }
  // 3. Closing while lying down.
  set_closure(ease_step(GET_IN_TIME, CLOSE_TIME, seconds));
  // 4. Shut for a quarter second: the night is asked for, and the waking begins at once.
  if (seconds >= CLOSE_TIME + 0.25) {
    bed_requested.emit();
    wake_at_bed(1.0);
  }
}

void ManorStage::cancel_bed_rest() {
  if (mode != "bed_rest" || closure >= 1.0) return;
  mode = "bed_cancel";
  seconds = 0.0;
  cancel_from = bed_progress;
  wake_start = closure;
}

void ManorStage::wake_at_bed(double from_closure) {
  _stop_hud_slide();
  if (mode == "rescue") {
    // A fresh home with the hero laid in bed.
    const engine::Value look = hero ? hero->appearance : staged_look();
    open_home(look, true);
    if (hero) pose = gesture(*hero, "bed");
  }
  bed_origin = BEDSIDE;
  bed_yaw = 0.0;
  mode = "waking";
  carried_shown_ = false;
  show_carried(carried_);  // no piece in hand while lying in bed
  seconds = 0.0;
  wake_start = from_closure;
  set_bed_pose(1.0);
  caption->hide();
  hint->hide();
  set_closure(from_closure);
}

void ManorStage::_wake_frame(double) {
  const bool waking = mode == "waking";
  // 1. The dawn's crow, once, after a night the village scene confirmed.
  if (waking && dawn_crow_pending) {
    dawn_crow_pending = false;
    dawn_revealed.emit();
  }
  // 2. to 4. The eyes open within 0.38 s; the hero gets up (lying still a moment at dawn).
  const double start = waking ? 1.0 : cancel_from;
  const double duration = waking ? OPEN_TIME : std::max(0.14, 0.88 * cancel_from);
  set_closure(wake_start * (1.0 - ease_step(0.0, 0.38, seconds)));
  const double d0 = waking ? 0.35 : 0.0;
  set_bed_pose(start * (1.0 - ease_step(d0, duration, seconds)));
  // 5. Up: back to the home.
  if (seconds < duration) return;
  if (pose && hero && hero->animator()) hero->animator()->remove_hook(pose.get());
  pose.reset();
  mode = "home";
  controls_enabled = true;
  carried_shown_ = false;
  show_carried(carried_);  // the held piece is back in hand
  _place_hero(bed_origin, bed_yaw);
  tick_home(0.0);
  slide_home_hud(true);
  rest_transition.emit(false);
}

void ManorStage::set_bed_pose(double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  bed_progress = p;
  if (!hero) return;
  // 1.
  const double sit = ease_step(0.0, 0.46, p), recline = ease_step(0.39, 0.96, p);
  const double roll = std::sin(recline * PI);
  // 2. to 3. The hip from beside the bed onto its edge, then back into the pillow.
  const engine::Vec3 hip_offset{0.0f, 0.19f, 0.0f};
  const engine::Vec3 edge{BEDSIDE.x, 0.33f, -0.243f};
  const engine::Mat4 lie = engine::rotation(float(-PI / 2.0), {1.0f, 0.0f, 0.0f});
  const engine::Vec3 lying = SLEEP_POSE + engine::transform_vector(lie, hip_offset);
  const engine::Vec3 hip = lerp(lerp(bed_origin + hip_offset, edge, sit), lying, recline);
  // 4. Facing the door while sitting down, lying back, rolling a little on the way.
  const double yaw = bed_yaw + std::remainder(0.0 - bed_yaw, 2.0 * PI) * sit;
  const engine::Mat4 turn = engine::multiply(
      engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f}),
      engine::multiply(engine::rotation(float(-PI / 2.0 * recline), {1.0f, 0.0f, 0.0f}),
                       engine::rotation(float(-0.49 * roll), {0.0f, 0.0f, 1.0f})));
  // 5. The hip is the pivot.
  const engine::Vec3 at = hip - engine::transform_vector(turn, hip_offset);
  hero->position = {};
  hero->yaw = 0.0f;
  if (engine::World* w = world())
    w->set_transform(hero_pivot, engine::multiply(engine::translation(at), turn));
  // 6.
  if (pose) pose->time = float(p);
  // 7. The eyes close as he lies down and open as he rises.
  if (p > 0.9 && hero->eye_pose != "closed") hero->set_expression("closed", hero->mouth, 0.16f);
  if (p < 0.88 && hero->eye_pose == "closed") hero->set_expression("open", hero->mouth, 0.16f);
  // 8. The camera closes in on the pillow.
  const double zoom = ease_step(0.0, 0.66, p);
  const engine::Vec3 aim = lerp(ROOM_AIM, edge + engine::Vec3{0.0f, 0.15f, -0.13f}, 0.8 * zoom);
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  lens.ortho_height = float(home_camera_size() + (1.9 - home_camera_size()) * zoom);
  lens.position = aim + engine::Vec3{4.0f, 4.0f, 4.0f};
  lens.target = aim;
}

void ManorStage::_stop_hud_slide() { hud_t_ = -1.0; }

void ManorStage::slide_home_hud(bool entering) {
  _stop_hud_slide();
  hud_entering_ = entering;
  hud_t_ = 0.0;
  if (entering) {
    hint->show();
    caption->show();
    hint->set_offset(engine::ui::SIDE_TOP, float(HINT_TOP - HUD_TRAVEL));
    hint->set_offset(engine::ui::SIDE_BOTTOM, float(HINT_BOTTOM - HUD_TRAVEL));
    caption->set_offset(engine::ui::SIDE_TOP, float(CAPTION_TOP + HUD_TRAVEL));
    caption->set_offset(engine::ui::SIDE_BOTTOM, float(CAPTION_BOTTOM + HUD_TRAVEL));
    hint->set_modulate({1, 1, 1, 0});
    caption->set_modulate({1, 1, 1, 0});
  }
}

}  // namespace vellmar
