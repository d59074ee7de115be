// Placement checks: fixed kinds, lots, cells one by one, then the kind's own rules and the price.
#include "game/vellmar/construction/construction_placement.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

// Decides whether a kind may stand on given cells and answers with the first refusal met, so the
// order of the tests also picks the message shown. check_placement expands the request into a lot
// with placement_cells, passes each lot cell through cell_refusal, and then applies the rules that
// concern the whole building. New orders and relocations share this path: a relocation names its
// own site and order to be ignored and skips the price, while a new order passes -1 for both.
// bridge_approach keeps the tiles at bridge ends open, for spans already built as well as those
// only ordered.
bool listed(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// A dry bed counts as river too, so bridges and fill may go there and ordinary buildings may not.
bool is_river(const Land& land, int cell) {
  return land.ground[cell] == Land::WATER || land.ground[cell] == Land::DRY;
}

// Kinds whose lots may touch the bank.
bool bank_exempt(std::string_view kind) {
  return kind == "ditch" || kind == "fill" || is_span_kind(kind) || kind == "market" ||
         kind == "water_pestle" || kind == "irrigator";
}

// Zero on an axis where the point lies within the rectangle's extent. With left 2 and right 4, x 5
// gives max(-3, 0, 1) = 1 and x 3 gives 0.
double distance_to(const MapRect& r, MapPoint p) {
  const double dx = std::max({r.left() - p.x, 0.0, p.x - r.right()});
  const double dy = std::max({r.top() - p.y, 0.0, p.y - r.bottom()});
  return std::hypot(dx, dy);
}

// The cells just before the first and just after the last cell of a span along its axis.
bool at_span_end(const std::vector<int>& span, bool along_y, int tile) {
  // int_list turns unreadable entries into -1, which must not reach Land::cell.
  if (span.empty() || span.front() < 0 || span.back() < 0) return false;
  const Cell first = Land::cell(span.front());
  const Cell last = Land::cell(span.back());
  const Cell axis = along_y ? Cell{0, 1} : Cell{1, 0};
  // The sign of the run makes the result independent of the bank the span was planned from. Cells
  // x 5 to 6 give d = 1 and ends 4 and 7; stored as 6 to 5 they give d = -1 and the same two ends.
  int d = along_y ? last.y - first.y : last.x - first.x;
  d = d > 0 ? 1 : (d < 0 ? -1 : 0);
  if (d == 0) {
    // A one-cell span reaches both ways.
    return tile == Land::index({first.x - axis.x, first.y - axis.y}) ||
           tile == Land::index({first.x + axis.x, first.y + axis.y});
  }
  return tile == Land::index({first.x - d * axis.x, first.y - d * axis.y}) ||
         tile == Land::index({last.x + d * axis.x, last.y + d * axis.y});
}

// A missing or non-array list reads as empty; an unreadable entry stays in its place as -1, which
// matches no tile on the grid.
std::vector<int> int_list(const engine::Value* list) {
  std::vector<int> out;
  if (list == nullptr || !list->is_array()) return out;
  for (const engine::Value& v : *list) out.push_back(static_cast<int>(engine::to_int(v, -1)));
  return out;
}

// An order other than the ignored one covers the cell. Chest orders on one tile collide only on
// the same quarter lot.
bool ordered(const Village& village, std::string_view kind, int anchor, int cell,
             std::int64_t ignore_order_id) {
  if (!village.orders.is_array()) return false;
  for (const OrderRecord& order : village.orders) {
    if (engine::get_int(order, "id") == ignore_order_id) continue;
    if (kind == "locker" && engine::get_text(order, "kind") == "locker") {
      // Compares anchors, since two lockers on different quarters of one tile store the same cell.
      // A locker against an order of another kind still goes through the cell test below.
      if (engine::get_int(order, "anchor", -1) == anchor) return true;
      continue;
    }
    if (listed(int_list(engine::find(order, "cells")), cell)) return true;
  }
  return false;
}

bool other_order_of(const Village& village, std::string_view kind, std::int64_t ignore_order_id) {
  if (!village.orders.is_array()) return false;
  return std::any_of(village.orders.begin(), village.orders.end(), [&](const OrderRecord& o) {
    return engine::get_text(o, "kind") == kind && engine::get_int(o, "id") != ignore_order_id;
  });
}

// With standing_only the answer comes from village.sites(kind), otherwise from every record in
// village.houses. The records are keyed by text, so the ignored site is turned into its key before
// comparing.
bool other_building_of(const Village& village, std::string_view kind, int ignore_site,
                       bool standing_only) {
  const std::vector<int> standing = village.sites(kind);
  if (standing_only) {
    return std::any_of(standing.begin(), standing.end(), [&](int s) { return s != ignore_site; });
  }
  for (const auto& [key, record] : village.houses.items()) {
    if (engine::get_text(record, "kind") == kind && key != Village::site_key(ignore_site)) {
      return true;
    }
  }
  return false;
}

// The per-cell steps; an empty key lets the cell pass.
const char* cell_refusal(Village& village, std::string_view kind, int anchor, int cell,
                         int ignore_site, std::int64_t ignore_order_id) {
  const Land& land = village.land;
  // The range test must come first: the tests below index land.ground with this cell. The source
  // and the tile one y below it are never built on.
  if (cell < 0 || cell >= Land::CELL_COUNT || cell == Land::SOURCE ||
      cell == Land::index({Land::cell(Land::SOURCE).x, Land::cell(Land::SOURCE).y + 1})) {
    return "BUILD_BLOCKED";
  }
  const int occupant = village.building_at(kind == "locker" ? anchor : cell);
  // A building being moved may overlap its own present lot, hence the exception for ignore_site.
  if ((occupant >= 0 && occupant != ignore_site) || listed(land.walls, cell) ||
      listed(land.bridges, cell)) {
    return "BUILD_BLOCKED";
  }
  const bool road = is_road_kind(kind);
  const bool spans = road || kind == "bridge" || kind == "arch";
  // Only roads and other spans may take a tile at a bridge end; anything else would block the way
  // onto the bridge.
  if (!spans && bridge_approach(village, cell)) return "BUILD_BLOCKED";
  const Cell at = Land::cell(cell);
  if (!road && Land::coastal_trail(at)) return "BUILD_COAST_TRAIL";
  if (!road && Land::TOWN_PATH.contains({at.x - 1, at.y})) return "BUILD_TOWN_TRAIL";
  if (ordered(village, kind, anchor, cell, ignore_order_id)) return "BUILD_ORDER_EXISTS";
  const bool wet_kind = kind == "fill" || kind == "bridge" || kind == "arch";
  // Works both ways: fill and bridges are refused off the river, all other kinds on it.
  if (is_river(land, cell) != wet_kind) return "BUILD_CHECK_GROUND";
  if (kind == "locker") {
    // A locker is tested around the point of its quarter, other kinds around the tile itself,
    // because only part of the tile is used.
    if (!land.lot_bank_clear(Land::lot_point(anchor), 0.17, -0.05, -0.16, 1)) {
      return "BUILD_RIVER_SLOPE";
    }
  } else if (!bank_exempt(kind)) {
    if (!land.lot_bank_clear({double(at.x), double(at.y)}, 0.36, -0.16, -0.18, 2)) {
      return "BUILD_RIVER_SLOPE";
    }
  }
  // Stumps and deposits are looked up on grass only, and do not hold up ditches, fill, roads or
  // bridges.
  if (kind != "ditch" && kind != "fill" && !spans && land.ground[cell] == Land::GRASS) {
    if (is_stump(village, cell)) return "BUILD_CLEAR_STUMP";
    if (deposit_open(village, cell)) return "BUILD_CLEAR_SITE";
  }
  // Stone refuses every road kind, while earth refuses only another earth road, so a different
  // road kind may be laid over earth.
  if (road &&
      (land.ground[cell] == Land::STONE || (kind == "earth" && land.ground[cell] == Land::EARTH))) {
    return "BUILD_ROAD_EXISTS";
  }
  // Must stay an empty string rather than null, as the caller reads its first character.
  return "";
}

}  // namespace

