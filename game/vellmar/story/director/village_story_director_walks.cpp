// The walks of a scene: visitors leaving along the footpaths (to the resident they stood in for,
// the wharf merchant to her market, townspeople out to the town trail), and the guide's turnback
// of a player leaving too early, with its eased run up, talk and walk back.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

constexpr double WALK = Pioneer::WALK_SPEED, RUN = Pioneer::RUN_SPEED;
constexpr double KEEP_CELL = 0.25, KEEP_GOAL = 0.15;  // route points this near the last are skipped
constexpr MapPoint MERCHANT_WAY{7.5, 2.5};            // the merchant's way without a market
// The turnback's run up and walk back.
constexpr double STILL = 0.18;          // a guide this near her stop does not move
constexpr double RUN_PAST = 1.35;       // longer runs are run, not walked
constexpr double RUN_SPEED = RUN * 1.04, RETREAT_SPEED = WALK * 1.08;
// The ACCEL and DECEL values are ramp times in seconds, and the MIN values are the shortest
// duration of the phase in seconds.
constexpr double APPROACH_ACCEL = 0.14, APPROACH_DECEL = 0.24, APPROACH_MIN = 0.45;
constexpr double RETREAT_ACCEL = 0.14, RETREAT_DECEL = 0.22, RETREAT_MIN = 0.65;
constexpr double BESIDE = 1.25;  // a guide this near the player stops where she is
constexpr engine::Color GUIDE_INK{0.79f, 0.91f, 0.72f, 1.0f};

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

MapPoint lerp(MapPoint a, MapPoint b, double f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }

// Yaw 0 faces +y and grows toward +x, so a target straight along +x gives half of pi. Points
// closer than 0.01 give 0.0 rather than a kept yaw, so a caller that wants to hold its direction
// must test the distance first.
double facing(MapPoint a, MapPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (std::hypot(dx, dy) < 0.01) return 0.0;
  return std::atan2(dx, dy);
}

double blend_angle(double from, double to, double k, double delta) {
  double d = std::fmod(to - from, 2.0 * std::numbers::pi);
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return from + d * (1.0 - std::exp(-k * delta));
}

// Rounds to the nearest cell centre. _waypoints takes a negative result to mean that the point has
// no cell.
int cell_index(MapPoint p) { return Land::index({int(std::lround(p.x)), int(std::lround(p.y))}); }

void free_figure(VillageFigure* f) {
  f->end_dialogue_performance();
  f->queue_free();
}

}  // namespace

// --- Visitors walking off ------------------------------------------------------------------------

std::vector<MapPoint> VillageStoryDirector::_waypoints(MapPoint s, const std::string& aid,
                                                       std::int64_t resident) const {
  // The goal is chosen in order: the resident's figure if it has a point, then the market for
  // "liu", and the town trail for the rest.
  const MapPoint trail{TOWN_TRAIL_X, game_->town_trail_row()};
  std::optional<MapPoint> home;
  if (resident >= 0 && game_->view3d) home = game_->view3d->resident_figure_point(resident);
  MapPoint goal = trail;
  if (home) {
    goal = *home;
  } else if (aid == "liu") {
    goal = sim().MARKET >= 0 ? Land::lot_point(sim().MARKET)
                             : MapPoint{s.x + MERCHANT_WAY.x, s.y + MERCHANT_WAY.y};
  }
  // Already beside the resident, a single point is returned, which depart_actor reads as an
  // immediate swap. Beside another goal, the trail replaces it so that there is still a way to
  // walk.
  if (distance(s, goal) <= HANDOVER) {
    if (home) return {goal};
    goal = trail;
  }
  std::vector<MapPoint> path{s};
  const int from = cell_index(s), to = cell_index(goal);
  // With either end off the grid the routing is skipped and the path is a straight line from the
  // start to the goal.
  if (from >= 0 && to >= 0) {
    for (const Cell c : sim().land.route(from, to, true)) {
      const MapPoint centre{double(c.x), double(c.y)};
      // The start is rarely at a cell centre. Dropping a centre this close avoids a tiny step,
      // possibly backward, at the beginning.
      if (distance(path.back(), centre) > KEEP_CELL) path.push_back(centre);
    }
  }
  if (distance(path.back(), goal) > KEEP_GOAL) path.push_back(goal);
  return path;
}

