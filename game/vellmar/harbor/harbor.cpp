// The dock's facing and berth, the harbour's hours and schedule, the river's routes, the ships'
// path geometry, sailing, passage checks and mooring.
#include "game/vellmar/harbor/harbor.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Harbor {
namespace {

// Brings at most one merchant ship a day down the river to the primary dock and away again. On a
// ship day within opening hours advance calls arrival, which builds a path of points and puts the
// ship into village.fleet; sail then moves the ships along their paths. When the land's revision
// changes, refresh_passage checks the path and finds a new one or holds the ship. The ship's
// record carries the state: its phase goes from inbound to moored to outbound, and its distance
// counts path points. Hours, schedule and speed come from init, or from the defaults before it
// runs.
constexpr double DEFAULT_DAWN = 6.0 / 24.0;
constexpr double DEFAULT_CLOSE = 22.0 / 24.0;
constexpr std::int64_t DEFAULT_WATER_FIRST = 1;
constexpr std::int64_t DEFAULT_WATER_INTERVAL = 1;
constexpr std::int64_t DEFAULT_LAND_FIRST = 4;
constexpr std::int64_t DEFAULT_LAND_INTERVAL = 4;
constexpr double DEFAULT_SAIL_SPEED = 2.1;
// Times of day are fractions of a day, to be compared with village.clock: 6 in the morning is
// 0.25.
double dawn_ = DEFAULT_DAWN;
double close_ = DEFAULT_CLOSE;
std::int64_t water_first_ = DEFAULT_WATER_FIRST;
std::int64_t water_interval_ = DEFAULT_WATER_INTERVAL;
std::int64_t land_first_ = DEFAULT_LAND_FIRST;
std::int64_t land_interval_ = DEFAULT_LAND_INTERVAL;
double sail_speed_ = DEFAULT_SAIL_SPEED;

// A path point of a tangent shorter than this has no direction to turn toward.
constexpr double STILL_TANGENT = 0.000001;
// The y a way out must reach: the reach's full length past the grid's last row.
constexpr int OUT_PAST = Land::H - 1 + SCENIC_REACH;

// The cell's index when it is water a ship can reach (not under a bridge), else -1.
int open_water(const Land& land, Cell c) {
  const int i = Land::index(c);
  return i >= 0 && land.ground[i] == Land::WATER && !land.is_bridge(i) ? i : -1;
}

MapPoint point_of(const engine::Value& p) {
  // A malformed point reads as a default MapPoint instead of failing.
  if (!p.is_array() || p.size() < 2) return {};
  return {engine::to_real(p[0]), engine::to_real(p[1])};
}

engine::Value point_value(MapPoint p) { return engine::Value::array({p.x, p.y}); }
engine::Value point_value(Cell c) { return engine::Value::array({c.x, c.y}); }

MapPoint plus(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint minus(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }

// Uniform Catmull-Rom between b and c at t in [0, 1], with a before b and d after c.
MapPoint catmull_rom(MapPoint a, MapPoint b, MapPoint c, MapPoint d, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  auto axis = [&](double p0, double p1, double p2, double p3) {
    // At t = 0 this gives p1 and at t = 1 it gives p2, so the curve runs through the path points
    // and neighbouring pieces meet. For 0, 1, 2, 3 at t = 0.5 it gives 1.5.
    return 0.5 * (2.0 * p1 + (-p0 + p2) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                  (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3);
  };
  return {axis(a.x, b.x, c.x, d.x), axis(a.y, b.y, c.y, d.y)};
}

}  // namespace

// These constant references look at the file's own variables, so readers see what init or reset
// last set but cannot change it.
const double& DAWN = dawn_;
const double& CLOSE = close_;
const std::int64_t& WATER_FIRST = water_first_;
const std::int64_t& WATER_INTERVAL = water_interval_;
const std::int64_t& LAND_FIRST = land_first_;
const std::int64_t& LAND_INTERVAL = land_interval_;
const double& SAIL_SPEED = sail_speed_;

void init() { init(ConfigDB::cfg()); }

void init(const VlGlobalConfig& cfg) {
  dawn_ = cfg.dawn_hour / 24.0;
  close_ = cfg.harbor_close_hour / 24.0;
  water_first_ = cfg.water_first_day;
  // At least 1, because the interval becomes a divisor in next_visit.
  water_interval_ = std::max<std::int64_t>(1, cfg.water_interval_days);
  land_first_ = cfg.land_first_day;
  land_interval_ = std::max<std::int64_t>(1, cfg.land_interval_days);
  // A ship that never moves would hold the river, and the night's sleep, for good.
  sail_speed_ = cfg.sail_speed > 0.0 ? cfg.sail_speed : DEFAULT_SAIL_SPEED;
}

// Has to cover every setting that init writes, or a value from an earlier configuration would live
// on.
void reset() {
  dawn_ = DEFAULT_DAWN;
  close_ = DEFAULT_CLOSE;
  water_first_ = DEFAULT_WATER_FIRST;
  water_interval_ = DEFAULT_WATER_INTERVAL;
  land_first_ = DEFAULT_LAND_FIRST;
  land_interval_ = DEFAULT_LAND_INTERVAL;
  sail_speed_ = DEFAULT_SAIL_SPEED;
}

std::int64_t next_visit(std::int64_t day, std::int64_t first, std::int64_t interval) {
  if (day <= first) return first;
  const std::int64_t every = std::max<std::int64_t>(1, interval);
  // The remainder takes the sign of first - day, which is negative here, so the return line adds
  // one interval when needed. With first 4 and interval 4, day 6 gives -2, then a wait of 2, so
  // day 8; day 8 itself gives a wait of 0.
  const std::int64_t wait = (first - day) % every;
  return day + (wait < 0 ? wait + every : wait);
}

// A day is a ship day when it is its own next visit. Days before the first visit give false,
// because next_visit answers the first day for them.
bool ship_day(std::int64_t day) { return next_visit(day, WATER_FIRST, WATER_INTERVAL) == day; }

bool RiverRoutes::reached(int cell) const {
  // The start cell's entry is -1, which also counts as reached, so the test is against UNREACHED
  // and not for a parent cell.
  return cell >= 0 && cell < Land::CELL_COUNT && from[static_cast<std::size_t>(cell)] != UNREACHED;
}

std::vector<int> RiverRoutes::chain(int cell) const {
  std::vector<int> cells;
  if (!reached(cell)) return cells;
  // Follows each cell to the one it was reached from until the start's -1 ends the walk, then
  // turns the list round, so it runs from the start to the cell with both included.
  for (int at = cell; at >= 0; at = from[static_cast<std::size_t>(at)]) cells.push_back(at);
  std::reverse(cells.begin(), cells.end());
  return cells;
}

// A breadth-first search over water, so the chain to a cell has the fewest steps. Only the ground
// is tested, not is_bridge: routes may pass under bridges, although a berth may not lie there.
RiverRoutes river_routes(const Land& land, int start) {
  RiverRoutes routes;
  routes.from.fill(RiverRoutes::UNREACHED);
  if (start < 0 || start >= Land::CELL_COUNT ||
      land.ground[static_cast<std::size_t>(start)] != Land::WATER) {
    return routes;
  }
  routes.order.reserve(256);
  routes.from[static_cast<std::size_t>(start)] = -1;
  routes.order.push_back(start);
  // The reached list is the queue: cells are taken from it in the order they were reached.
  for (std::size_t next = 0; next < routes.order.size(); ++next) {
    const int at = routes.order[next];
    const Cell c = Land::cell(at);
    for (const Cell step : DIRECTIONS) {
      const int n = Land::index({c.x + step.x, c.y + step.y});
      if (n < 0 || land.ground[static_cast<std::size_t>(n)] != Land::WATER ||
          routes.from[static_cast<std::size_t>(n)] != RiverRoutes::UNREACHED) {
        continue;
      }
      // Marked when it joins the list, not when it is taken from it, so a cell enters the list
      // only once.
      routes.from[static_cast<std::size_t>(n)] = at;
      routes.order.push_back(n);
    }
  }
  return routes;
}

std::vector<Cell> outer_reach(Cell start, int direction) {
  std::vector<Cell> reach;
  reach.reserve(SCENIC_REACH);
  const int dy = direction < 0 ? -1 : 1;
  Cell at = start;
  for (int i = 0; i < SCENIC_REACH; ++i) {
    // Tries straight on first, then one cell to the +x side, then one to the -x side, so the reach
    // follows bends of one cell per row.
    for (const int dx : {0, 1, -1}) {
      const Cell next{at.x + dx, at.y + dy};
      // The reach runs beyond the grid, where land.ground has no cells, so the generated ground is
      // asked instead.
      if (Land::base_ground(next) != Land::WATER) continue;
      reach.push_back(next);
      at = next;
      break;
    }
  }
  // When no cell fits, the position stays put and the remaining rounds fail in the same way. A
  // blocked river therefore shows as a list shorter than SCENIC_REACH.
  return reach;
}

int dock_turn(const Land& land, int site) {
  if (site < 0 || site >= 5 * Land::CELL_COUNT) return 0;
  const Cell a = Land::cell(site);
  for (int turn = 0; turn < 4; ++turn) {
    const Cell b = turn % 2 == 0 ? Cell{a.x + 1, a.y} : Cell{a.x, a.y + 1};
    const int bi = Land::index(b);
    // Skips facings whose second lot cell lies off the map or is not land, before the water in
    // front is looked at.
    if (bi < 0 || land.ground[bi] == Land::WATER || land.ground[bi] == Land::DRY) continue;
    const Cell f = FRONT[turn];
    if (open_water(land, {a.x + f.x, a.y + f.y}) >= 0 ||
        open_water(land, {b.x + f.x, b.y + f.y}) >= 0)
      return turn;
  }
  return 0;
}

int berth(const Village& village, int site) {
  if (site < 0 || site >= Land::CELL_COUNT) return -1;
  const Land& land = village.land;
  const int turn = village.dock_turn(site);
  const std::vector<int> lot = village.footprint(site, "market");
  // Clamped so that a turn outside 0 to 3 cannot index past the four fronts.
  const Cell front = FRONT[std::clamp(turn, 0, 3)];
  // The first pass looks only on the side the dock faces. The second takes open water on any side
  // of the lot, so a dock with a blocked front can still have a berth.
  for (const int c : lot) {
    if (c < 0) continue;
    const Cell at = Land::cell(c);
    if (const int w = open_water(land, {at.x + front.x, at.y + front.y}); w >= 0) return w;
  }
  for (const int c : lot) {
    if (c < 0) continue;
    const Cell at = Land::cell(c);
    for (const Cell step : DIRECTIONS) {
      if (const int w = open_water(land, {at.x + step.x, at.y + step.y}); w >= 0) return w;
    }
  }
  return -1;
}

MapPoint position_at(const ShipRecord& ship, double distance) {
  const engine::Value* path = engine::find(ship, "path");
  if (path == nullptr || !path->is_array() || path->empty()) return {};
  const auto n = static_cast<std::int64_t>(path->size());
  // The whole part of the distance picks the path point and the rest is the share of the way to
  // the next: 2.5 lies between points 2 and 3. Distances beyond either end stay at that end.
  const std::int64_t index =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(distance)), 0, n - 1);
  if (index == n - 1) return point_of((*path)[static_cast<std::size_t>(index)]);
  const auto i = static_cast<std::size_t>(index);
  const MapPoint a = point_of((*path)[i]);
  const MapPoint b = point_of((*path)[i + 1]);
  // The curve needs a point on both sides. At an end of the path the missing one is mirrored: for
  // a = (0,0) and b = (1,0) the point before is (-1,0), so a path of two points is a straight
  // line.
  const MapPoint before = i > 0 ? point_of((*path)[i - 1]) : plus(a, minus(a, b));
  const MapPoint after = index + 2 < n ? point_of((*path)[i + 2]) : plus(b, minus(b, a));
  const double t = std::clamp(distance - static_cast<double>(index), 0.0, 1.0);
  return catmull_rom(before, a, b, after, t);
}