std::vector<int> placement_cells(const Village& village, std::string_view kind,
                                 const std::vector<int>& cells, bool rotated, int turn) {
  if (cells.empty()) return {};
  const int anchor = cells.front();
  // Locker anchors run from CELL_COUNT up to 5 * CELL_COUNT, one block of CELL_COUNT per quarter.
  // The remainder is the tile: CELL_COUNT + 30 and 2 * CELL_COUNT + 30 both lie on tile 30.
  if (kind == "locker") return {anchor % Land::CELL_COUNT};
  // Kinds without a footprint entry keep the cells exactly as passed.
  if (!Catalog::FOOTPRINT.count(kind)) return cells;
  bool turned = rotated && Catalog::can_rotate(kind);
  // The dock ignores the rotated flag and follows its facing: an odd turn uses the turned size, an
  // even one the plain size. A negative turn means not given and is worked out from the anchor.
  if (kind == "market") turned = (turn >= 0 ? turn : Harbor::dock_turn(village.land, anchor)) % 2;
  const Catalog::Size size = Catalog::lot_size(kind, turned);
  const Cell origin = Land::cell(anchor);
  std::vector<int> out;
  // The anchor is the corner with the lowest x and y and comes out first. A 2 by 2 lot at (4,7)
  // gives (4,7), (4,8), (5,7), (5,8).
  for (int x = 0; x < size.w; ++x) {
    for (int y = 0; y < size.h; ++y) out.push_back(Land::index({origin.x + x, origin.y + y}));
  }
  return out;
}

