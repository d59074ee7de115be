// VillageNavigation: bakes the village's walkable ground into the navigation surface when the
// village changes, and routes the avatar, over the roads when that is faster.
#include "game/vellmar/avatar/village_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// The square root is exact on every compiler and C library, unlike hypot.
double length(MapPoint a, MapPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The cells' full squares (cells are centred on whole coordinates).
MapRect cell_squares(CellRect r) {
  // The half-cell shift puts the edges between cells: a single cell at (3, 4) becomes the square
  // from (2.5, 3.5) to (3.5, 4.5).
  return {{r.position.x - 0.5, r.position.y - 0.5},
          {static_cast<double>(r.size.x), static_cast<double>(r.size.y)}};
}

// The tolerance scales with the first point's coordinate and never drops below 1e-5, so at x = 40
// a gap under 0.0004 counts as the same place.
bool near_point(MapPoint a, MapPoint b) {
  auto near = [](double p, double q) {
    if (p == q) return true;
    return std::abs(p - q) < std::max(1e-5 * std::abs(p), 1e-5);
  };
  return near(a.x, b.x) && near(a.y, b.y);
}

}  // namespace

engine::nav::Outline VillageNavigation::disk(MapPoint centre, double radius) {
  const int n = radius > 0.45 ? 32 : 16;
  // Dividing by the cosine pushes the vertices outward until the middle of each edge, the
  // polygon's closest point to the centre, lies at radius + 0.002. For radius 0.25 and 16
  // vertices, 0.252 / 0.9808 gives a reach of about 0.2569.
  const double reach = (radius + 0.002) / engine::steady_cos(std::numbers::pi / n);
  engine::nav::Outline out;
  out.reserve(n);
  for (int k = 0; k < n; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / n;
    const double x = centre.x + engine::steady_cos(angle) * reach;
    const double y = centre.y + engine::steady_sin(angle) * reach;
    out.push_back({x * SCALE, y * SCALE});
  }
  return out;
}

// Needs a set avatar.sim, which route() checks first. Building records count as 0 when houses is
// not an object.
VillageNavigation::Key VillageNavigation::key_of(const Pioneer& avatar) {
  const Village& village = *avatar.sim;
  const auto houses =
      village.houses.is_object() ? static_cast<std::int64_t>(village.houses.size()) : 0;
  return {static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&village.land)),
          village.land.revision, village.player_resource_revision, houses};
}

// Gathers the roads and every outline first, then hands them to bake() in one go. Like key_of(),
// it dereferences avatar.sim unchecked.
void VillageNavigation::rebuild(const Pioneer& avatar) {
  const Village& village = *avatar.sim;
  const Land& land = village.land;
  roads.clear();
  for (int i = 0; i < Land::CELL_COUNT; ++i) {
    const Cell c = Land::cell(i);
    // A road is any cell faster than 1.0 whose footpath is not solid.
    if (land.speed(i) > 1.0 && !land.footpaths.is_solid(c))
      roads.push_back({static_cast<double>(c.x), static_cast<double>(c.y)});
  }
  SourceGeometry source;
  // Starting at -0.5 with size W by H covers the full squares of cells 0 to W - 1 and 0 to H - 1.
  source.traversable.push_back(box({{-0.5, -0.5}, {double(Land::W), double(Land::H)}}));
  source.traversable.push_back(box(cell_squares(Land::TOWN_PATH)));
  source.traversable.push_back(box(cell_squares(Land::COAST_MOUTH)));
  // Blocked ground, row by row in runs, from one row above the map to the coast mouth's foot.
  const int last_row = Land::H + Land::COAST_MOUTH.size.y;
  for (int y = -1; y <= last_row; ++y) {
    // The scan starts left of the map and ends at column W, so blocked ground just outside the
    // border is cut out too.
    int x = -5;
    while (x <= Land::W) {
      if (avatar._walkable({double(x), double(y)})) {
        ++x;
        continue;
      }
      // Neighbouring blocked cells merge into one box. If 3, 4 and 5 are blocked, x stops at 6 and
      // the run starts at 2.5 with width 3, before it grows by PAD.
      const int first = x;
      while (x < Land::W + 1 && !avatar._walkable({double(x), double(y)})) ++x;
      const MapRect run{{first - 0.5, y - 0.5}, {double(x - first), 1.0}};
      source.obstructions.push_back(box(run.grown(PAD)));
    }
  }
  // A rail box listed under several cells is cut out once.
  std::set<std::tuple<double, double, double, double>> rails;
  for (const auto& [cell, boxes] : land.rail_boxes) {
    for (const MapRect& r : boxes) {
      if (rails.emplace(r.position.x, r.position.y, r.size.x, r.size.y).second)
        source.obstructions.push_back(box(r.grown(PAD)));
    }
  }
  if (village.houses.is_object()) {
    for (const auto& [site, house] : village.houses.items()) {
      if (engine::get_text(house, "kind") != "locker") continue;
      // The record's key is the lot number as text; std::stoi throws on a key that does not start
      // with a number.
      source.obstructions.push_back(disk(Land::lot_point(std::stoi(site)), 0.25));
    }
  }
  for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
    const std::string& kind = FieldNodes::kind_at(tile);
    if (kind.empty()) continue;
    const double r = FieldNodes::solid_radius(kind, tile);
    // A spot with nothing remaining leaves no hole, so the avatar can walk across it.
    if (r > 0 && avatar.remaining(tile) > 0)
      source.obstructions.push_back(disk(FieldNodes::deposit_point(tile), r));
  }
  bake(source);
}