MapPoint position_tangent(const ShipRecord& ship, double distance) {
  const engine::Value* path = engine::find(ship, "path");
  const double last =
      path != nullptr && path->is_array() && !path->empty() ? double(path->size() - 1) : 0.0;
  // Takes the difference of two places 0.01 to either side, kept within the path. On a straight
  // path with unit steps its length is 0.02; a path of one point gives zero, which sail_one treats
  // as no direction.
  return minus(position_at(ship, std::min(distance + 0.01, last)),
               position_at(ship, std::max(distance - 0.01, 0.0)));
}

bool merchant_at_dock(const Village& village) {
  if (village.MARKET < 0 || !village.fleet.is_array()) return false;
  // While the dock's arrival story is pending the merchant does not count as present, even with a
  // ship moored.
  if (const engine::Value* dock = engine::find(village.houses, std::to_string(village.MARKET));
      dock != nullptr && engine::get_text(*dock, "arrival_story") == "pending") {
    return false;
  }
  for (const engine::Value& ship : village.fleet) {
    if (engine::get_int(ship, "site", -1) == village.MARKET && moored(village, ship)) return true;
  }
  return false;
}

bool moored(const Village& village, const ShipRecord& ship) {
  if (engine::get_text(ship, "phase") != "moored" || village.clock >= CLOSE) return false;
  // The phase alone is not enough, since it changes only when the ship next sails. A ship from an
  // earlier day, a berth that is gone or a mooring that is no longer water all count as not
  // moored.
  if (engine::get_int(ship, "voyage_day", -1) != village.day) return false;
  const int site = static_cast<int>(engine::get_int(ship, "site", -1));
  if (site < 0 || berth(village, site) < 0) return false;
  const int cell = static_cast<int>(engine::get_int(ship, "mooring", -1));
  return cell >= 0 && cell < Land::CELL_COUNT && village.land.ground[cell] == Land::WATER;
}