// True means the figure has been taken over, either walking in departing_visitors or freed at
// once. False leaves it untouched with the caller.
bool VillageStoryDirector::depart_actor(VillageFigure* node, const std::string& aid,
                                        std::int64_t resident) {
  const HeldFigure held(node);
  if (!held.exists()) return false;
  const std::vector<MapPoint> path = _waypoints(node->point, aid, resident);
  if (path.size() < 2) {
    if (resident < 0) return false;
    free_figure(node);
    _show_resident(resident);
    return true;
  }
  node->end_dialogue_performance();
  node->play_travel(false, 1.0);
  departing_visitors.push_back({held, aid, resident, path, 0});
  return true;
}

void VillageStoryDirector::tick_departing(double delta) {
  if (departing_visitors.empty() || !game_ || !game_->view3d) return;
  // The capped delta keeps a long frame from throwing the figures far along their paths, and the
  // game's speed factor applies to the walk as well.
  const double step = WALK * game_->speed * std::min(delta, STEP_CAP);
  const MapPoint player = player_point();
  // The index moves on only past a record that stays. After an erase the next record has slid into
  // the same slot, and the reference r is no longer valid.
  for (std::size_t i = 0; i < departing_visitors.size();) {
    DepartingVisitorRecord& r = departing_visitors[i];
    VillageFigure* f = r.node.get();
    // The figure can be freed elsewhere during its walk. Its resident is still brought back, or it
    // would remain hidden.
    if (!f) {
      _show_resident(r.resident);
      departing_visitors.erase(departing_visitors.begin() + std::ptrdiff_t(i));
      continue;
    }
    MapPoint at = f->point;
    double left = step;
    // One step may pass several waypoints. A step of 0.5 with the next points 0.3 and then 0.4
    // apart reaches the first and ends halfway to the second. Since d <= left also takes a zero
    // distance, the division below has a positive d.
    while (left > 0.0 && r.index + 1 < r.path.size()) {
      const MapPoint next = r.path[r.index + 1];
      const double d = distance(at, next);
      if (d <= left) {
        at = next;
        left -= d;
        ++r.index;
      } else {
        at = lerp(at, next, left / d);
        left = 0.0;
      }
    }
    const bool arrived = r.index + 1 >= r.path.size();
    const bool gone = r.resident < 0 && distance(at, player) > GONE;
    if (arrived || gone) {
      free_figure(f);
      _show_resident(r.resident);
      departing_visitors.erase(departing_visitors.begin() + std::ptrdiff_t(i));
      continue;
    }
    const MapPoint next = r.path[r.index + 1];
    // Very near the waypoint facing would return 0.0 and swing the figure round, so the yaw is
    // left alone.
    if (distance(at, next) >= 0.01) f->yaw = blend_angle(f->yaw, facing(at, next), 10, delta);
    f->place(at);
    ++i;
  }
}

// Cuts the walks short: figures still there are freed where they are, and the residents they stood
// in for are shown without waiting for an arrival.
void VillageStoryDirector::clear_departing() {
  for (DepartingVisitorRecord& r : departing_visitors) {
    if (VillageFigure* f = r.node.get()) free_figure(f);
    _show_resident(r.resident);
  }
  departing_visitors.clear();
}

// --- The guide's turnback ------------------------------------------------------------------------

