// The avatar's motion: collision against the land, walking out of obstacles, motion from input
// in small sub-steps, the per-frame step and the camera's follow.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Cells are centred on whole coordinates: x from 2.5 up to just below 3.5 belongs to cell 3.
Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Turns the angle toward the goal by at most `step` radians, the shorter way round.
double turn_toward(double from, double goal, double step) {
  // The remainder lies within half a turn either way. From 3.0 to -3.0 the plain difference is
  // -6.0, but the result is about +0.28, the short way across the seam.
  double diff = std::remainder(goal - from, 2.0 * std::numbers::pi);
  diff = std::clamp(diff, -step, step);
  return from + diff;
}

}  // namespace

// The callbacks hold this, so the avatar must stay at its address while the links live.
void Pioneer::start(Village& village, World* layer) {
  sim = &village;
  world = layer;
  impact_link_ = village.impact.connect(
      [this](const engine::Value& target, int amount) { _on_impact(target, amount); });
  slot_link_ = village.hotbar_selection_changed.connect([this] { _on_slot_changed(); });
}

MapPoint Pioneer::point() const {
  if (!sim) return {};
  return {engine::get_real(sim->player, "x"), engine::get_real(sim->player, "y")};
}

// Units left in the deposit on the tile, 0 where there is none. The world layer's spots decide
// when a layer is set, otherwise the ground itself. A tile with no number recorded under the
// player's nodes counts as untouched and gives the full yield.
int Pioneer::remaining(int tile) const {
  if (!sim || tile < 0 || tile >= Land::CELL_COUNT) return 0;
  std::string kind;
  if (world) {
    const auto at = world->resource_spots.find(tile);
    if (at != world->resource_spots.end()) kind = at->second;
  } else if (deposit_ground(*sim, tile)) {
    kind = FieldNodes::kind_at(tile);
  }
  if (kind.empty()) return 0;
  const int full = FieldNodes::full_yield(kind);
  if (!sim->player.is_object()) return full;
  const engine::Value* nodes = engine::find(sim->player, "nodes");
  const engine::Value* left = nodes ? engine::find(*nodes, std::to_string(tile)) : nullptr;
  const int value = left && left->is_number() ? static_cast<int>(engine::to_int(*left)) : full;
  // Keeps a stored count from going below zero or above the kind's current yield.
  return std::clamp(value, 0, full);
}

bool Pioneer::_walkable(MapPoint p) const {
  const Cell c = cell_of(p);
  // These cells are open even where they lie off the land grid or the footpaths call them solid.
  if (Land::TOWN_PATH.contains(c) || Land::COAST_MOUTH.contains(c)) return true;
  return Land::index(c) >= 0 && !sim->land.footpaths.is_solid(c);
}

// Tests the centre and four points FOOT_RADIUS away, then the rails, and last the lockers and the
// deposit of the centre's own cell. Every free-position search in this class relies on this test.
bool Pioneer::_fits(MapPoint p) const {
  if (!sim) return false;
  if (!_walkable(p) || sim->land.hits_rail(p, FOOT_RADIUS)) return false;
  for (const MapPoint d : {MapPoint{FOOT_RADIUS, 0}, MapPoint{-FOOT_RADIUS, 0},
                           MapPoint{0, FOOT_RADIUS}, MapPoint{0, -FOOT_RADIUS}}) {
    if (!_walkable({p.x + d.x, p.y + d.y})) return false;
  }
  const int tile = Land::index(cell_of(p));
  // Off the grid there is no tile to look up lockers or deposits for.
  if (tile < 0) return true;
  for (int quarter = 1; quarter <= 4; ++quarter) {
    // A quarter lot's key packs quarter and tile together: tile 7 in quarter 2 is 2 * CELL_COUNT +
    // 7.
    const int site = quarter * Land::CELL_COUNT + tile;
    const engine::Value* house = engine::find(sim->houses, std::to_string(site));
    if (house && engine::get_text(*house, "kind") == "locker" &&
        distance(Land::lot_point(site), p) < 0.25)
      return false;
  }
  const std::string& kind = FieldNodes::kind_at(tile);
  if (kind.empty()) return true;
  const double r = FieldNodes::solid_radius(kind, tile);
  // A deposit blocks only while something is left in it, so a cleared tile can be walked through.
  return !(r > 0 && remaining(tile) > 0 && distance(FieldNodes::deposit_point(tile), p) < r);
}