void complete_arrival(Village& village, ShipRecord& ship) {
  // Makes a repeated call harmless: the sale, the log entry and the signal happen once per
  // arrival.
  if (engine::get_text(ship, "phase") == "moored") return;
  const engine::Value* path = engine::find(ship, "path");
  const std::size_t points = path != nullptr && path->is_array() ? path->size() : 0;
  const double last = points > 0 ? static_cast<double>(points - 1) : 0.0;
  // Must be set before collect_on_arrival, which does nothing for a ship in any other phase.
  ship["phase"] = "moored";
  ship["distance"] = last;
  ship["last_distance"] = last;
  ship["last_yaw"] = engine::get_real(ship, "yaw");
  // The sale comes before the signal, so its listeners find the balance already settled.
  Consignment::collect_on_arrival(village, ship);
  village.log_key("DOCK_SHIP_ARRIVED");
  village.ship_moored.emit(ship);
}

namespace {

double path_last(const ShipRecord& ship) {
  const engine::Value* path = engine::find(ship, "path");
  return path != nullptr && path->is_array() && !path->empty()
             ? static_cast<double>(path->size() - 1)
             : 0.0;
}

// Minus the angle of a direction in the grid's plane (never -0).
double heading(MapPoint tangent) {
  const double angle = std::atan2(tangent.y, tangent.x);
  return angle == 0.0 ? 0.0 : -angle;
}

// The angle in (-pi, pi].
double wrapped(double angle) {
  constexpr double TURN = 2.0 * std::numbers::pi;
  // fmod leaves the angle within one full turn either way, so a single correction is enough: 4.0
  // becomes about -2.28.
  angle = std::fmod(angle, TURN);
  if (angle > std::numbers::pi) angle -= TURN;
  if (angle <= -std::numbers::pi) angle += TURN;
  return angle;
}

Cell cell_at(MapPoint p) { return {land_math::rounded(p.x), land_math::rounded(p.y)}; }

// Water now inside the grid, the generated river outside it.
bool wet(const Land& land, Cell c) {
  const int i = Land::index(c);
  return (i >= 0 ? land.ground[static_cast<std::size_t>(i)] : Land::base_ground(c)) == Land::WATER;
}

// Asks only whether the building is there, not whether it is ruined as Consignment::available
// does. A ship may therefore call at a ruined dock, but nothing is sold there.
bool primary_dock(const Village& village) {
  const BuildingRecord* dock = village.house(village.MARKET);
  return dock != nullptr && engine::get_text(*dock, "kind") == "market";
}

bool fleet_empty(const Village& village) {
  return !village.fleet.is_array() || village.fleet.empty();
}

// The way ahead along the path, from the point the ship last passed, crosses only water.
bool way_clear(const Land& land, const engine::Value& path, double distance) {
  const auto from = static_cast<std::size_t>(std::max(0.0, std::floor(distance)));
  for (std::size_t i = from; i < path.size(); ++i) {
    if (!wet(land, cell_at(point_of(path[i])))) return false;
  }
  return true;
}

// From a water cell of the grid: the first route of the river search to the mooring (inbound),
// or to the first cell of the last row with the whole reach downstream beyond it, followed by
// that reach (outbound), as path points. Empty when none.
engine::Value new_route(const Village& village, const ShipRecord& ship, Cell from) {
  engine::Value route = engine::Value::array();
  const int start = Land::index(from);
  // A ship still upstream of the grid, or already past it, has no start cell here and gets an
  // empty route.
  if (start < 0 || village.land.ground[static_cast<std::size_t>(start)] != Land::WATER) {
    return route;
  }
  const RiverRoutes routes = river_routes(village.land, start);
  auto add_cells = [&](const std::vector<int>& cells) {
    for (const int c : cells) route.push_back(point_value(Land::cell(c)));
  };
  if (engine::get_text(ship, "phase") == "inbound") {
    // The chain is empty when the mooring can no longer be reached.
    add_cells(routes.chain(static_cast<int>(engine::get_int(ship, "mooring", -1))));
    return route;
  }
  // The cells come in the order of the search, so the first suitable exit is also the one with the
  // fewest steps.
  for (const int c : routes.order) {
    const Cell at = Land::cell(c);
    if (at.y != Land::H - 1) continue;
    const std::vector<Cell> reach = outer_reach(at, 1);
    // Only a full reach ends at y = OUT_PAST, the mark by which refresh_passage knows a finished
    // way out.
    if (static_cast<int>(reach.size()) < SCENIC_REACH) continue;
    add_cells(routes.chain(c));
    for (const Cell r : reach) route.push_back(point_value(r));
    break;
  }
  return route;
}

// One ship's step; false when it has left the river.
bool sail_one(Village& village, ShipRecord& ship, double seconds) {
  // The values before this step are saved first, ahead of anything below that may change them.
  ship["last_distance"] = engine::get_real(ship, "distance");
  ship["last_yaw"] = engine::get_real(ship, "yaw");
  if (engine::get_text(ship, "phase") == "moored" &&
      (engine::get_int(ship, "voyage_day", -1) != village.day || village.clock < DAWN ||
       village.clock >= CLOSE)) {
    const engine::Value& path = ship["path"];
    // Copied, because path refers to the entry that is replaced below.
    const engine::Value end =
        path.is_array() && !path.empty() ? path.back() : point_value(position_at(ship, 0.0));
    ship["phase"] = "outbound";
    ship["path"] = engine::Value::array({end});
    ship["distance"] = 0.0;
    ship["last_distance"] = 0.0;
    // No land revision is -1 by this file's convention, so the passage is refreshed below. There
    // the path of one point is too short for a way out and is replaced by the outbound route.
    ship["revision"] = -1;
  }
  if (const double delay = engine::get_real(ship, "delay"); delay > 0.0) {
    // A waiting ship spends the whole step on its delay; seconds left over are not used for
    // sailing.
    ship["delay"] = std::max(0.0, delay - seconds);
    return true;
  }
  // The passage is looked at only when the land has changed since the last check, so a held ship
  // also waits for such a change before it is tried again.
  if (engine::get_int(ship, "revision", -1) != village.land.revision) {
    refresh_passage(village, ship);
  }
  if (engine::get_bool(ship, "held")) return true;
  const double last = path_last(ship);
  // Stops at the last point: at speed 2.1, one second from 9.5 on a path ending at 10 gives 10,
  // not 11.6.
  const double distance = std::min(engine::get_real(ship, "distance") + seconds * SAIL_SPEED, last);
  ship["distance"] = distance;
  const MapPoint tangent = position_tangent(ship, distance);
  if (tangent.x * tangent.x + tangent.y * tangent.y > STILL_TANGENT) {
    const double yaw = engine::get_real(ship, "yaw");
    // Wrapping the difference makes the ship turn the shorter way. From yaw 3.0 to heading -3.0
    // the plain difference is -6.0, but the turn is about 0.28, limited by TURN_RATE for the time
    // passed.
    const double turn =
        std::clamp(wrapped(heading(tangent) - yaw), -TURN_RATE * seconds, TURN_RATE * seconds);
    ship["yaw"] = wrapped(yaw + turn);
  }
  // A moored ship stands at its last point, so it passes this line at every step and stays in the
  // fleet through the final return.
  if (distance < last) return true;
  const std::string phase = engine::get_text(ship, "phase");
  if (phase == "outbound") return false;
  if (phase == "inbound") complete_arrival(village, ship);
  return true;
}

}  // namespace

