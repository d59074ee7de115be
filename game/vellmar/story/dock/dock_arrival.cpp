// The dock arrival's run: the offer and its delay, the start, each frame of the sail, the landing
// and the subtitles, the camera's blend from the game view into the shot and back, the finish
// that moors the ship, and the host and passenger kept on the dock on moored days.
#include "game/vellmar/story/dock/dock_arrival.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Eases from 0 at a to 1 at b with no speed at either end, and holds outside. b must differ from
// a. For example, smooth(0.84, 1.0, 0.92) is 0.5.
double smooth(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

engine::Vec3 lerp(engine::Vec3 a, engine::Vec3 b, double t) {
  return a + (b - a) * float(t);
}

// The map's y is the world's z, and height is the world's y.
engine::Vec3 flat(MapPoint p) { return {float(p.x), 0.0f, float(p.y)}; }
MapPoint on_map(engine::Vec3 p) { return {p.x, p.z}; }

// The yaw of a figure at a facing b (0 faces +z, turning toward +x).
double face_other(engine::Vec3 a, engine::Vec3 b) { return std::atan2(b.x - a.x, b.z - a.z); }

// The remainder lies between minus pi and pi, so the turn takes the short way. k is the share of
// it covered in this call.
double ease_angle(double from, double to, double k) {
  return from + std::remainder(to - from, 2.0 * std::numbers::pi) * k;
}

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, so an accented letter
// stored in two bytes counts once and does not lengthen a subtitle.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Unit directions turned toward each other by t along the great circle.
engine::Vec3 slerp(engine::Vec3 a, engine::Vec3 b, double t) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives no number.
  const double d = std::clamp(double(engine::dot(a, b)), -1.0, 1.0);
  const double angle = std::acos(d);
  // Almost equal directions would divide by a sine near zero, so they are mixed linearly.
  if (angle < 1e-6) return engine::normalize(lerp(a, b, t));
  const double s = std::sin(angle);
  return a * float(std::sin((1.0 - t) * angle) / s) + b * float(std::sin(t * angle) / s);
}

}  // namespace

// --- The arithmetic ------------------------------------------------------------------------------

double DockShot::sail_distance(int points, double p) {
  // The curve starts at the average speed and comes to rest at the end, as its slope 1 + 2p - 3p²
  // is 1 at 0 and 0 at 1. With 13 points, p 0.5 gives 12 * 0.625 = 7.5 path steps. No points, or a
  // single one, give 0.
  p = std::clamp(p, 0.0, 1.0);
  return std::max(0, points - 1) * (p + p * p - p * p * p);
}

// An arc that is zero at both ends and 0.09 high in the middle, so adding it disturbs neither the
// seat nor the landing mark.
double DockShot::hop(double q) { return 0.09 * std::sin(std::numbers::pi * std::clamp(q, 0.0, 1.0)); }

// Allows 0.15 seconds per character but no less than the given minimum: 40 characters stay for 6
// seconds.
double DockShot::line_seconds(const std::string& text, double least) {
  return std::max(least, 0.15 * double(characters(text)));
}

// The angle at which a perspective camera at GAME_DISTANCE sees the same height as the
// orthographic one, so the change of projection does not alter the size of what lies at that
// distance.
double DockShot::game_fov(double ortho_height) {
  return 2.0 * std::atan(ortho_height / (2.0 * GAME_DISTANCE)) * 180.0 / std::numbers::pi;
}

// At b 0 the result frames the scene like the orthographic game camera, and at b 1 it stands at
// the shot position looking at aim. Direction, centre, distance and visible height are blended
// separately, and the position follows from them, so the blended centre stays in the middle of the
// picture.
engine::Camera DockShot::blend(const engine::Camera& game, engine::Vec3 shot, engine::Vec3 aim,
                               double b) {
  b = std::clamp(b, 0.0, 1.0);
  const double shot_distance = std::max(1e-4f, engine::length(shot - aim));
  const engine::Vec3 game_forward = engine::normalize(game.target - game.position);
  // An orthographic picture does not change in size with distance, so the game camera can be given
  // an aim at a fixed distance along its view.
  const engine::Vec3 game_aim = game.position + game_forward * float(GAME_DISTANCE);
  const engine::Vec3 shot_forward = engine::normalize(aim - shot);
  const double d = GAME_DISTANCE + (shot_distance - GAME_DISTANCE) * b;
  const double game_h = std::max(1e-4, double(game.ortho_height));
  const double shot_h = 2.0 * shot_distance * std::tan(SHOT_FOV / 2.0 * std::numbers::pi / 180.0);
  // Heights are mixed by their logarithms for an even zoom: halfway between 16 and 4 is 8, the
  // same factor from either side.
  const double h = std::exp(std::log(game_h) + (std::log(shot_h) - std::log(game_h)) * b);
  engine::Camera c = game;
  c.projection = engine::Camera::Projection::PERSPECTIVE;
  c.near_plane = SHOT_NEAR;
  const engine::Vec3 forward = slerp(game_forward, shot_forward, b);
  const engine::Vec3 centre = lerp(game_aim, aim, b);
  c.target = centre;
  c.position = centre - forward * float(d);
  c.up = {0.0f, 1.0f, 0.0f};
  // The angle is worked back from the blended height and distance. Blending the angle itself would
  // let the subject swell or shrink on the way.
  c.fov_y_degrees = float(2.0 * std::atan(h / (2.0 * d)) * 180.0 / std::numbers::pi);
  return c;
}