// Searches cell centres in growing square rings around the nearest grid cell. The first fit in a
// ring wins, so it need not be the closest by straight distance. If nothing fits, the point comes
// back unchanged.
MapPoint Pioneer::_free_near(MapPoint p) const {
  const Cell c{std::clamp(int(std::lround(p.x)), 0, Land::W - 1),
               std::clamp(int(std::lround(p.y)), 0, Land::H - 1)};
  for (int r = 0; r < Land::H; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        // Skips the inside of the square, which smaller rings have already tested.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const MapPoint q{double(c.x + dx), double(c.y + dy)};
        if (_fits(q)) return q;
      }
    }
  }
  return p;
}

// Tries 16 directions, 22.5 degrees apart, on each circle from the smallest out, so a short way is
// found before a long one; the grid search is the fallback.
MapPoint Pioneer::_nearest_exit(MapPoint p) const {
  for (const double radius : {0.2, 0.34, 0.5, 0.68, 0.9, 1.15, 1.45}) {
    for (int i = 0; i < 16; ++i) {
      const double angle = i * 2.0 * std::numbers::pi / 16.0;
      const MapPoint q{p.x + std::cos(angle) * radius, p.y + std::sin(angle) * radius};
      if (_fits(q)) return q;
    }
  }
  return _free_near(p);
}

// Returns true when it has handled the frame, false when the avatar already stands free. The walk
// goes straight to the exit without collision tests, since every point on the way may be blocked.
bool Pioneer::_step_out_of_obstacle(double delta) {
  const MapPoint at = point();
  auto put = [&](MapPoint q) {
    sim->player["x"] = q.x;
    sim->player["y"] = q.y;
  };
  if (_fits(at)) {
    evacuating_to_ = {INFINITE, INFINITE};
    return false;
  }
  // With no time to walk in, the avatar is put on a free cell at once.
  if (delta <= 0) {
    put(_free_near(at));
    evacuating_to_ = {INFINITE, INFINITE};
    return true;
  }
  // The exit is kept between frames so the avatar does not waver between two of them; it is chosen
  // anew only once it no longer fits.
  if (!std::isfinite(evacuating_to_.x) || !_fits(evacuating_to_))
    evacuating_to_ = _nearest_exit(at);
  const double d = distance(at, evacuating_to_);
  // A far exit is reached by a jump. The lower bound also keeps the division by d below from
  // dividing by zero.
  if (d > 2.6 || d < 0.001) {
    put(evacuating_to_);
    evacuating_to_ = {INFINITE, INFINITE};
    travel_speed_ = 0.0;
    running_ = false;
    return true;
  }
  const double speed = WALK_SPEED * 1.35;
  // Capped at the distance left, so the avatar does not overshoot the exit.
  const double stride = std::min(d, speed * delta);
  const MapPoint dir{(evacuating_to_.x - at.x) / d, (evacuating_to_.y - at.y) / d};
  const MapPoint to{at.x + dir.x * stride, at.y + dir.y * stride};
  put(to);
  sim->player["facing"] =
      turn_toward(engine::get_real(sim->player, "facing"), std::atan2(dir.x, dir.y), 16.0 * delta);
  velocity_ = {dir.x * speed, dir.y * speed};
  travel_speed_ = stride / std::max(delta, 0.0001);
  running_ = false;
  step_fraction_ = std::clamp(travel_speed_ / WALK_SPEED, 0.45, 1.0);
  if (_fits(to) || distance(to, evacuating_to_) <= 0.01) evacuating_to_ = {INFINITE, INFINITE};
  return true;
}

