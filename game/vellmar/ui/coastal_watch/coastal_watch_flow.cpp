// The watch frame by frame in battle mode: the beacon lit in the village, the raiders' landing
// and its camera, the reveal of the board, the fixed-step fight at the banked fraction, the march
// home and the trip back that settles the raid and opens its report.
#include <algorithm>
#include <cmath>

#include "engine/render/math3d.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/view/coast/beacon_view.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_pad.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Vec3;
namespace ui = engine::ui;

namespace {

Vec3 lerp(Vec3 p, Vec3 q, double f) { return p + (q - p) * float(f); }
double lerp(double p, double q, double f) { return p + (q - p) * f; }

bool fan_showing(const VillageScene& g) { return g.travel_fan && g.travel_fan->visible(); }

}  // namespace

void CoastalWatch::_process(double dt) { frame(dt); }

void CoastalWatch::frame(double dt) {
  // 1: nothing moves while the screen goes or a trip covers it.
  if (freed || !game || fan_showing(*game)) return;
  // 2, 3: the clock and the toast.
  if (sundial && sundial->visible()) static_cast<SundialClock*>(sundial)->update_state(sim());
  if (toast_timer > 0.0) {
    toast_timer -= dt;
    if (toast_timer <= 0.0) toast_timer = 0.0, toast_label->hide();
  }
  if (fade_time_ >= 0.0) {
    // The curtain's lifts run on the frame clock.
    fade_time_ += dt;
    const double t = fade_time_ - fade_hold_;
    double f = fade_len_ > 0.0 ? std::clamp(t / fade_len_, 0.0, 1.0) : 1.0;
    if (fade_sine_) f = 0.5 - 0.5 * std::cos(f * 3.141592653589793);
    set_curtain(t <= 0.0 ? fade_from_ : fade_from_ * (1.0 - f));
    if (t >= fade_len_) {
      fade_time_ = -1.0;
      auto done = std::move(fade_done_);
      fade_done_ = nullptr;
      set_curtain(0.0);
      if (done) done();
    }
  }
  if (field) {
    // The pieces are sized and culled for the watch's own shot.
    field->figure_camera = camera;
    field->figure_view_width = std::max(1.0f, size().x);
    field->figure_view_height = std::max(1.0f, size().y);
    field->process(float(dt), 0.0);
  }
  // Nothing else steps the watch's world: the muzzle stars fade and the puffs play here.
  Slash::update(world3d, dt);
  // The inspector's figure keeps its pose while it shows.
  if (portrait_actor && inspector_shown()) portrait_actor->pose(float(dt));
  // 4: tall leaves turn see-through around the figures shown.
  if (!visit && field) {
    std::vector<Vec3> centres;
    std::vector<engine::NodeId> people;
    for (const auto& [key, figure] : field->troops) {
      if (!figure || !world3d.visible_in_tree(figure->actor.root())) continue;
      centres.push_back(figure->actor.position + Vec3{0.0f, 0.4f, 0.0f});
      if (figure->center) people.push_back(figure->center);
    }
    field->land.cutaway.update(camera, size().x, std::max(1.0f, size().y), centres, 0.55f);
    // The gate complex opens around the figures it hides.
    field->occlusion->update(camera, size().x, std::max(1.0f, size().y), people, 0.0);
  }
  // 5: the march home.
  if (parade) {
    if (parade->step(dt)) {
      board()["ending_seen"] = true;
      parade->finish();
      parade.reset();
      finish();
    }
    return;
  }
  // 6: a visit walks the coast road.
  if (visit) {
    if (road) road->step(dt), road->process_models(dt);
    return;
  }
  // A report whose march has ended goes home as soon as no trip is in the way, this frame or
  // a later one: a finish asked for under the fan is tried again here.
  {
    const Value& b = board();
    if (finish_pending || (b.is_object() && engine::get_text(b, "phase") == "report" &&
                           engine::get_bool(b, "ending_seen"))) {
      finish_pending = false;
      finish();
      return;
    }
  }
  // 7: the beacon in the village.
  if (beacon_time >= 0.0) {
    step_prelude(dt);
    return;
  }
  // 8: the shafts follow the camera.
  if (window) window->align_shafts();
  // 9: the landing.
  if (intro_time >= 0.0) {
    step_intro(dt);
    return;
  }
  Value& b = board();
  const bool match = b.is_object() && !b.empty();
  const std::string phase = match ? engine::get_text(b, "phase") : "";
  // 10: deployment.
  if (phase == "deployment" && field) {
    rally += dt;
    for (const Value& foe : b["foes"]) {
      auto it = field->troops.find(BattleShapes::troop_key(true, engine::get_int(foe, "id")));
      if (it != field->troops.end() && it->second) field->flourish(*it->second, foe, float(rally));
    }
    step_runners(dt);
    if (starting_battle && runners.empty() && retreaters.empty()) {
      starting_battle = false;
      b["phase"] = "combat";
      refresh();
    }
  }
  // 11: what the pad has chosen, else what the pointer points at.
  if (!(pad_controls && pad_controls->inspect_selection(b))) {
    if (pointer) {
      inspect(pointer(), b);
    } else if (field_input) {
      const glm::vec2 at = game::Controls::local_pointer(*field_input);
      inspect({at.x, at.y}, b);
    }
  }
  // 12, 13: the fight.
  if (engine::get_text(board(), "phase") == "combat") combat_loop(dt);
}