TurnbackPoints VillageStoryDirector::turnback_points(const std::string& exit_kind, MapPoint p,
                                                     MapPoint q, bool visible) {
  // A guide who is visible and near runs from where she stands, otherwise from a point out beyond
  // the player. On the coast with p (3, 40) and no visible guide she runs from (3.35, 34.4) to
  // (3.12, 38.95), then the player is led to (3.5, 36.8) and she to (3.95, 36.25).
  TurnbackPoints t;
  const double d = distance(q, p);
  if (exit_kind == "coast") {
    t.approach_from = visible && d <= 8.5 ? q : MapPoint{std::clamp(p.x + 0.35, 2.2, 5.2), p.y - 5.6};
    t.approach_to = distance(t.approach_from, p) <= BESIDE
                        ? t.approach_from
                        : MapPoint{std::clamp(p.x + 0.12, 2.5, 4.8), p.y - 1.05};
    t.retreat_player_to = {3.5, std::min(p.y - 3.2, 43.2)};
    t.retreat_duvivo_to = {3.95, t.retreat_player_to.y - 0.55};
  } else {
    // The other exit works along x instead. With p (-4, 7.5) and no visible guide she comes from
    // (0.8, 7.65) to (-2.95, 7.58), and the walk back takes the player to (-0.7, 7.5) and her to
    // (0.05, 7.65). The y clamps hold the points to a narrow band.
    t.approach_from =
        visible && d <= 7.8 ? q : MapPoint{p.x + 4.8, std::clamp(p.y + 0.15, 6.8, 8.2)};
    t.approach_to = distance(t.approach_from, p) <= BESIDE
                        ? t.approach_from
                        : MapPoint{p.x + 1.05, std::clamp(p.y + 0.08, 6.8, 8.2)};
    t.retreat_player_to = {std::max(p.x + 2.8, -0.7), std::clamp(p.y, 7.0, 8.0)};
    t.retreat_duvivo_to = {t.retreat_player_to.x + 0.75,
                           std::clamp(t.retreat_player_to.y + 0.15, 7.0, 8.2)};
  }
  // The walk back begins exactly where the approach leaves both of them, so neither jumps between
  // the phases.
  t.retreat_player_from = p;
  t.retreat_duvivo_from = t.approach_to;
  return t;
}

std::pair<double, double> VillageStoryDirector::_trapezoid_sample(double elapsed, double duration,
                                                                  double accel, double decel) {
  const double d = std::max(0.05, duration);
  // The caps of 40 and 45 percent leave at least 15 percent of a short duration at full speed, so
  // the ramps cannot overlap.
  const double a = std::clamp(accel, 0.0, 0.4 * d);
  const double b = std::clamp(decel, 0.0, 0.45 * d);
  const double c = std::max(0.0, d - a - b);
  const double area = 0.5 * a + c + 0.5 * b;
  const double t = std::clamp(elapsed, 0.0, d);
  double speed = 0.0, covered = 0.0;
  if (t < a && a > 0.0001) {
    speed = t / a;
    covered = 0.5 * speed * t;
  } else if (t < a + c) {
    speed = 1.0;
    covered = 0.5 * a + (t - a);
  } else {
    // The slowing part is measured back from the end: what remains is a triangle taken off the
    // whole area, which makes the last sample land exactly on 1.
    const double r = std::max(0.0, d - t);
    speed = b <= 0.0001 ? 0.0 : r / b;
    covered = area - 0.5 * speed * r;
  }
  return {std::clamp(covered / std::max(0.0001, area), 0.0, 1.0), std::clamp(speed, 0.0, 1.0)};
}