// Returns whether the avatar moved or was being led out of an obstacle. A finite limit is the
// longest distance this call may cover, whatever the speed.
bool Pioneer::move_input(MapPoint screen, double delta, bool sprint, double limit) {
  if (!sim) return false;
  if (!_fits(point())) return _step_out_of_obstacle(delta);
  evacuating_to_ = {INFINITE, INFINITE};
  const MapPoint start = point();
  // Turns screen axes into map axes by 45 degrees: right (1, 0) becomes (1, -1), scaled below to
  // about (0.71, -0.71). The scaling drops the input's length, so a half-pushed stick walks at
  // full speed.
  MapPoint d{screen.x + screen.y, screen.y - screen.x};
  const double len = std::hypot(d.x, d.y);
  if (len > 0) d = {d.x / len, d.y / len};
  const bool still = len <= 0;
  // Without input the avatar still glides to a halt under BRAKING; only once it is at rest does
  // the call end here.
  if (still && std::hypot(velocity_.x, velocity_.y) < 1e-6) {
    sim->player["x"] = start.x;
    sim->player["y"] = start.y;
    travel_speed_ = 0.0;
    running_ = false;
    return false;
  }
  const int tile = Land::index(cell_of(start));
  double rate = 1.0;
  if (tile < 0) {
    const auto earth = sim->land.catalog.ground_speed.find(Land::EARTH);
    rate = earth == sim->land.catalog.ground_speed.end() ? 1.0 : earth->second;
  } else {
    rate = sim->land.speed(tile);
  }
  double top = (sprint ? RUN_SPEED : WALK_SPEED) * rate;
  if (engine::get_text(sim->player, "accessory_1") == "travel_shoes") top *= 1.15;
  if (engine::get_real(sim->player, "stamina", 1.0) <= 0) top *= 0.65;
  const MapPoint desired{d.x * top, d.y * top};
  const bool limited = std::isfinite(limit);
  // With a limit the speed is turned straight into the new direction, so old momentum cannot carry
  // the avatar in a curve past its goal.
  if (limited && !still) {
    const double v = std::hypot(velocity_.x, velocity_.y);
    velocity_ = {d.x * v, d.y * v};
  }
  // Slices last at most 1/60 s: a 0.25 s step makes 15. At the base RUN_SPEED that is about 0.03
  // per slice, well under FOOT_RADIUS, so thin obstacles are not skipped.
  const int n = std::max(1, int(std::ceil(delta * 60.0)));
  const double slice = delta / n;
  MapPoint at = start;
  for (int i = 0; i < n; ++i) {
    const MapPoint old = velocity_;
    const double most = (still ? BRAKING : ACCELERATION) * slice;
    const MapPoint gap{desired.x - velocity_.x, desired.y - velocity_.y};
    const double g = std::hypot(gap.x, gap.y);
    if (g <= most) {
      velocity_ = desired;
    } else {
      velocity_ = {velocity_.x + gap.x / g * most, velocity_.y + gap.y / g * most};
    }
    // Averaging the old and new velocity keeps the distance nearly the same at any frame rate.
    // From rest, one 1/60 s slice reaches 0.15 and covers 0.00125.
    MapPoint stride{(old.x + velocity_.x) * 0.5 * slice, (old.y + velocity_.y) * 0.5 * slice};
    double s = std::hypot(stride.x, stride.y);
    if (limited && s > limit) {
      stride = s > 0 ? MapPoint{stride.x / s * limit, stride.y / s * limit} : MapPoint{};
      s = limit;
    }
    // A limited stride is tried whole first to keep its line toward the goal.
    if (limited && _fits({at.x + stride.x, at.y + stride.y})) {
      at = {at.x + stride.x, at.y + stride.y};
    } else {
      // Testing each axis alone lets the avatar slide along a wall: the blocked axis loses its
      // speed and the other goes on. The y test starts from the x just reached, so a corner cannot
      // be cut.
      if (_fits({at.x + stride.x, at.y})) {
        at.x += stride.x;
      } else {
        velocity_.x = 0.0;
      }
      if (_fits({at.x, at.y + stride.y})) {
        at.y += stride.y;
      } else {
        velocity_.y = 0.0;
      }
    }
    if (limited) limit = std::max(0.0, limit - s);
  }
  const double moved = distance(start, at);
  // Measured from the ground really covered, so pushing against a wall shows no gait and does not
  // turn the figure.
  travel_speed_ = moved / std::max(delta, 0.0001);
  if (travel_speed_ > 0.025) {
    sim->player["facing"] = turn_toward(engine::get_real(sim->player, "facing"),
                                        std::atan2(at.x - start.x, at.y - start.y), 16.0 * delta);
  }
  // Holding sprint is not enough: the run shows only above 1.05 times walking pace on this ground.
  running_ = sprint && travel_speed_ > WALK_SPEED * rate * 1.05;
  step_fraction_ = std::clamp(
      travel_speed_ / std::max(0.01, (running_ ? RUN_SPEED : WALK_SPEED) * rate), 0.0, 1.0);
  sim->player["x"] = at.x;
  sim->player["y"] = at.y;
  return at.x != start.x || at.y != start.y;
}