Result check_placement(Village& village, std::string_view kind, const std::vector<int>& cells,
                       int ignore_site, std::int64_t ignore_order_id, bool charge_cost,
                       bool rotated) {
  if (kind == "academy") return Result(false, "BUILD_RETIRED");
  if (kind == "wall") return Result(false, "BUILD_FORT_ONLY");
  if (kind == "manor") return Result(false, "BUILD_MANOR_FIXED");
  if (kind == "farm") return Result(false, "BUILD_HOE_FIELD");
  if (!Catalog::BUILD().count(kind) || cells.empty()) return Result(false, "BUILD_INVALID");
  const int anchor = cells.front();
  if (kind == "locker") {
    if (anchor < Land::CELL_COUNT || anchor >= 5 * Land::CELL_COUNT) {
      return Result(false, "BUILD_QUARTER");
    }
  } else if (anchor < 0 || anchor >= Land::CELL_COUNT) {
    return Result(false, "BUILD_INVALID");
  }
  const std::vector<int> lot = placement_cells(village, kind, cells, rotated);
  // Counts every market record and order, leaving out the one being moved so that it does not
  // collide with itself.
  if (kind == "market" && (other_building_of(village, "market", ignore_site, false) ||
                           other_order_of(village, "market", ignore_order_id))) {
    return Result(false, "BUILD_SINGLE_DOCK");
  }
  for (const int cell : lot) {
    if (const char* key = cell_refusal(village, kind, anchor, cell, ignore_site, ignore_order_id);
        *key != '\0') {
      return Result(false, key);
    }
  }
  // Once the first household is invited and still available, a home needs a route from the manor;
  // an empty route refuses it.
  if (kind == "home" && Residents::first_household_available(village) &&
      engine::get_bool(village.player, "first_household_invited") &&
      cached_route(village, village.manor_site, anchor, true).empty()) {
    return Result(false, "HOUSEHOLD_ROAD");
  }
  if (kind == "market" && Harbor::berth(village, anchor) < 0) {
    return Result(false, "BUILD_DOCK_WATER");
  }
  if (kind == "mine") {
    // Only the anchor has to lie in the eastern half.
    if (Land::cell(anchor).x < Land::W / 2) return Result(false, "BUILD_MINE_EAST");
    if (other_building_of(village, "mine", ignore_site, true) ||
        other_order_of(village, "mine", ignore_order_id)) {
      return Result(false, "BUILD_SINGLE_MINE");
    }
  }
  if (Homestead::is_water_machine(kind) && !Homestead::water_access(village, anchor)) {
    return Result(false, "BUILD_FLOWING_BANK");
  }
  // A relocation ends here, so neither the armory's alarm rule nor the budget can refuse a move.
  if (!charge_cost) return Result(true);
  // Until built_armory is achieved, an armory needs a defense record with a due above 0; a missing
  // record refuses as well.
  if (kind == "armory" && !Economy::achieved(village, "built_armory")) {
    const engine::Value* defense = engine::find(village.player, "defense");
    if (defense == nullptr || engine::get_int(*defense, "due") <= 0) {
      return Result(false, "BUILD_WAIT_ALARM");
    }
  }
  // Priced by the units of the lot, as place_order does when it pays.
  return check_construction_budget(village,
                                   construction_quote(village, kind, project_units(kind, lot)));
}

std::string placement_error(Village& village, std::string_view kind, const std::vector<int>& cells,
                            bool rotated) {
  return check_placement(village, kind, cells, -1, -1, true, rotated).message();
}

std::string placement_error_relocate(Village& village, std::string_view kind,
                                     const std::vector<int>& cells, int ignore_site,
                                     std::int64_t ignore_order_id, bool rotated) {
  return check_placement(village, kind, cells, ignore_site, ignore_order_id, false, rotated)
      .message();
}

bool bridge_approach(const Village& village, int tile) {
  if (tile < 0 || tile >= Land::CELL_COUNT) return false;
  const Cell at = Land::cell(tile);
  const MapPoint centre{double(at.x), double(at.y)};
  if (const auto rails = village.land.rail_boxes.find(at); rails != village.land.rail_boxes.end()) {
    for (const MapRect& rail : rails->second) {
      // Distance runs from the tile's centre to the nearest edge of the rail, so a rail covering
      // the centre counts as 0.
      if (distance_to(rail, centre) <= 0.45) return true;
    }
  }
  if (village.bridge_spans.is_array()) {
    for (const engine::Value& span : village.bridge_spans) {
      const std::vector<int> cells = int_list(&span);
      if (cells.empty()) continue;
      // The axis is filed under the span's first cell written as text; without an entry the span
      // is taken to run along x.
      const std::string axis =
          engine::get_text(village.bridge_axis, std::to_string(cells.front()), "x");
      if (at_span_end(cells, axis == "y", tile)) return true;
    }
  }
  if (village.orders.is_array()) {
    // Ordered spans reserve their ends too, so nothing can be placed there before the bridge is
    // built.
    for (const OrderRecord& order : village.orders) {
      const std::string kind = engine::get_text(order, "kind");
      if (kind != "bridge" && kind != "arch") continue;
      if (at_span_end(int_list(engine::find(order, "cells")),
                      engine::get_text(order, "axis", "x") == "y", tile)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace vellmar
