// The dock's facing and berth, the harbour's hours, the ships' path geometry and mooring.
#include "game/vellmar/harbor/harbor.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Harbor {
namespace {

constexpr double DEFAULT_DAWN = 6.0 / 24.0;
constexpr double DEFAULT_CLOSE = 22.0 / 24.0;
double dawn_ = DEFAULT_DAWN;
double close_ = DEFAULT_CLOSE;

constexpr Cell FRONT[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// The cell's index when it is water a ship can reach (not under a bridge), else -1.
int open_water(const Land& land, Cell c) {
  const int i = Land::index(c);
  return i >= 0 && land.ground[i] == Land::WATER && !land.is_bridge(i) ? i : -1;
}

MapPoint point_of(const engine::Value& p) {
  if (!p.is_array() || p.size() < 2) return {};
  return {engine::to_real(p[0]), engine::to_real(p[1])};
}

MapPoint plus(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint minus(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }

// Uniform Catmull-Rom between b and c at t in [0, 1], with a before b and d after c.
MapPoint catmull_rom(MapPoint a, MapPoint b, MapPoint c, MapPoint d, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  auto axis = [&](double p0, double p1, double p2, double p3) {
    return 0.5 * (2.0 * p1 + (-p0 + p2) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                  (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3);
  };
  return {axis(a.x, b.x, c.x, d.x), axis(a.y, b.y, c.y, d.y)};
}

}  // namespace

const double& DAWN = dawn_;
const double& CLOSE = close_;

void init() { init(ConfigDB::cfg()); }

void init(const VlGlobalConfig& cfg) {
  dawn_ = cfg.dawn_hour / 24.0;
  close_ = cfg.harbor_close_hour / 24.0;
}

void reset() {
  dawn_ = DEFAULT_DAWN;
  close_ = DEFAULT_CLOSE;
}

int dock_turn(const Land& land, int site) {
  if (site < 0 || site >= 5 * Land::CELL_COUNT) return 0;
  const Cell a = Land::cell(site);
  for (int turn = 0; turn < 4; ++turn) {
    const Cell b = turn % 2 == 0 ? Cell{a.x + 1, a.y} : Cell{a.x, a.y + 1};
    const int bi = Land::index(b);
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
  const Cell front = FRONT[std::clamp(turn, 0, 3)];
  for (const int c : lot) {
    if (c < 0) continue;
    const Cell at = Land::cell(c);
    if (const int w = open_water(land, {at.x + front.x, at.y + front.y}); w >= 0) return w;
  }
  for (const int c : lot) {
    if (c < 0) continue;
    const Cell at = Land::cell(c);
    for (const Cell step : FRONT) {
      if (const int w = open_water(land, {at.x + step.x, at.y + step.y}); w >= 0) return w;
    }
  }
  return -1;
}

MapPoint position_at(const ShipRecord& ship, double distance) {
  const engine::Value* path = engine::find(ship, "path");
  if (path == nullptr || !path->is_array() || path->empty()) return {};
  const auto n = static_cast<std::int64_t>(path->size());
  const std::int64_t index =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(distance)), 0, n - 1);
  if (index == n - 1) return point_of((*path)[static_cast<std::size_t>(index)]);
  const auto i = static_cast<std::size_t>(index);
  const MapPoint a = point_of((*path)[i]);
  const MapPoint b = point_of((*path)[i + 1]);
  const MapPoint before = i > 0 ? point_of((*path)[i - 1]) : plus(a, minus(a, b));
  const MapPoint after = index + 2 < n ? point_of((*path)[i + 2]) : plus(b, minus(b, a));
  const double t = std::clamp(distance - static_cast<double>(index), 0.0, 1.0);
  return catmull_rom(before, a, b, after, t);
}

MapPoint position_tangent(const ShipRecord& ship, double distance) {
  const engine::Value* path = engine::find(ship, "path");
  const double last =
      path != nullptr && path->is_array() && !path->empty() ? double(path->size() - 1) : 0.0;
  return minus(position_at(ship, std::min(distance + 0.01, last)),
               position_at(ship, std::max(distance - 0.01, 0.0)));
}

bool merchant_at_dock(const Village& village) {
  if (village.MARKET < 0 || !village.fleet.is_array()) return false;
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
  if (engine::get_int(ship, "voyage_day", -1) != village.day) return false;
  const int site = static_cast<int>(engine::get_int(ship, "site", -1));
  if (site < 0 || berth(village, site) < 0) return false;
  const int cell = static_cast<int>(engine::get_int(ship, "mooring", -1));
  return cell >= 0 && cell < Land::CELL_COUNT && village.land.ground[cell] == Land::WATER;
}

void complete_arrival(Village& village, ShipRecord& ship) {
  if (engine::get_text(ship, "phase") == "moored") return;
  const engine::Value* path = engine::find(ship, "path");
  const std::size_t points = path != nullptr && path->is_array() ? path->size() : 0;
  const double last = points > 0 ? static_cast<double>(points - 1) : 0.0;
  ship["phase"] = "moored";
  ship["distance"] = last;
  ship["last_distance"] = last;
  ship["last_yaw"] = engine::get_real(ship, "yaw");
  Consignment::collect_on_arrival(village, ship);
  village.log_key("DOCK_SHIP_ARRIVED");
  village.ship_moored.emit(ship);
}

}  // namespace vellmar::Harbor
