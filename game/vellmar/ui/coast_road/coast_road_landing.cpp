// The opening's landing on the coast road: the skiff rows in to the pier, the player climbs
// ashore, the scene saves the landing (with a retry when the save fails) and the skiff casts off.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/animator.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace {

using engine::Vec3;

double smooth(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

Vec3 lerp(Vec3 a, Vec3 b, double s) { return a + (b - a) * float(s); }

// A point of a cubic Bézier curve and its derivative.
Vec3 bezier(const Vec3 (&p)[4], double u) {
  const double v = 1.0 - u;
  return p[0] * float(v * v * v) + p[1] * float(3.0 * v * v * u) + p[2] * float(3.0 * v * u * u) +
         p[3] * float(u * u * u);
}
Vec3 bezier_slope(const Vec3 (&p)[4], double u) {
  const double v = 1.0 - u;
  return (p[1] - p[0]) * float(3.0 * v * v) + (p[2] - p[1]) * float(6.0 * v * u) +
         (p[3] - p[2]) * float(3.0 * u * u);
}

constexpr float SKIFF_SCALE = 1.8f;

}  // namespace

void CoastRoad::place_skiff(Vec3 at, double skiff_yaw, double stroke) {
  if (!skiff) return;
  skiff->place(at, float(skiff_yaw));
  if (engine::Node3D* n = skiff->world.node(skiff->node))
    n->transform = engine::multiply(n->transform,
                                    engine::scaling(Vec3{SKIFF_SCALE, SKIFF_SCALE, SKIFF_SCALE}));
  skiff->stroke_weight = stroke;
  skiff_at = at;
  skiff_yaw_ = skiff_yaw;
}

Vec3 CoastRoad::skiff_point(Vec3 local) const {
  if (!skiff) return skiff_at;
  const engine::Node3D* n = skiff->world.node(skiff->node);
  return n ? engine::transform_point(n->transform, local) : skiff_at;
}

void CoastRoad::moor_skiff() {
  if (skiff || !watch || !watch->field) return;
  skiff = std::make_unique<Ferry>(
      watch->world3d, watch->field->root, Ferry::BLADE_Z,
      [m = &watch->materials](const MaterialDescription& d) { return m->material(d); });
  skiff->audible_oars = true;
  // Each catch of the oars splashes where the boat is on the board.
  skiff->cue = [this](std::string_view id, engine::NodeId) {
    if (watch) watch->battle_sound(std::string(id), skiff_at);
  };
  skiff->embark_fisher(false);
  place_skiff(MOORING, 0.0, 1.0);
}

void CoastRoad::begin_landing() {
  // 1
  landing_time = 0.0;
  if (hint_label) hint_label->hide();
  if (retry_button) retry_button->queue_free(), retry_button = nullptr;
  moor_skiff();
  if (traveler && !landing_pose) {
    landing_pose = StoryPose::add_to(traveler->actor, "passenger");
    landing_pose->time = 0.51f;
  }
  if (watch && watch->curtain) {
    watch->curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    watch->curtain->show();
    landing_fade = 0.0;
  }
  landing_frame(0.0);
}