bool DockShot::segment_hits(const engine::Aabb& box, engine::Vec3 a, engine::Vec3 b, float grow) {
  // The slab test over the segment's parameter 0..1.
  double t0 = 0.0, t1 = 1.0;
  // The box is widened by grow on all sides, so a near miss counts as a hit.
  const float lo[3] = {box.min.x - grow, box.min.y - grow, box.min.z - grow};
  const float hi[3] = {box.max.x + grow, box.max.y + grow, box.max.z + grow};
  const float from[3] = {a.x, a.y, a.z}, dir[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to these two faces cannot be divided by its direction. It misses if it
    // starts outside them, and otherwise this axis sets no limit.
    if (std::abs(dir[i]) < 1e-9f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    double u = (lo[i] - from[i]) / dir[i], v = (hi[i] - from[i]) / dir[i];
    // A segment running toward the lower side meets the upper face first, so the two crossings
    // change places.
    if (u > v) std::swap(u, v);
    // t0 and t1 narrow the part of the segment inside the slabs tested so far. They began as 0 and
    // 1, so a box beyond either end is not hit, while a segment wholly inside is.
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

// --- Set-up ---------------------------------------------------------------------------------------

DockArrival::DockArrival() : framework::CinemaFrame("DockArrival") {}
DockArrival::~DockArrival() {
  // The view may have gone first (the scene takes its children down in order): its world and
  // every node the skiff had in it went with it, so the skiff is let go of untouched.
  if (skiff && view_life_.expired()) {
    (void)skiff.release();
    return;
  }
  // The view holds the address of this object's shot, so it has to be let go before the object
  // disappears.
  if (VillageView* vv = scene_ && !view_life_.expired() ? view() : nullptr) vv->shot_camera = nullptr;
  skiff.reset();
}

// Keeps the scene's address and ties the cinema frame's two requests to the run: a skip goes
// straight to finish, an advance to the next line.
void DockArrival::setup(VillageScene& village) {
  scene_ = &village;
  story = DockStory::load();
  skipped.connect(tracker(), [this] { finish(); });
  advance_requested.connect(tracker(), [this] { next_line(); });
  ready = true;
}

// Does not test scene_, so callers must check it first or run after setup.
Village& DockArrival::sim() const { return scene_->sim(); }
// Null before setup and also when the scene shows another kind of view. The run goes on without
// the skiff and the camera in that case, which is why its callers test the result.
VillageView* DockArrival::view() const {
  return scene_ ? dynamic_cast<VillageView*>(scene_->view3d) : nullptr;
}

// --- The dock frame -------------------------------------------------------------------------------

void DockArrival::prepare_stage() {
  // Built apart and moved in at the end, so no marks from an earlier dock remain.
  Frame f;
  Village& v = sim();
  f.site = v.MARKET;
  f.player = story.id_of("player");
  f.host = story.id_of("host");
  f.passenger = story.id_of("passenger");
  if (f.site >= 0) {
    const Cell front = Harbor::FRONT[std::clamp(v.dock_turn(f.site), 0, 3)];
    f.front = {double(front.x), double(front.y)};
    // The front direction turned by a quarter: a front of (0, 1) gives an along of (1, 0).
    f.along = {f.front.y, -f.front.x};
    const std::vector<int> cells = v.footprint(f.site, "market");
    std::vector<int> on_map;
    for (int c : cells)
      if (c >= 0) on_map.push_back(c);
    if (!on_map.empty()) {
      const Cell a = Land::cell(on_map.front()), b = Land::cell(on_map.back());
      // The middle between the first and the last footprint cell, which relies on those two being
      // opposite corners. Cells from (4, 6) to (5, 7) give (4.5, 6.5).
      f.center = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    } else {
      const Cell a = Land::cell(f.site);
      f.center = {double(a.x), double(a.y)};
    }
  }
  IsometricView* iso = scene_->view3d;
  engine::Vec3 sum{};
  int count = 0;
  // A cast mark is given in the dock's own axes, x along it and y out to the front, so the same
  // story fits a dock turned any of four ways. With centre (4.5, 6.5), along (1, 0) and front (0,
  // 1), the mark (0.5, 1) becomes (5.0, 7.5).
  for (const auto& [id, c] : story.cast) {
    const MapPoint p{f.center.x + f.along.x * c.mark.x + f.front.x * c.mark.y,
                     f.center.y + f.along.y * c.mark.x + f.front.y * c.mark.y};
    const double h = (iso ? iso->actor_height(p) : 0.0) + LIFT;
    f.marks[id] = {float(p.x), float(h), float(p.y)};
    // The meeting point the camera looks at is the mean of these three. Other cast members get a
    // mark but do not pull the picture toward them.
    if (id == f.host || id == f.passenger || id == f.player) {
      sum = sum + f.marks[id];
      ++count;
    }
  }
  f.meeting = count > 0 ? sum * (1.0f / float(count)) : flat(f.center);
  frame_of_dock = std::move(f);
}

// An id without a mark gets the meeting point, so callers receive a usable place for a cast member
// the story lacks.
engine::Vec3 DockArrival::mark(const std::string& id) const {
  const auto it = frame_of_dock.marks.find(id);
  return it == frame_of_dock.marks.end() ? frame_of_dock.meeting : it->second;
}

// --- The offer ------------------------------------------------------------------------------------

ShipRecord* DockArrival::arrival_ship() const {
  // Looks for a ship bound for this market today that is neither on its way out nor held. The
  // pointer leads into the fleet array and must not be kept across a change to it.
  Village& v = sim();
  if (!v.fleet.is_array()) return nullptr;
  for (ShipRecord& ship : v.fleet) {
    // The market is tested too because a ship without a site reads as -1, which would equal a
    // missing market.
    if (engine::get_int(ship, "site", -1) != v.MARKET || v.MARKET < 0) continue;
    if (engine::get_int(ship, "voyage_day", -1) != v.day) continue;
    if (engine::get_text(ship, "phase") == "outbound" || engine::get_bool(ship, "held")) continue;
    return &ship;
  }
  return nullptr;
}

bool DockArrival::available() const {
  if (active() || !scene_) return false;
  Village& v = sim();
  const BuildingRecord* dock = v.MARKET >= 0 ? v.house(v.MARKET) : nullptr;
  if (!dock || engine::get_text(*dock, "arrival_story") != "pending") return false;
  if (engine::get_bool(*dock, "ruined")) return false;
  if (v.clock < Harbor::DAWN || v.clock >= Harbor::CLOSE) return false;
  if (arrival_ship()) return true;
  // With no ship yet, the offer still stands if the merchant has not come today and the fleet is
  // empty. start_arrival then calls for the ship itself.
  return v.merchant_day != v.day && (!v.fleet.is_array() || v.fleet.empty());
}

// Counts time toward the offer. Losing the offer starts the count over, while being blocked merely
// holds it, so a short interruption does not cost the time already waited.
bool DockArrival::ready_to_begin(double dt, bool blocked) {
  if (!available()) {
    reaction = 0.0;
    return false;
  }
  if (blocked) return false;
  reaction += dt;
  if (reaction < story.reaction_seconds) return false;
  reaction = 0.0;
  return true;
}

// --- The start ------------------------------------------------------------------------------------

bool DockArrival::start_arrival() {
  // Returns false before anything is staged if no fitting ship can be had. Otherwise it places the
  // figures, prepares the skiff and the camera, and plays a first tick of zero length so that
  // everything stands in place at once.
  if (active() || !scene_) return false;
  Village& v = sim();
  if (!v.fleet.is_array() || v.fleet.empty()) Harbor::arrival(v);
  ShipRecord* ship = arrival_ship();
  if (!ship) return false;
  // The index is kept instead of the pointer, because the array may move its records before finish
  // needs the ship.
  story_ship_index_ = int(ship - &v.fleet[0]);
  story_ship_id_ = engine::get_int(*ship, "id", -1);

  // Comes before place_residents, which reads the marks made here.
  prepare_stage();
  place_residents();
  if (host_) host_->show();
  if (passenger_) passenger_->show();  // she rows the skiff in herself

  // The voyage: the route's last points (the whole route when it is shorter).
  voyage = *ship;
  const engine::Value* path = engine::find(*ship, "path");
  engine::Value points = engine::Value::array();
  if (path && path->is_array()) {
    const std::size_t n = path->size();
    // Cut down in the copy alone, so the ship's own record keeps its whole route. With 40 points
    // and 12 approach cells, points 28 to 39 remain.
    const std::size_t keep = std::min<std::size_t>(n, std::size_t(story.approach_cells));
    for (std::size_t i = n - keep; i < n; ++i) points.push_back((*path)[i]);
  }
  voyage["path"] = points;

  scene_->pioneer.stop_for_story();
  scene_->clear_work_hold();
  scene_->cancel_placement();
  if (scene_->world) scene_->world->display(0.0);
  VillageView* vv = view();
  if (vv) vv->sync(0.0);

  if (vv) {
    // A token of the view's lifetime, by which the destructor can tell whether the skiff's nodes
    // still exist.
    view_life_ = vv->life();
    skiff = std::make_unique<Ferry>(vv->world3d, vv->root, MerchantFleet::BLADE_DISTANCE,
                                    [vv](const MaterialDescription& d) { return vv->model_paint(d); });
    // The skiff's own cycle is turned off because tick sets the stroke, in step with the rower's
    // hands.
    skiff->runs_cycle = false;
    // The regular fleet is hidden while the skiff plays the arriving ship, which would be seen
    // twice otherwise. finish shows it again.
    if (scene_->fleet_view && scene_->fleet_view->fleet_root)
      if (engine::Node3D* n = vv->world3d.node(scene_->fleet_view->fleet_root)) n->visible = false;
  }
  prepare_sightlines();

  shot = vv ? vv->camera : engine::Camera{};
  shot.projection = engine::Camera::Projection::PERSPECTIVE;
  shot.fov_y_degrees = DockShot::SHOT_FOV;
  shot.near_plane = DockShot::SHOT_NEAR;
  return_from = shot;

  // Everything but the 3D view and the cut-scene itself goes out of sight.
  std::vector<engine::ui::ControlRef> hud;
  if (vv && vv->progress_display()) hud.emplace_back(vv->progress_display());
  for (std::size_t i = 0; i < scene_->child_count(); ++i) {
    auto* c = dynamic_cast<engine::ui::Control*>(scene_->child(i));
    if (c && c != scene_->map_frame) hud.emplace_back(c);
  }
  // The map frame itself has to stay because it holds the 3D view, so its children are gone
  // through one by one.
  if (scene_->map_frame) {
    for (std::size_t i = 0; i < scene_->map_frame->child_count(); ++i) {
      auto* c = dynamic_cast<engine::ui::Control*>(scene_->map_frame->child(i));
      if (c && c != scene_->view3d && c != scene_->wash) hud.emplace_back(c);
    }
  }
  elapsed = 0.0;
  // A negative closing time means the return has not begun, and a line index of -1 that no line
  // has.
  closing_time = -1.0;
  line_time = 0.0;
  line_index = -1;
  talking = stepping = staged = false;
  speaker.clear();
  blend_amount = sail_progress = landing_step = 0.0;
  shot_current = false;
  // Set before the first tick below, which would return at once without it.
  running_ = true;
  enter(hud);
  fit_frame();
  tick(0.0);
  return true;
}

// --- Each frame -----------------------------------------------------------------------------------

void DockArrival::stage_player() {
  // Runs once per arrival. tick calls it when the camera has mostly left the game view, and finish
  // calls it again so that an early skip still puts the player on the mark.
  if (staged) return;
  staged = true;
  Village& v = sim();
  const engine::Vec3 at = mark(frame_of_dock.player);
  v.player["x"] = at.x;
  v.player["y"] = at.z;
  v.player["facing"] = face_other(at, mark(frame_of_dock.passenger));
  if (VillageView* vv = view()) vv->sync(0.0);
}

// Turns by a share that depends on the elapsed time and not on the frame count. A dt of zero
// leaves the yaw as it is.
void DockArrival::turn_to(VillageFigure& figure, engine::Vec3 target, double dt, double rate) {
  const double to = std::atan2(target.x - figure.point.x, target.z - figure.point.y);
  figure.yaw = ease_angle(figure.yaw, to, 1.0 - std::exp(-rate * dt));
}

void DockArrival::fit_frame() {
  // Laid out over the scene at once, not only at the interface's next layout pass, so the
  // first frame of the bars has their size (twice: wrapped subtitles learn their width, then
  // their height).
  if (!scene_ || !frame()) return;
  for (int pass = 0; pass < 2; ++pass) frame()->layout(scene_->size());
}

void DockArrival::tick(double dt) {
  if (!active() || !scene_ || !running_) return;
  fit_frame();
  VillageView* vv = view();
  if (vv) {
    vv->water_clock += dt;
    vv->sync_camera();  // the game camera the blend starts from, fitted to the panel
  }
  const engine::Camera game = vv ? vv->camera : engine::Camera{};

  if (closing_time >= 0.0) {
    // The return: from the shot back to the game camera, then the bars open.
    closing_time += dt;
    const double r = smooth(0.0, story.camera_blend_seconds, closing_time);
    const engine::Vec3 from_fwd = engine::normalize(return_from.target - return_from.position);
    const engine::Vec3 to_fwd = engine::normalize(game.target - game.position);
    shot = return_from;
    // Position and direction are blended apart, and the target is rebuilt from them, so the view
    // swings evenly while the camera travels.
    shot.position = lerp(return_from.position, game.position, r);
    shot.target = shot.position + slerp(from_fwd, to_fwd, r) * float(DockShot::GAME_DISTANCE);
    shot.fov_y_degrees = float(return_from.fov_y_degrees +
                               (DockShot::game_fov(game.ortho_height) - return_from.fov_y_degrees) * r);
    const engine::Vec3 meeting = frame_of_dock.meeting + engine::Vec3{0.0f, 0.27f, 0.0f};
    if (vv) vv->update_atmosphere(shot, lerp(meeting, game.target, r));
    // Once the blend is complete the view gets its own camera back, and the bars open over the
    // ordinary game picture.
    shot_current = r < 1.0;
    if (vv) vv->shot_camera = shot_current ? &shot : nullptr;
    // The bars wait for the camera. With a blend of 1.5 seconds and bars of 0.5 they start to open
    // at 1.5 and are gone at 2.0, which calls finish.
    const double bars = 1.0 - smooth(story.camera_blend_seconds,
                                     story.camera_blend_seconds + story.bars_seconds, closing_time);
    set_bars(float(bars));
    if (host_) host_->sync_actor(dt);
    if (passenger_) passenger_->sync_actor(dt);
    if (bars <= 0.0) finish();
    return;
  }

  elapsed += dt;
  set_bars(float(smooth(0.0, story.bars_seconds, elapsed)));
  // Time since the bars closed. It stays at 0 until then, after which the camera blend and the
  // sail start together.
  const double v = std::max(0.0, elapsed - story.bars_seconds);
  const double b = smooth(0.0, story.camera_blend_seconds, v);
  blend_amount = b;
  if (b > 0.8) stage_player();

  // Sailing.
  const engine::Value* path = engine::find(voyage, "path");
  const int points = path && path->is_array() ? int(path->size()) : 0;
  const double p = std::clamp(v / story.sail_seconds, 0.0, 1.0);
  sail_progress = p;
  const double distance = DockShot::sail_distance(points, p);
  const MapPoint at = Harbor::position_at(voyage, distance);
  const MapPoint tangent = Harbor::position_tangent(voyage, distance);
  skiff_at = {float(at.x), float(IsometricView::WATERLINE + 0.009 * std::sin(4.0 * elapsed)),
              float(at.y)};
  // The skiff's yaw is 0 along +x, while a figure's is 0 along +y, so the passenger's heading
  // below uses the arctangent the other way round. Without a direction the last yaw is kept.
  if (tangent.x != 0.0 || tangent.y != 0.0) skiff_yaw = -std::atan2(tangent.y, tangent.x);
  if (skiff) {
    skiff->place(skiff_at, float(skiff_yaw));
    // The phase 4.6 * elapsed is the same one given to the rower below, which keeps hands and oars
    // together. The second value falls to 0 over the last 16 percent of the sail.
    skiff->set_stroke(4.6 * elapsed, 1.0 - smooth(0.84, 1.0, p));
    // Taken after the skiff is placed, so the rower sits on this frame's hull and bobs with it.
    seat = engine::transform_point(skiff->world.global_transform(skiff->node), Ferry::ROWER_STANCE);
  } else {
    seat = skiff_at;
  }

  // Landing: the hop from the skiff onto the dock.
  const double q = std::clamp((v - story.sail_seconds) / story.landing_seconds, 0.0, 1.0);
  landing_step = q;
  const engine::Vec3 own_mark = mark(frame_of_dock.passenger);
  const engine::Vec3 host_mark = mark(frame_of_dock.host);
  const engine::Vec3 player_mark = mark(frame_of_dock.player);
  // Happens once, in the first frame of the step ashore.
  if (q > 0.0 && !stepping) {
    stepping = true;
    if (rowing) rowing->active = false;  // her hands leave the oars for the step ashore
    if (passenger_) passenger_->play_travel(false, 1.0);
  }
  // The step starts from the seat and ends on her mark. The hop is added on top and is zero at
  // both ends.
  engine::Vec3 passenger_at = stepping ? lerp(seat, own_mark, q) : seat;
  if (stepping) passenger_at.y += float(DockShot::hop(q));
  if (passenger_) {
    passenger_->place(on_map(passenger_at));
    // The figure stands on the ground by itself, so rise is just what is left of the wanted height
    // after the ground and LIFT are taken off.
    passenger_->rise = passenger_at.y - (passenger_->ground ? passenger_->ground(on_map(passenger_at)) : 0.0) -
                       VillageFigure::LIFT;
    // Ashore she turns to the host, during the step toward her mark, and aboard she follows the
    // skiff's course. Before the sail she takes the heading at once, since there is nothing to
    // turn from.
    if (q >= 1.0) {
      turn_to(*passenger_, host_mark, dt);
    } else if (stepping) {
      turn_to(*passenger_, own_mark, dt);
    } else {
      const double heading = std::atan2(tangent.x, tangent.y);
      passenger_->yaw = v <= 0.0 ? heading : ease_angle(passenger_->yaw, heading, 1.0 - std::exp(-6.0 * dt));
    }
  }

  // During the conversation the player looks at whoever speaks, the host at the passenger.
  if (talking) {
    Village& vs = sim();
    // While the passenger speaks the player looks at her, and at the host for other speakers, the
    // player's own lines included.
    const engine::Vec3 look = speaker == frame_of_dock.passenger ? own_mark : host_mark;
    const double to = face_other(player_mark, look);
    vs.player["facing"] =
        ease_angle(engine::get_real(vs.player, "facing"), to, 1.0 - std::exp(-4.0 * dt));
    if (host_) turn_to(*host_, passenger_at, dt);
  }

  // The shot.
  const engine::Vec3 up{0.0f, 0.27f, 0.0f};
  engine::Vec3 aim = passenger_at + up;
  // Begins at 52 percent of the sail, moving the camera from its river place to its landing place
  // and the aim partly toward the group.
  const double c = smooth(0.52, 1.0, p);
  const engine::Vec3 group = frame_of_dock.meeting + up;
  engine::Vec3 offset = lerp(story.river_camera, story.landing_camera, c);
  aim = lerp(aim, group, 0.48 * c);
  if (stepping) {
    // Continues from the landing view during the step, since k is still 0 as it begins. When q
    // reaches 1 the aim is the group itself and the offset that of the conversation.
    const double k = smooth(0.25, 1.0, q);
    offset = lerp(offset, story.conversation_camera, k);
    aim = lerp(aim, group, k);
  }
  const engine::Vec3 along = flat(frame_of_dock.along), front = flat(frame_of_dock.front);
  // The offset is in the dock's axes: x along it, y up and z out to the front, so the shot turns
  // with the dock.
  const engine::Vec3 shot_at = aim + along * offset.x + engine::Vec3{0.0f, offset.y, 0.0f} +
                               front * offset.z;
  if (host_) host_->sync_actor(dt);
  if (passenger_) passenger_->sync_actor(dt);
  // Tried in each frame before the step, because the figure may not have an animator yet or may
  // have been given a new character.
  if (!stepping) take_the_oars();
  if (rowing) rowing->stroke = float(4.6 * elapsed);

  if (b > 0.0) {
    shot = DockShot::blend(game, shot_at, aim, b);
    // Keeps the far plane at least as deep as the game's, so distant ground is not cut off in the
    // shot.
    shot.far_plane = std::max(shot.far_plane, game.far_plane);
    shot_current = true;
    if (vv) {
      vv->shot_camera = &shot;
      vv->update_atmosphere(shot, aim);
    }
    // Waits until the camera is nearly in place, because the test runs from the shot's position
    // and would hide things along the whole way there.
    if (b > 0.8) clear_sightlines();
  }

  // The conversation, once she stands on the dock.
  if (q >= 1.0 && !talking) {
    // Set before play_lines, because next_line does nothing while it is false.
    talking = true;
    if (passenger_) passenger_->play("Idle");
    play_lines();
  } else if (talking && line_index >= 0 && line_index < int(story.lines.size())) {
    line_time += dt;
    const std::string text = engine::tr(story.lines[line_index].text);
    // Lines move on by themselves after their reading time. A press of the player reaches
    // next_line as well.
    if (line_time >= DockShot::line_seconds(text)) next_line();
  }
}

void DockArrival::play_lines() {
  framework::DialogueParticipants people;
  for (const auto& [id, c] : story.cast) {
    framework::DialogueParticipantRecord r;
    r.name = c.name;
    r.ink = c.ink;
    people[id] = r;
  }
  std::vector<framework::DialoguePageRecord> turns;
  for (std::size_t i = 0; i < story.lines.size(); ++i) {
    framework::DialoguePageRecord page;
    page.id = "dock_" + std::to_string(i);
    page.who = story.lines[i].who;
    page.text = engine::tr(story.lines[i].text);
    page.subtitle = true;
    turns.push_back(std::move(page));
  }
  line_index = 0;
  line_time = 0.0;
  // With no lines the timer in tick would have nothing to end the conversation, so the return
  // starts right away.
  if (turns.empty()) {
    begin_return();
    return;
  }
  speaker_turn(story.lines[0].who);
  dialogue()->play_conversation(people, turns, true);
}

// --- The conversation and the return ---------------------------------------------------------------

void DockArrival::speaker_turn(const std::string& who) {
  // Both figures get the line together with whether it is theirs, so one speaks while the other
  // listens for the same length of time.
  speaker = who;
  if (line_index < 0 || line_index >= int(story.lines.size())) return;
  const std::string text = engine::tr(story.lines[line_index].text);
  const double seconds = DockShot::line_seconds(text);
  if (host_) host_->perform_dialogue_line(text, who == frame_of_dock.host, seconds);
  if (passenger_) passenger_->perform_dialogue_line(text, who == frame_of_dock.passenger, seconds);
}

// Reached from the timer and from the player's request. The line time is reset so that the new
// line gets its full reading time, and a request during the return is ignored.
void DockArrival::next_line() {
  if (!active() || !talking || closing_time >= 0.0) return;
  line_time = 0.0;
  ++line_index;
  if (line_index >= int(story.lines.size())) {
    dialogue()->dismiss();
    begin_return();
    return;
  }
  speaker_turn(story.lines[line_index].who);
  dialogue()->advance();
}

// The shot is frozen as the starting point of the way back. A second call changes nothing, so the
// blend cannot restart.
void DockArrival::begin_return() {
  if (!active() || closing_time >= 0.0) return;
  closing_time = 0.0;
  return_from = shot;
  if (host_) host_->end_dialogue_performance();
  if (passenger_) passenger_->end_dialogue_performance();
  // The game camera is moved to the dock now, while it is out of sight, so the blend ends on the
  // same view that finish sets.
  center_on_party();
}

void DockArrival::center_on_party() {
  if (!scene_ || !scene_->world || !scene_->map_frame) return;
  World& w = *scene_->world;
  const engine::ui::vec2 area = scene_->map_frame->size();
  const engine::Vec3 at = mark(frame_of_dock.player);
  w.focus = {at.x, at.z};
  // fit may change the scale, so the position is worked out after it.
  w.fit({area.x, area.y});
  const MapPoint f = Land::iso(w.focus);
  // Puts the focus in the middle of the panel: for an area of 800 by 600, a projected focus of
  // (100, 40) and scale 2, the position is (200, 220).
  w.position = {0.5 * area.x - f.x * w.scale, 0.5 * area.y - f.y * w.scale};
  if (scene_->view3d) scene_->view3d->sync_camera();
}

// Reached at the end of the return or by a skip at an earlier moment, so it sets the final state
// in full instead of relying on what tick has done.
void DockArrival::finish() {
  if (!active() || !scene_) return;
  Village& v = sim();
  if (BuildingRecord* dock = v.MARKET >= 0 ? v.house(v.MARKET) : nullptr) {
    (*dock)["arrival_story"] = "seen";
    (*dock)["merchant_met"] = true;
  }
  stage_player();
  const engine::Vec3 own_mark = mark(frame_of_dock.passenger);
  // Read before place_residents resets the yaw, so a passenger who has been talking does not snap
  // round. After an early skip she faces the host.
  const double facing = talking && passenger_ ? passenger_->yaw
                                              : face_other(own_mark, mark(frame_of_dock.host));
  place_residents();
  if (passenger_) {
    passenger_->yaw = facing;
    passenger_->rise = 0.0;
    passenger_->end_dialogue_performance();
  }
  if (host_) host_->end_dialogue_performance();
  // The rowing hook is removed here too, since a skip can come while she is still at the oars.
  leave_the_oars();
  restore_sightlines();
  shot_current = false;
  VillageView* vv = view();
  if (vv) vv->shot_camera = nullptr;

  // The ship lies moored at the end of its route, turned along its last reach, its goods sold.
  if (story_ship_index_ >= 0 && v.fleet.is_array() && story_ship_index_ < int(v.fleet.size())) {
    ShipRecord& ship = v.fleet[std::size_t(story_ship_index_)];
    const engine::Value* path = engine::find(voyage, "path");
    const double last = path && path->is_array() && !path->empty() ? double(path->size() - 1) : 0.0;
    // The shortened copy ends where the full route does, so its last direction is the one the
    // moored ship needs.
    const MapPoint t = Harbor::position_tangent(voyage, last);
    if (t.x != 0.0 || t.y != 0.0) ship["yaw"] = -std::atan2(t.y, t.x);
    Harbor::complete_arrival(v, ship);
  }
  story_ship_index_ = -1;

  // The skiff goes before the fleet is shown again, so the two are not seen together. The fleet is
  // then synced from the record that has just been completed.
  skiff.reset();
  if (vv && scene_->fleet_view && scene_->fleet_view->fleet_root)
    if (engine::Node3D* n = vv->world3d.node(scene_->fleet_view->fleet_root)) n->visible = true;
  if (scene_->fleet_view && scene_->fleet_view->sim) scene_->fleet_view->sync(true);
  if (scene_->world) scene_->world->display(0.0);
  if (vv) vv->sync(0.0);
  center_on_party();
  closing_time = -1.0;
  talking = stepping = false;
  running_ = false;
  leave();
  scene_->sync_world_pause();
}

// Does nothing if this character already rows. When the figure has a new character, the old hold
// is released first, then the rowing is installed on the new one with the skiff's grips.
void DockArrival::take_the_oars() {
  Actor* actor = passenger_ && skiff ? passenger_->actor() : nullptr;
  if (!actor || actor == rower_ || !actor->animator()) return;
  leave_the_oars();
  rower_ = actor;
  // Remembered so that leave_the_oars can put the character's setting back.
  rower_trimmed_ = actor->trim_covered_skin;
  rowing = std::make_shared<Rowing>();
  Rowing::install(*actor, rowing);
  rowing->left_grip = skiff->grips()[0];
  rowing->right_grip = skiff->grips()[1];
  rowing->stroke = float(4.6 * elapsed);
  actor->process(0.0f);  // the grips taken at once, not a frame late
}

void DockArrival::leave_the_oars() {
  // Only a character still her figure's is touched: one the view released has gone.
  Actor* actor = passenger_ && !passenger_alive_.expired() ? passenger_->actor() : nullptr;
  // The comparison makes sure the hook is taken from the character it was put on. If that one has
  // been replaced, only the pointers held here are dropped.
  if (rowing && actor && actor == rower_ && actor->animator()) {
    actor->animator()->remove_hook(rowing.get());
    actor->set_trim_covered_skin(rower_trimmed_);
  }
  rowing.reset();
  rower_ = nullptr;
}

// --- Host and passenger ----------------------------------------------------------------------------

VillageFigure* DockArrival::make_actor(const std::string& id, const std::string& role) {
  // A cast entry without an appearance, or no entry at all, gives the passenger the wharf
  // merchant's own look.
  const auto it = story.cast.find(id);
  auto figure = std::make_unique<VillageFigure>(role == "host" ? "guide" : "resident");
  if (role == "passenger") {
    figure->look = it != story.cast.end() && it->second.appearance
                       ? *it->second.appearance
                       : Village::wharf_merchant_appearance();
  }
  IsometricView* iso = scene_->view3d;
  figure->view = iso;
  figure->ground = [iso](MapPoint p) { return iso ? iso->actor_height(p) : 0.0; };
  figure->play("Idle");
  // The scene's figure parent owns the figure. The pointer returned is watched through a lifetime
  // token by place_residents.
  return scene_->figure_parent()->add_child(std::move(figure));
}

void DockArrival::place_residents() {
  if (!scene_) return;
  // Figures can be freed with their parent, so a pointer whose token has expired is cleared and
  // the figure made anew below.
  if (host_alive_.expired()) host_ = nullptr;
  if (passenger_alive_.expired()) passenger_ = nullptr;
  if (!host_) {
    host_ = make_actor(frame_of_dock.host, "host");
    host_alive_ = host_->tracker().token();
  }
  if (!passenger_) {
    passenger_ = make_actor(frame_of_dock.passenger, "passenger");
    passenger_alive_ = passenger_->tracker().token();
  }
  const engine::Vec3 own = mark(frame_of_dock.passenger), player = mark(frame_of_dock.player);
  const engine::Vec3 host_mark = mark(frame_of_dock.host);
  // The passenger faces the player's mark and the host faces the passenger. finish puts her
  // earlier yaw back after this call if she had been talking.
  passenger_->place(on_map(own));
  passenger_->yaw = face_other(own, player);
  passenger_->rise = 0.0;
  passenger_->play("Idle");
  host_->place(on_map(host_mark));
  host_->yaw = face_other(host_mark, own);
  host_->play("Idle");
  Village& v = sim();
  v.wharf_merchant();
  // The merchant's record is given the same place and yaw as her figure, so the two agree.
  if (v.dock_merchant.is_object() && !v.dock_merchant.empty()) {
    v.dock_merchant["x"] = own.x;
    v.dock_merchant["y"] = own.z;
    v.dock_merchant["idle_yaw"] = face_other(own, player);
  }
}

// Keeps host and passenger in step with the day outside an arrival. They are shown while the
// merchant is at an intact dock and hidden otherwise.
void DockArrival::sync_residents() {
  if (active() || !scene_) return;
  if (host_alive_.expired()) host_ = nullptr;
  if (passenger_alive_.expired()) passenger_ = nullptr;
  Village& v = sim();
  const BuildingRecord* dock = v.MARKET >= 0 ? v.house(v.MARKET) : nullptr;
  const bool open = dock && !engine::get_bool(*dock, "ruined");
  const bool ashore = open && Harbor::merchant_at_dock(v);
  // The stage is rebuilt just when a figure is missing or the market stands on another site, so
  // figures already in place are not reset with each call.
  if (ashore && (!host_ || !passenger_ || frame_of_dock.site != v.MARKET)) {
    prepare_stage();
    place_residents();
  }
  if (host_) host_->set_visible(ashore);
  if (passenger_) passenger_->set_visible(ashore);
}

// Null for a hidden host as well as a missing one. passenger() differs: it returns her even while
// she is hidden.
VillageFigure* DockArrival::host() const {
  if (!host_ || host_alive_.expired() || !host_->visible()) return nullptr;
  return host_;
}

VillageFigure* DockArrival::passenger() const {
  return passenger_alive_.expired() ? nullptr : passenger_;
}

// The line is performed for at least 2.4 seconds, so a greeting of 10 characters, which would take
// 1.5, is held longer. The host takes part as the listener.
void DockArrival::start_greeting(const std::string& text) {
  if (!passenger_ || passenger_alive_.expired()) return;
  greeting = true;
  const double seconds = DockShot::line_seconds(text, 2.4);
  passenger_->perform_dialogue_line(text, true, seconds);
  if (host_ && !host_alive_.expired()) host_->perform_dialogue_line(text, false, seconds);
}

// Merchant and player turn to each other and the host turns to the merchant. The figures are
// synced here because tick does not get that far outside an arrival.
void DockArrival::turn_during_greeting(double dt) {
  if (!greeting || !passenger_ || passenger_alive_.expired()) return;
  Village& v = sim();
  const engine::Vec3 player{float(engine::get_real(v.player, "x")), 0.0f,
                            float(engine::get_real(v.player, "y"))};
  const engine::Vec3 merchant = flat(passenger_->point);
  turn_to(*passenger_, player, dt);
  if (host_ && !host_alive_.expired()) turn_to(*host_, merchant, dt);
  const double to = face_other(player, merchant);
  v.player["facing"] =
      ease_angle(engine::get_real(v.player, "facing"), to, 1.0 - std::exp(-5.0 * dt));
  passenger_->sync_actor(dt);
  if (host_ && !host_alive_.expired()) host_->sync_actor(dt);
}

// The flag makes a second call harmless, and it stops the turning as well.
void DockArrival::end_greeting() {
  if (!greeting) return;
  greeting = false;
  if (passenger_ && !passenger_alive_.expired()) passenger_->end_dialogue_performance();
  if (host_ && !host_alive_.expired()) host_->end_dialogue_performance();
}

// --- Sightlines ------------------------------------------------------------------------------------

void DockArrival::prepare_sightlines() {
  sightlines.clear();
  VillageView* vv = view();
  if (!vv || !vv->props) return;
  engine::World& w = vv->world3d;
  const double reach = double(story.approach_cells) + SIGHTLINE_REACH;
  const engine::Vec3 centre = frame_of_dock.meeting;
  const auto near = [&](engine::Vec3 p) {
    return std::hypot(p.x - centre.x, p.z - centre.z) <= reach;
  };
  // Each mesh's bounds go to the prop (a direct child of the props node) it belongs to.
  std::map<engine::NodeId, engine::Aabb> boxes;
  w.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.kind != engine::Node3D::Kind::MESH || !n.mesh) return;
    engine::NodeId top = id;
    // Climbs from the mesh to the prop below the props node, at most 16 steps. A mesh found under
    // no prop is left out.
    for (int depth = 0; depth < 16 && top; ++depth) {
      const engine::Node3D* t = w.node(top);
      if (!t) return;
      if (t->parent == vv->props) break;
      top = t->parent;
    }
    const engine::Node3D* t = top ? w.node(top) : nullptr;
    if (!t || t->parent != vv->props) return;
    // Meshes of one prop share one box in world space, so the prop is tested and hidden as a
    // whole.
    engine::Aabb& box = boxes[top];
    const engine::Aabb b = engine::transform_aabb(w.global_transform(id), n.mesh->bounds());
    box.add(b.min);
    box.add(b.max);
  });
  for (const auto& [id, box] : boxes) {
    // Plants are those with a slot in the resource batches. They skip the visibility, height and
    // ownership tests below.
    const bool plant = vv->resource_batches.slots.contains(id);
    const engine::Mat4 at = w.global_transform(id);
    if (!near(engine::translation_of(at))) continue;
    if (plant) {
      sightlines.push_back({box, id, true, w.node(id)->transform, false});
      continue;
    }
    if (!w.visible_in_tree(id) || box.max.y - box.min.y < SIGHTLINE_HEIGHT) continue;
    // What belongs to the dock's own site stays in the shot, as the scene plays on it.
    const auto owner = vv->ownership.find(id);
    if (owner != vv->ownership.end() && owner->second == frame_of_dock.site) continue;
    sightlines.push_back({box, id, false, w.node(id)->transform, false});
  }
}