void CoastalWatch::combat_loop(double dt) {
  Value& b = board();
  const std::int64_t turn = engine::get_int(b, "turn");
  accumulator += std::min(dt, FRAME_CAP);
  const Value slots_now = slots();
  while (accumulator >= STEP && engine::get_text(b, "phase") == "combat") {
    const std::int64_t gate_before = engine::get_int(b, "gate");
    Defense::step(b, slots_now,
                  [this, &slots_now](const Value& shot) { missile_arrived(shot, slots_now); });
    battle_beat(b, slots_now, gate_before);
    accumulator -= STEP;
  }
  if (engine::get_int(b, "turn") != turn || engine::get_text(b, "phase") != "combat") {
    refresh();
  } else {
    last_fraction = float(accumulator / STEP);
    ++fraction_draws;
    field->display(b, slots_now, last_fraction);
  }
}

// --- The beacon prelude ----------------------------------------------------------------------

void CoastalWatch::start_prelude() {
  beacon_time = 0.0;
  IsometricView* v = game ? game->view3d : nullptr;
  if (engine::Camera* cam = v ? v->view_camera() : nullptr) {
    signal_camera = *cam;
    signal_size = cam->ortho_height;
  }
  beacon_picture = true;
  if (window) window->show_village(true);
}

void CoastalWatch::step_prelude(double dt) {
  const double before = beacon_time;
  beacon_time += dt;
  const double t = beacon_time;
  IsometricView* v = game ? game->view3d : nullptr;
  view::CoastalBeacon* tower = v ? v->beacon_tower() : nullptr;
  if (before <= GONG_AT && t > GONG_AT) {
    WatchSound gong{"rally_gong"};
    gong.on_beacon = true;
    if (tower) gong.at = v->beacon_point();
    emit_sound(gong);
  }
  if (tower && t > GONG_AT) tower->signal_at(t - GONG_AT);
  if (t >= PRELUDE_END) {
    beacon_time = -1.0;
    beacon_picture = false;
    if (window) window->show_village(false);
    if (tower) tower->hide_smoke();
    if (v) v->sync_camera();
    // The village stays covered by the coast from here on: its picture need not be drawn.
    village_freeze_.freeze(v ? v->picture() : nullptr);
    board()["beacon_seen"] = true;
    const double from = curtain_alpha;
    fade_time_ = 0.0, fade_from_ = from, fade_hold_ = 0.0, fade_len_ = PRELUDE_LIFT;
    fade_sine_ = false;
    fade_done_ = nullptr;
    return;
  }
  const double blend = ramp(0.0, PRELUDE_MOVE, t);
  if (engine::Camera* cam = v ? v->view_camera() : nullptr) {
    const Vec3 aim = (tower ? v->beacon_point() : signal_camera.target) + Vec3{0.0f, 1.9f, 0.0f};
    const Vec3 offset = signal_camera.position - signal_camera.target;
    cam->position = lerp(signal_camera.position, aim + Vec3{20.0f, 20.0f, 20.0f}, blend);
    cam->target = cam->position - offset;
    cam->ortho_height = float(lerp(signal_size, 6.6, blend));
  }
  set_curtain(ramp(PRELUDE_FADE_FROM, PRELUDE_FADE_TO, t));
}