MapPoint VillageNavigation::_road_near(MapPoint p) const {
  MapPoint best = p;
  double best_d = ROAD_NEAR_SQUARED;
  for (const MapPoint r : roads) {
    const double dx = r.x - p.x, dy = r.y - p.y;
    const double d = dx * dx + dy * dy;
    // The strict comparison leaves out a road exactly 3 cells away, and on a tie the road found
    // first stays.
    if (d < best_d) {
      best_d = d;
      best = r;
    }
  }
  return best;
}

double VillageNavigation::_time(const Land& land, MapPoint start,
                                const std::vector<MapPoint>& points) {
  const auto earth = land.catalog.ground_speed.find(Land::EARTH);
  const double earth_speed = earth == land.catalog.ground_speed.end() ? 1.0 : earth->second;
  double total = 0.0;
  MapPoint prev = start;
  for (const MapPoint p : points) {
    const double len = length(prev, p);
    // Each segment is cut into pieces of at most 0.2 and timed by the ground under each piece's
    // middle. A length of 0.5 gives 3 pieces, sampled at 1/6, 1/2 and 5/6 of the way. The minimum
    // of 1 avoids dividing by zero when two points coincide.
    const int n = std::max(1, static_cast<int>(std::ceil(len / 0.2)));
    for (int k = 0; k < n; ++k) {
      const double t = (k + 0.5) / n;
      const MapPoint s{prev.x + (p.x - prev.x) * t, prev.y + (p.y - prev.y) * t};
      const int i =
          Land::index({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))});
      total += (len / n) / (i >= 0 ? land.speed(i) : earth_speed);
    }
    prev = p;
  }
  return total;
}

std::vector<MapPoint> VillageNavigation::route(const Pioneer& avatar, MapPoint goal,
                                               bool prefer_roads) {
  if (!avatar.sim || !avatar._fits(goal)) return {};
  const Key key = key_of(avatar);
  // The surface is rebuilt lazily, on the first query after the key changes. The land's address is
  // never zero, so the zeroed initial key always forces the first rebuild.
  if (key != revision) {
    rebuild(avatar);
    revision = key;
  }
  const MapPoint start = avatar.point();
  const std::vector<MapPoint> direct = _leg(start, goal);
  if (!prefer_roads || direct.empty() || length(start, goal) < ROAD_DETOUR_MIN || roads.empty())
    return direct;
  const MapPoint entry = _road_near(start);
  const MapPoint exit = _road_near(goal);
  // _road_near() returns the point itself when no road is close, so the second test also covers a
  // walk with no road near either end.
  if (entry == exit || (start == entry && goal == exit)) return direct;
  std::vector<MapPoint> chained;
  MapPoint prev = start;
  for (const MapPoint target : {entry, exit, goal}) {
    // A target practically at the previous point adds no leg, for instance when the avatar already
    // stands on the entry cell.
    if (near_point(target, prev)) continue;
    const std::vector<MapPoint> leg = _leg(prev, target);
    // One unreachable leg drops the whole detour, since the direct route is known to exist here.
    if (leg.empty()) return direct;
    chained.insert(chained.end(), leg.begin(), leg.end());
    prev = target;
  }
  const Land& land = avatar.sim->land;
  // With a direct time of 10, the detour must take less than 9.8, so tiny gains do not bend the
  // path.
  return _time(land, start, chained) < ROAD_GAIN * _time(land, start, direct) ? chained : direct;
}

}  // namespace vellmar