void DockArrival::clear_sightlines() {
  VillageView* vv = view();
  if (!vv) return;
  engine::World& w = vv->world3d;
  // Raises the ends from the feet to the body, so low things at ground level do not count as
  // blocking.
  const engine::Vec3 lift{0.0f, 0.35f, 0.0f};
  const engine::Vec3 ends[3] = {
      (host_ ? engine::Vec3{float(host_->point.x), float(host_->height()), float(host_->point.y)}
             : mark(frame_of_dock.host)) + lift,
      mark(frame_of_dock.player) + lift,
      (passenger_ ? engine::Vec3{float(passenger_->point.x), float(passenger_->height()),
                                 float(passenger_->point.y)}
                  : mark(frame_of_dock.passenger)) + lift};
  for (Sightline& s : sightlines) {
    // Once hidden a prop stays so until the scene ends, which avoids flicker as the camera and the
    // passenger move.
    if (s.hidden) continue;
    bool hit = false;
    for (const engine::Vec3& end : ends)
      hit = hit || DockShot::segment_hits(s.bounds, shot.position, end, SIGHTLINE_GROW);
    if (!hit) continue;
    engine::Node3D* n = w.node(s.node);
    if (!n) continue;
    s.hidden = true;
    // A plant is drawn through its batch, so it is lowered out of sight and the batch told of it.
    // The shift is multiplied on the left and so runs straight down in the parent's space,
    // whatever the plant's own turn. Other props are just made invisible.
    if (s.plant) {
      w.set_transform(s.node, engine::multiply(engine::translation({0.0f, -PLANT_DROP, 0.0f}),
                                               s.transform));
      vv->resource_batches.update_prop(s.node);
    } else {
      n->visible = false;
    }
  }
}

// Undoes what clear_sightlines did, for hidden props whose node still exists. Plants get their
// saved transform back instead of being raised again, so no error can build up.
void DockArrival::restore_sightlines() {
  if (VillageView* vv = view()) {
    engine::World& w = vv->world3d;
    for (const Sightline& s : sightlines) {
      if (!s.hidden || !w.node(s.node)) continue;
      if (s.plant) {
        w.set_transform(s.node, s.transform);
        vv->resource_batches.update_prop(s.node);
      } else {
        w.node(s.node)->visible = true;
      }
    }
  }
  // Emptied even without a view, so a later call has nothing to restore twice.
  sightlines.clear();
}

}  // namespace vellmar
