// Deposit work of residents: choosing a spot, the approach, the stance and the
// strokes.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

// The share of station speed at which residents gather from deposits, and a
// mastered station's extra speed.
constexpr double GATHER_RATE = 0.68;
// The mastered factor multiplies GATHER_RATE, so a mastered station's residents work at 0.68 *
// 1.35 = 0.918 of station speed, still short of the full rate.
constexpr double MASTERED_RATE = 1.35;

// Squared cell distance stays in whole numbers, so ties compare exactly; a result of 1 means the
// two cells share a side.
int squared(Cell a, Cell b) {
  const int dx = a.x - b.x;
  const int dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Standing on the goal already counts as reachable without asking for a route; otherwise an empty
// route means the goal cannot be reached.
bool dry_route(Village& village, int start, int goal) {
  return start == goal || !cached_route(village, start, goal, true).empty();
}

// The claim on a spot is nothing more than the "resource_site" field of a resident's record, so
// setting it reserves the tile and erasing it frees the tile for others.
bool held_by_other(const Village& village, const ResidentRecord& resident, int tile) {
  const std::int64_t id = engine::get_int(resident, "id");
  if (!village.people.is_array()) return false;
  for (const ResidentRecord& other : village.people) {
    if (engine::get_int(other, "id") != id && engine::get_int(other, "resource_site", -1) == tile) {
      return true;
    }
  }
  return false;
}

// Checked again on every step, because the spot may have been exhausted or built over since it was
// chosen, or the resident may have changed task. An erased "resource_site" reads as -1, which is
// never open.
bool keeps_spot(Village& village, const ResidentRecord& resident, std::string_view task) {
  const int tile = static_cast<int>(engine::get_int(resident, "resource_site", -1));
  if (engine::get_text(resident, "resource_task") != task || !deposit_open(village, tile)) {
    return false;
  }
  const auto& listed = deposits(village).find(task);
  return listed != deposits(village).end() &&
         std::find(listed->second.begin(), listed->second.end(), tile) != listed->second.end();
}

// Chooses the nearest open spot of the task that no one else holds and that can
// be approached.
bool choose_spot(Village& village, ResidentRecord& resident, std::string_view task, int from) {
  const auto listed = deposits(village).find(task);
  if (listed == deposits(village).end()) return false;
  const Cell at = Land::cell(from);
  std::vector<int> candidates;
  for (const int tile : listed->second) {
    // The cheap checks run before sorting, so routes are only sought for spots that could really
    // be taken.
    if (deposit_open(village, tile) && !held_by_other(village, resident, tile)) {
      candidates.push_back(tile);
    }
  }
  // Nearest first, tile order on ties; the first with an approach wins.
  std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
    // Distance is measured straight across the grid, not along the route, so the spot chosen may
    // not be the shortest walk.
    return squared(Land::cell(a), at) < squared(Land::cell(b), at);
  });
  for (const int tile : candidates) {
    const int approach = deposit_approach(village, from, tile);
    if (approach < 0) continue;
    resident["resource_site"] = tile;
    resident["resource_task"] = std::string(task);
    // Work time left over from an earlier spot must not count toward the first stroke here.
    resident["resource_time"] = 0.0;
    resident["resource_approach"] = approach;
    return true;
  }
  return false;
}

MapPoint position(const ResidentRecord& r) {
  return {engine::get_real(r, "x"), engine::get_real(r, "y")};
}

}  // namespace

// Tries the four side neighbours and keeps the closest to start that passes every test. For a spot
// at (4,9) and a start at (4,7), the squared distances are up 1, left 5, right 5 and down 9, so
// the upper cell wins if it is open and reachable.
int deposit_approach(Village& village, int start, int tile) {
  if (tile < 0 || tile >= Land::CELL_COUNT || start < 0) return -1;
  const Cell spot = Land::cell(tile);
  constexpr Cell SIDES[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};  // up, left, right, down
  const Cell from = Land::cell(start);
  int best = -1;
  int best_distance = 0;
  for (const Cell side : SIDES) {
    const Cell c{spot.x + side.x, spot.y + side.y};
    const int n = Land::index(c);
    if (n < 0 || village.land.nav.is_solid(c)) continue;
    // The midpoint between the two cells, such as (4, 8.5) between (4,8) and (4,9); a rail there
    // would stand between the worker and the spot.
    const MapPoint crossing{(c.x + spot.x) / 2.0, (c.y + spot.y) / 2.0};
    if (village.land.hits_rail(crossing, Land::PEDESTRIAN_RADIUS)) continue;
    const int distance = squared(c, from);
    // Skipping sides that are no closer before asking for a route saves lookups, and on a tie the
    // earlier side in SIDES stays.
    if (best >= 0 && distance >= best_distance) continue;
    if (!dry_route(village, start, n)) continue;
    best = n;
    best_distance = distance;
  }
  return best;
}