// --- The landing intro -----------------------------------------------------------------------

void CoastalWatch::intro_camera(double t) {
  const Value& b = board();
  const Value* foes = engine::find(b, "foes");
  const std::size_t count = foes && foes->is_array() ? foes->size() : 0;
  const std::size_t n = std::min<std::size_t>(8, count);
  const float end = view::Battlefield::landing_end(b);
  const double arriving = ramp(2.7, 5.3, t);
  const double closeup = ramp(end - 0.6, end + 0.85, t);
  const Vec3 moored{BattleShapes::MOORED.x, BattleShapes::MOORED.y, BattleShapes::MOORED.z};
  Vec3 centre = moored + Vec3{0.0f, 0.8f, 0.0f};
  centre = lerp(centre, moored + Vec3{0.0f, 0.63f, -1.1f}, arriving);
  double group = 5.7;
  if (n > 0) {
    // The rank of row 8 in close-up; a raid with nobody aboard keeps the boat in frame.
    const Defense::BoardPoint first = Defense::position_of((*foes)[0]);
    const Defense::BoardPoint last = Defense::position_of((*foes)[n - 1]);
    const Vec3 rank{float((first.x + last.x) / 2.0), 0.52f, float(last.z)};
    centre = lerp(centre, rank, closeup);
    const ui::vec2 s = size();
    const double aspect = double(s.x) / std::max(1.0, double(s.y));
    const double half = double(camera.fov_y_degrees) * 3.141592653589793 / 360.0;
    group = std::max(5.7, (std::abs(last.x - first.x) + 1.65) / (2.0 * std::tan(half) * aspect));
  }
  const double distance = lerp(lerp(13.5, 8.9, arriving), group, closeup);
  const Vec3 look = engine::normalize(
      lerp(Vec3{-0.3f, 0.5f, -0.85f}, Vec3{0.0f, 0.18f, -1.0f}, n > 0 ? closeup : 0.0));
  camera.target = centre;
  camera.position = centre + look * float(distance);
}

void CoastalWatch::step_intro(double dt) {
  const double before = intro_time;
  intro_time += dt;
  const Value& b = board();
  field->landing(b, float(intro_time));
  if (before <= BattleShapes::DOCK_TIME && intro_time > BattleShapes::DOCK_TIME)
    battle_sound("wood_hit",
                 Vec3{BattleShapes::MOORED.x, BattleShapes::MOORED.y, BattleShapes::MOORED.z}, 0.9,
                 -3.0);
  intro_camera(intro_time);
  const double end = view::Battlefield::landing_end(b);
  const double fade = ramp(end + 3.25, end + 3.99, intro_time);
  if (fade > 0.0) set_curtain(fade);
  if (fade >= 1.0) end_intro();
}

void CoastalWatch::end_intro() {
  if (intro_time < 0.0) return;
  sky_shown = false;
  if (field) field->moor();
  board()["introduced"] = true;
  intro_time = -1.0;
  wide_camera();
  revealing = true;
  set_curtain(1.0);
  refresh();
  fade_time_ = 0.0, fade_from_ = 1.0, fade_hold_ = REVEAL_HOLD, fade_len_ = REVEAL_LIFT;
  fade_sine_ = true;
  fade_done_ = [this] {
    revealing = false;
    set_curtain(0.0);
  };
}

// --- The end of a match ------------------------------------------------------------------------

void CoastalWatch::finish() {
  if (freed || !game || fan_showing(*game)) return;
  VillageScene* g = game;
  g->travel_fan->travel(
      "home",
      [g] {
        if (g->coastal_watch) g->coastal_watch->settle_battle();
      },
      TRAVEL_HOLD);
}

void CoastalWatch::settle_battle() {
  if (!game) return;
  if (Defense::settle(sim()).empty()) return;
  sim().player.erase("coast_position");
  VillageScene* g = game;
  close();
  g->open_battle_report();
}

}  // namespace vellmar