bool arrival(Village& village) {
  if (village.merchant_day == village.day || !primary_dock(village) || !fleet_empty(village)) {
    return false;
  }
  const int mooring = berth(village, village.MARKET);
  if (mooring < 0) return false;
  const RiverRoutes routes = river_routes(village.land, Land::SOURCE);
  if (!routes.reached(mooring)) return false;
  // The reach is found going away from the source, so it is turned round to lead towards it. The
  // source itself is not part of it and comes in as the first cell of the chain.
  std::vector<Cell> upstream = outer_reach(Land::cell(Land::SOURCE), -1);
  std::reverse(upstream.begin(), upstream.end());
  engine::Value path = engine::Value::array();
  for (const Cell c : upstream) path.push_back(point_value(c));
  for (const int c : routes.chain(mooring)) path.push_back(point_value(Land::cell(c)));
  ShipRecord ship = {{"site", village.MARKET}, {"mooring", mooring}, {"voyage_day", village.day},
                     {"phase", "inbound"},     {"delay", 0.0},       {"path", std::move(path)},
                     {"distance", 0.0},        {"held", false},      {"revision", -1},
                     {"last_distance", 0.0}};
  // Sampled just past the start, where the tangent spans distances 0 to 0.02, so the ship appears
  // already pointing along its path.
  const double yaw = heading(position_tangent(ship, 0.01));
  ship["yaw"] = yaw;
  ship["last_yaw"] = yaw;
  if (!village.fleet.is_array()) village.fleet = engine::Value::array();
  village.fleet.push_back(std::move(ship));
  // Set only once a ship has really come, so an attempt that found no berth or no route leaves the
  // day open for another.
  village.merchant_day = village.day;
  village.log_key("DOCK_INBOUND");
  return true;
}