int gather_deposit_for_station(Village& village, ResidentRecord& resident, double seconds,
                               std::string_view task, int site, bool mastered) {
  deposits(village);
  const int from = current(village, resident);
  if (from < 0) return 0;
  // A spot still valid is kept, so a resident does not wander between deposits; when none can be
  // had, the claim is released.
  if (!keeps_spot(village, resident, task) && !choose_spot(village, resident, task, from)) {
    resident.erase("resource_site");
    return 0;
  }
  const int tile = static_cast<int>(engine::get_int(resident, "resource_site"));
  const int approach = static_cast<int>(engine::get_int(resident, "resource_approach", -1));
  // The stored approach is tested anew each step, since routes can close while the resident walks.
  // Failing here drops the claim, and the next call chooses again.
  if (approach < 0 || squared(Land::cell(approach), Land::cell(tile)) != 1 ||
      !dry_route(village, from, approach)) {
    resident.erase("resource_site");
    return 0;
  }
  const std::string kind = FieldNodes::kind_at(tile);
  const MapPoint point = FieldNodes::deposit_point(tile);
  const Cell ac = Land::cell(approach);
  double dx = point.x - ac.x;
  double dy = point.y - ac.y;
  const double length = std::hypot(dx, dy);
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  // The stance lies at the contact distance, but at least 0.002 outside the solid part of the
  // deposit.
  const double reach = std::max(FieldNodes::contact_distance(kind, tile),
                                FieldNodes::solid_radius(kind, tile) + 0.002);
  // Steps back from the deposit point toward the approach cell: a point at (4, 9) approached from
  // (4, 8) with a reach of 0.34 gives a stance of (4, 8.66).
  const MapPoint stance{point.x - dx * reach, point.y - dy * reach};
  Work::set_status(resident, "RESIDENT_TO_TASK", task);
  const MapPoint at = position(resident);
  // Until the resident is within 0.001 of the stance it only walks, and no work time builds up.
  if (std::hypot(at.x - stance.x, at.y - stance.y) > 0.001) {
    step_to(village, resident, approach, seconds, true, {stance.x - ac.x, stance.y - ac.y});
    return 1;
  }
  resident["moving"] = false;
  Work::working(resident, task, "RESIDENT_DOING_TASK", task);
  resident["resource_yaw"] = Work::look_yaw(point, at);
  const double rate = GATHER_RATE * (mastered ? MASTERED_RATE : 1.0);
  // Half a second adds 0.34 of work, or 0.459 when mastered.
  const double time = engine::get_real(resident, "resource_time") + seconds * rate;
  resident["resource_time"] = time;
  if (time < Village::PRODUCTION_WORK) return 1;
  const int left =
      work_deposit(village, tile, approach, false, 1, &resident, site, mastered ? 1 : 0);
  // A result of -1 means the stroke did not land, so no contact is emitted; the fall is emitted
  // only with the stroke that takes the last of a tree or bamboo.
  if (left >= 0) {
    village.labor_contact.emit(kind, tile, at);
    if (left == 0 && (kind == "tree" || kind == "bamboo")) {
      village.labor_contact.emit("tree_fall", tile, at);
    }
  }
  // Time beyond the threshold is discarded, so one call makes at most one stroke.
  resident["resource_time"] = 0.0;
  if (left > 0) return 1;
  // Reached both when the spot is exhausted and when it could not be worked; either way the claim
  // ends.
  resident.erase("resource_site");
  return 2;
}

}  // namespace vellmar

namespace vellmar::Deposits {

int gather_deposit_for_station(Village& village, ResidentRecord& resident, int station,
                               double seconds) {
  // Any value other than "rock", a missing one included, means timber.
  const std::string task =
      engine::get_text(resident, "short_gather") == "rock" ? "quarry" : "timber";
  // The mastered argument keeps its default of false, so work through this entry runs at the plain
  // rate and without the extra unit.
  return vellmar::gather_deposit_for_station(village, resident, seconds, task, station);
}

}  // namespace vellmar::Deposits