void CoastRoad::landing_frame(double dt) {
  // 2: the skiff rows in along its curve, easing its stroke as it docks.
  const double before = landing_time;
  const double t = landing_time += dt;
  const double u = smooth(0.0, DOCK_TIME, t);
  const Vec3 p0 = MOORING + Vec3{-1.75f, 0.0f, 4.9f};
  const Vec3 curve[4] = {p0, p0 + Vec3{0.16f, 0.0f, -2.35f}, MOORING + Vec3{-1.35f, 0.0f, 0.0f},
                         MOORING};
  const Vec3 d = bezier_slope(curve, u);
  const double boat_yaw = std::atan2(-double(d.z), double(d.x));
  place_skiff(bezier(curve, u), boat_yaw, 1.0 - smooth(0.63, 1.0, u));
  // 3: the hull knocks on the pier, the figure's step sounds on its end.
  const double age = t - DOCK_TIME, was = before - DOCK_TIME;
  if (watch && dt > 0.0) {
    if (was < 0.0 && age >= 0.0) watch->battle_sound("wood_hit", MOORING, 0.87, -6.0);
    if (was < 1.5 && age >= 1.5) watch->battle_sound("wood_hit", PIER_END, 1.16, -6.0);
  }
  // 4-6: slide along the seat, rise, step over onto the pier and climb to the steps' head.
  const double slide = smooth(0.08, 0.55, age), rise = smooth(0.32, 0.72, age);
  const double step_over = smooth(0.72, 1.5, age);
  const double climb = std::clamp((age - 1.5) / 2.8, 0.0, 1.0);
  const Vec3 seat = skiff_point({0.32f, 0.125f, 0.0f}), deck = skiff_point({0.12f, 0.16f, -0.09f});
  const Vec3 tread = PIER_END + Vec3{0.0f, 0.0f, -0.13f};
  Vec3 at{float(seat.x + (deck.x - seat.x) * slide), float(seat.y + (deck.y - seat.y) * rise),
          float(seat.z + (deck.z - seat.z) * slide)};
  at = lerp(lerp(at, tread, step_over), ASHORE, climb);
  at.y += float(0.27 * std::sin(std::numbers::pi * step_over));
  position = at;
  // 7: the seated pose gives way as the figure rises; it turns from the bow to the shore.
  const double from = -std::numbers::pi / 2.0, to = -std::numbers::pi;
  const double turn = std::remainder(to - from, 2.0 * std::numbers::pi);
  yaw = boat_yaw + from + turn * rise;
  if (traveler) {
    traveler->actor.position = position;
    traveler->actor.yaw = float(yaw);
    if (landing_pose) landing_pose->influence = float(1.0 - rise);
    if (age > 0.6 && traveler->clip() != figure::WALK)
      traveler->play(std::string(figure::WALK), 0.18f, 1.0f);
  }
  follow();
  // 8: ashore; the scene saves the landing.
  if (t >= LAND_TIME) {
    landing_time = -1.0;
    if (VillageScene* g = scene()) g->land_at_coast();
  }
}

void CoastRoad::finish_landing() {
  // 9
  if (landing_pose && traveler && traveler->actor.animator())
    traveler->actor.animator()->remove_hook(landing_pose.get());
  landing_pose.reset();
  if (traveler) traveler->play(std::string(figure::IDLE), 0.18f, 1.0f);
  velocity = {0.0f, 0.0f, 0.0f};
  click_walk.clear();
  place(ASHORE_X, ASHORE_Z);
  moor_skiff();
  place_skiff(MOORING, 0.0, 0.0);
  landing_time = -1.0;
  if (retry_button) retry_button->queue_free(), retry_button = nullptr;
  hint = engine::tr("ROAD_TO_VILLAGE");
  if (hint_label) hint_label->set_text(hint), hint_label->show();
  follow();
  cast_off = 0.0;
}

void CoastRoad::step_cast_off(double dt) {
  if (cast_off < 0.0 || !skiff) return;
  cast_off += dt;
  constexpr double WAIT = 0.32, SAIL = 3.65;
  if (cast_off < WAIT) return;
  const double k = std::min(1.0, (cast_off - WAIT) / SAIL);
  const double s = 1.0 - std::cos(k * std::numbers::pi / 2.0);  // sine easing in
  const Vec3 curve[4] = {MOORING, MOORING + Vec3{2.6f, 0.0f, 0.0f},
                         MOORING + Vec3{4.1f, 0.0f, 3.1f}, MOORING + Vec3{4.6f, 0.0f, 10.4f}};
  const Vec3 d = bezier_slope(curve, s);
  place_skiff(bezier(curve, s), std::atan2(-double(d.z), double(d.x)), smooth(0.0, 0.12, s));
  if (k >= 1.0) skiff.reset(), cast_off = -1.0;
}

void CoastRoad::retry_landing(const std::string& error) {
  // 10: the error over the road, a button to save again, the road frozen meanwhile.
  hint = error;
  if (hint_label) hint_label->set_text(error), hint_label->show();
  landing_time = -2.0;
  if (!watch || retry_button) return;
  auto button = std::make_unique<engine::ui::Button>("SaveRetry");
  button->set_text(engine::tr("SAVE_RETRY"));
  button->set_position({20.0f, 60.0f});
  retry_button = watch->add_child(std::move(button));
  retry_button->pressed.connect(retry_button->tracker(), [this] { press_retry(); });
}

void CoastRoad::press_retry() {
  if (!retry_button) return;
  retry_button->queue_free();
  retry_button = nullptr;
  if (VillageScene* g = scene()) g->land_at_coast();
}

void CoastRoad::process_models(double dt) {
  if (skiff) skiff->process(float(dt));
  if (traveler) {
    traveler->actor.position = position;
    traveler->actor.yaw = float(yaw);
    traveler->pose(float(dt));
  }
}

}  // namespace vellmar