void advance(Village& village, double seconds) {
  const bool hours = village.clock >= DAWN && village.clock < CLOSE;
  if (hours && primary_dock(village) && village.merchant_day != village.day &&
      fleet_empty(village) &&
      (village.harbor_attempt_day != village.day ||
       village.harbor_revision != village.land.revision)) {
    // Noted before the attempt, whatever its outcome. The route search then runs at most once a
    // day for each state of the land, and a failed attempt is repeated only after the land
    // changes.
    village.harbor_attempt_day = village.day;
    village.harbor_revision = village.land.revision;
    if (ship_day(village.day)) arrival(village);
  }
  // Runs outside the opening hours too, because ships must still leave after closing and finish
  // their way.
  sail(village, seconds);
}

void sail(Village& village, double seconds) {
  if (!village.fleet.is_array()) return;
  // Every ship present at the start sails once; a ship that leaves is taken out where it stands,
  // and the next one moves up into its place.
  const std::size_t count = village.fleet.size();
  std::size_t at = 0;
  for (std::size_t k = 0; k < count && at < village.fleet.size(); ++k) {
    if (sail_one(village, village.fleet[at], seconds)) {
      ++at;
    } else {
      village.fleet.erase(at);
    }
  }
}

void refresh_passage(Village& village, ShipRecord& ship) {
  const Land& land = village.land;
  // Noted even if the ship ends up held, so the same land is not searched again at every step.
  ship["revision"] = land.revision;
  ship["held"] = false;
  const std::string phase = engine::get_text(ship, "phase");
  // A moored ship has no way ahead to check until it leaves.
  if (phase == "moored") return;
  const engine::Value* path = engine::find(ship, "path");
  if (path == nullptr || !path->is_array() || path->empty()) {
    ship["held"] = true;
    return;
  }
  // An inbound path is taken to lead to its mooring. An outbound one must reach past the grid,
  // which the single point set on departure does not.
  const bool leads_on = phase == "inbound" || point_of(path->back()).y >= OUT_PAST;
  if (leads_on && way_clear(land, *path, engine::get_real(ship, "distance"))) return;
  // Held first and released only at the end, so the early return for an empty route leaves the
  // ship waiting where it is.
  ship["held"] = true;
  const MapPoint here = position_at(ship, engine::get_real(ship, "distance"));
  const Cell from = cell_at(here);
  engine::Value route = new_route(village, ship, from);
  if (route.empty()) return;
  // The new route starts at a cell's centre. A ship at (3.4, 7) would jump to (3, 7), so its
  // present place goes in front as the first point.
  if (here.x != double(from.x) || here.y != double(from.y)) {
    route.insert(route.begin(), point_value(here));
  }
  ship["path"] = std::move(route);
  // Distance counts points of the current path, so a new path has to start again from 0.
  ship["distance"] = 0.0;
  ship["last_distance"] = 0.0;
  ship["held"] = false;
}

// Moored, delayed and held ships count as well as those under way.
bool ships_active(const Village& village) { return !fleet_empty(village); }

}  // namespace vellmar::Harbor