void Pioneer::stop_travel() {
  velocity_ = {0.0, 0.0};
  travel_speed_ = 0.0;
  running_ = false;
}

// Breaks off everything in progress without letting a pending contact take effect, and clears the
// cooldown so the avatar is ready as soon as control returns.
void Pioneer::stop_for_story() {
  stop_travel();
  evacuating_to_ = {INFINITE, INFINITE};
  contact_ = nullptr;
  progress_tile_ = -1;
  progress_linger_ = 0.0;
  if (body) body->arm_cancel();
  field_playing_ = false;
  field_target = -1;
  action_time_ = 0.0;
  cooldown_ = 0.0;
  tool_name_.clear();
  if (body) body->show_tool("");
}

void Pioneer::face(MapPoint target) {
  const MapPoint p = point();
  const double dx = target.x - p.x, dy = target.y - p.y;
  // Within 0.01 of the target there is no reliable direction, so the facing stays.
  if (dx * dx + dy * dy <= 0.0001) return;
  sim->player["facing"] = std::atan2(dx, dy);
}

void Pioneer::step(double delta, bool controls, bool click_walking) {
  if (!sim || !sim->player.is_object() || !engine::find(sim->player, "x")) return;
  const double playback = world ? world->playback : 1.0;
  // The cap keeps one long frame from becoming a huge stride.
  const double motion = std::min(delta, 0.25) * playback;
  // Tool actions run on plain time whatever the playback speed, while the hit reaction follows the
  // world's pace.
  const double action = combat_ ? motion : delta;
  cooldown_ = std::max(0.0, cooldown_ - action);
  progress_linger_ = std::max(0.0, progress_linger_ - delta);
  // Runs before the control test, so the frame that ends both action and cooldown can already move
  // the avatar.
  _advance_action(action);
  const bool driving = controls && tool_ready() && !(text_focused && text_focused()) &&
                       engine::get_real(sim->player, "hp", 1.0) > 0;
  if (!driving) {
    // An avatar caught in an obstacle is led out even without control, but not while the world
    // stands still.
    if (!_fits(point()) && motion > 0) {
      _step_out_of_obstacle(motion);
    } else {
      stop_travel();
    }
  } else if (!click_walking) {
    const MapPoint m = movement ? movement() : MapPoint{};
    move_input(m, motion, sprinting && sprinting());
  }
  if ((controls || first_view_) && world) {
    const MapPoint p = point();
    if (first_view_) {
      world->focus = p;
    } else {
      // The share depends on time, not on frames: 1/60 s closes about 18 percent of the gap, and
      // two half steps close as much as one whole step.
      const double k = 1.0 - std::exp(-FOCUS_RATE * delta);
      world->focus = {world->focus.x + (p.x - world->focus.x) * k,
                      world->focus.y + (p.y - world->focus.y) * k};
    }
    // Must follow the change of focus, because it fits the map to the new one.
    if (refit) refit();
    first_view_ = false;
  }
}

}  // namespace vellmar