// Ignored while another scene is active or when the story is empty. Nothing has been changed at
// that point.
void VillageStoryDirector::start_turnback(const std::string& exit_kind, const Value& story) {
  if (!game_ || active || !story.is_object() || story.empty()) return;
  active = true;
  mode = "turnback_approach";
  turnback_exit = exit_kind;
  current_id = engine::get_text(story, "id");
  // The id is what finished reports at the end, so a story without one gets a name made from the
  // exit.
  if (current_id.empty()) current_id = "turnback_" + exit_kind;
  current_story = story;
  on_complete = nullptr;
  active_speaker.clear();
  _clear_spawned();
  // Her walk home is stopped before her point and visibility are read below, since the approach is
  // laid out from them.
  game_->stop_duvivo_return();
  game_->pioneer.stop_for_story();
  // 2. Where the player and the guide stand.
  const MapPoint p = player_point();
  const MapPoint q = game_->duvivo_current_point();
  const bool visible = game_->field_duvivo && game_->field_duvivo->visible();
  // The field guide is hidden while a spawned double plays her part. The flag tells
  // _finish_turnback to bring her back.
  if (visible) {
    _show_guide(false);
    hidden_duvivo = true;
  }
  // 3.
  const TurnbackPoints t = turnback_points(exit_kind, p, q, visible);
  approach_from = t.approach_from, approach_to = t.approach_to;
  retreat_player_from = t.retreat_player_from, retreat_player_to = t.retreat_player_to;
  retreat_duvivo_from = t.retreat_duvivo_from, retreat_duvivo_to = t.retreat_duvivo_to;
  // 4. The guide comes running.
  const double d = distance(approach_from, approach_to);
  VillageFigure* runner = _spawn_actor({{"id", "duvivo"}, {"role", "duvivo"}}, approach_from);
  runner->yaw = facing(approach_from, d < STILL ? p : approach_to);
  if (d < STILL) {
    runner->play("Idle", 0.12);
  } else {
    runner->play_travel(d > RUN_PAST, 1.0);
  }
  _remember("duvivo", runner);
  duvivo_runner = HeldFigure(runner);
  // 5.
  phase_elapsed = 0.0;
  phase_accel = APPROACH_ACCEL;
  phase_decel = APPROACH_DECEL;
  const double v = d > RUN_PAST ? RUN_SPEED : WALK;
  // Half of both ramps is added because a ramp covers only half the distance of full speed, so the
  // cruising speed comes out as v when no minimum applies. A guide already in place gets a short
  // pause of STILL seconds instead.
  phase_duration =
      d < STILL ? STILL : std::max(APPROACH_MIN, d / v + 0.5 * (APPROACH_ACCEL + APPROACH_DECEL));
  // 6. No bars and no fade.
  show();
  _hide_hud();
  _raise();
  game_->sync_world_pause();
  _sync_figures(0.0);
}

// The runner may be gone, in which case the clock still runs and the talk still begins. Until then
// she keeps her eyes on the player, who turns toward her.
void VillageStoryDirector::_tick_approach(double delta) {
  VillageFigure* runner = duvivo_runner.get();
  const MapPoint p = player_point();
  phase_elapsed += delta;
  const auto [f, s] = _trapezoid_sample(phase_elapsed, phase_duration, phase_accel, phase_decel);
  const double d = distance(approach_from, approach_to);
  if (runner) {
    runner->place(lerp(approach_from, approach_to, f));
    runner->yaw = facing(runner->point, p);
    // The pace has a floor so that her legs do not freeze at the slow ends of the ramps. A guide
    // who does not move keeps her idle pose.
    if (d >= STILL) runner->play_travel(d > RUN_PAST, std::clamp(s, 0.35, 1.04));
    set_player_facing(blend_angle(player_facing(), facing(p, runner->point), 7, delta));
  }
  game_->pioneer.sync_figure(delta);
  if (game_->view3d) game_->view3d->sync(delta);
  if (phase_elapsed >= phase_duration) _begin_talk();
}

void VillageStoryDirector::_begin_talk() {
  mode = "turnback_talk";
  if (VillageFigure* runner = duvivo_runner.get()) {
    runner->play("Idle", 0.14);
    runner->yaw = facing(approach_to, player_point());
  }
  participants.clear();
  // A line's "who" has to match one of these two keys to find its name and ink.
  participants["duvivo"] = {"vuv", {}, GUIDE_INK};
  participants["player"] = {_player_name(), {}, std::nullopt};
  std::vector<framework::DialoguePageRecord> turns;
  if (const Value* lines = engine::find(current_story, "lines"); lines && lines->is_array()) {
    for (const Value& line : *lines) {
      // Entries that are not objects are dropped, so one malformed line does not stop the rest.
      if (!line.is_object()) continue;
      framework::DialoguePageRecord turn;
      turn.who = engine::get_text(line, "who");
      turn.text = engine::get_text(line, "text");
      turns.push_back(std::move(turn));
    }
  }
  // Without lines the box finishes at once and the walk back follows.
  dialogue_->play_conversation(participants, turns, false);
}

// Here just the player goes on turning. The guide keeps the yaw set at the start of the talk.
void VillageStoryDirector::_tick_talk(double delta) {
  if (VillageFigure* runner = duvivo_runner.get()) {
    const MapPoint p = player_point();
    set_player_facing(blend_angle(player_facing(), facing(p, runner->point), 6, delta));
  }
  game_->pioneer.sync_figure(delta);
}

void VillageStoryDirector::_begin_retreat() {
  mode = "turnback_retreat";
  phase_elapsed = 0.0;
  phase_accel = RETREAT_ACCEL;
  phase_decel = RETREAT_DECEL;
  // The duration comes from the player's distance alone. The guide shares the same fraction in
  // _tick_retreat, so both start and arrive together even when her way is longer or shorter.
  const double w = distance(retreat_player_from, retreat_player_to);
  phase_duration = std::max(RETREAT_MIN, w / RETREAT_SPEED + 0.5 * (RETREAT_ACCEL + RETREAT_DECEL));
  if (VillageFigure* runner = duvivo_runner.get()) {
    runner->end_dialogue_performance();
    runner->play_travel(false, 1.0);
    runner->yaw = facing(retreat_duvivo_from, retreat_duvivo_to);
  }
}

void VillageStoryDirector::_tick_retreat(double delta) {
  phase_elapsed += delta;
  const auto [f, s] = _trapezoid_sample(phase_elapsed, phase_duration, phase_accel, phase_decel);
  // The player is walked back: the record's point written directly, the avatar's own rules
  // standing by.
  const MapPoint at = lerp(retreat_player_from, retreat_player_to, f);
  sim().player["x"] = at.x;
  sim().player["y"] = at.y;
  set_player_facing(
      blend_angle(player_facing(), facing(retreat_player_from, retreat_player_to), 10, delta));
  // The gait is driven by the eased speed with a floor, so the legs keep moving while the player
  // starts and stops.
  const double pace = std::clamp(s, 0.2, 1.0);
  game_->pioneer.show_gait(WALK * pace, false, pace);
  // The focus is carried along because the player's record is written directly here, and fit then
  // works from the new focus and the panel's size.
  if (World* world = game_->world.get()) {
    world->focus = at;
    if (game_->map_frame) world->fit({game_->map_frame->size().x, game_->map_frame->size().y});
  }
  game_->pioneer.sync_figure(delta);
  if (game_->view3d) game_->view3d->sync(delta);
  if (VillageFigure* runner = duvivo_runner.get()) {
    runner->place(lerp(retreat_duvivo_from, retreat_duvivo_to, f));
    runner->yaw = facing(retreat_duvivo_from, retreat_duvivo_to);
    runner->play_travel(false, std::clamp(s, 0.25, 1.0));
  }
  if (phase_elapsed >= phase_duration) {
    game_->pioneer.stop_for_story();
    _finish_turnback();
  }
}

// Hands the scene back to the game: the double goes, the field guide takes over from the same
// place, and listeners hear of the end last.
void VillageStoryDirector::_finish_turnback() {
  std::optional<std::pair<MapPoint, double>> last;
  // Read before _clear_spawned, which takes the runner away. The field guide then continues from
  // this place and yaw.
  if (VillageFigure* runner = duvivo_runner.get()) last = std::make_pair(runner->point, runner->yaw);
  _clear_spawned();
  _show_hud();
  active = false;
  mode.clear();
  if (!fading) hide();
  // Her way home is started before she is shown, so she does not appear first at her old spot.
  // Without a runner to read from she is simply shown again.
  if (hidden_duvivo && game_->field_duvivo) {
    hidden_duvivo = false;
    if (last) {
      if (turnback_exit == "coast") {
        game_->recede_duvivo_north(last->first, last->second);
      } else {
        game_->walk_duvivo_home(last->first, last->second);
      }
    }
    _show_guide(true);
  }
  hidden_duvivo = false;
  game_->sync_world_pause();
  // Emitted after the state has been reset, so a listener may start another scene from here.
  finished.emit(current_id);
}

}  // namespace vellmar
