// The saved fleet: its load-time checks, and its conversion from every earlier form on restore.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Harbor {
namespace {

using engine::Value;

// The old timetable: a voyage took this long per cell of its path.
constexpr double LEGACY_SECONDS_PER_CELL = 0.8;

// An id missing from the item table, or one with no price, fails the check and with it the saved
// cargo that names it.
bool priced(const Value& item) {
  if (!item.is_string()) return false;
  const VlItem* row = ConfigDB::tables().tbItem.get_item(item.get<std::string>());
  return row != nullptr && row->price > 0;
}

// One slot of the oldest cargo: an empty record, or a priced item with an amount of 0 or more.
bool valid_slot(const Value& slot) {
  // An empty record is a free slot and passes; an amount without a priced item does not.
  if (!slot.is_object()) return false;
  if (slot.empty()) return true;
  const Value* item = engine::find(slot, "item");
  const Value* amount = engine::find(slot, "amount");
  return item != nullptr && priced(*item) && amount != nullptr && Snapshot::number(*amount) &&
         amount->get<double>() >= 0;
}

// The accepted shape depends on the save's version. Version 7 and later take only an 8 by 2 hold,
// version 6 only 6 by 3, and version 5 and earlier take 6 by 3, 8 by 6 or the plain list of eight
// slots.
bool valid_cargo(const Value& cargo, std::int64_t version) {
  if (cargo.is_array()) {
    return version < 6 && cargo.size() == 8 && std::all_of(cargo.begin(), cargo.end(), valid_slot);
  }
  if (version >= 7) return valid_legacy_hold(cargo, 8, 2);
  return valid_legacy_hold(cargo, 6, 3) || (version <= 5 && valid_legacy_hold(cargo, 8, 6));
}

// An empty list passes, but each hold that is listed must contain at least one piece.
bool valid_reserve(const Value& holds, std::int64_t version) {
  if (!holds.is_array()) return false;
  const int w = version >= 7 ? 8 : 6;
  const int h = version >= 7 ? 2 : 3;
  return std::all_of(holds.begin(), holds.end(), [&](const Value& hold) {
    const Value* pieces = engine::find(hold, "pieces");
    return valid_legacy_hold(hold, w, h) && pieces != nullptr && !pieces->empty();
  });
}

bool valid_point(const Value& p) {
  return p.is_array() && p.size() == 2 && Snapshot::number(p[0]) && Snapshot::number(p[1]);
}

bool valid_ship(const Value& ship, const Value* houses, std::int64_t version) {
  if (!ship.is_object()) return false;
  const Value* site = engine::find(ship, "site");
  if (site == nullptr || !Snapshot::integer_in(*site, 0, Snapshot::SITE_LIMIT - 1)) return false;
  // The ship's site must name a market building in the same save. A save without houses therefore
  // fails as soon as it has a ship.
  const Value* dock =
      houses != nullptr ? engine::find(*houses, std::to_string(engine::to_int(*site))) : nullptr;
  if (dock == nullptr || engine::get_text(*dock, "kind") != "market") return false;
  const Value* path = engine::find(ship, "path");
  if (path == nullptr || !path->is_array() || path->empty()) return false;
  // The phase tells the two forms apart. With one, the path is a list of points and the position
  // is stored; without one, the path is a list of cells, accepted only before version 45.
  if (const Value* phase = engine::find(ship, "phase")) {
    const std::string ph = phase->is_string() ? phase->get<std::string>() : "";
    if (ph != "inbound" && ph != "outbound" && ph != "moored") return false;
    for (const char* key : {"distance", "yaw", "delay"}) {
      const Value* v = engine::find(ship, key);
      if (v == nullptr || !Snapshot::number(*v)) return false;
    }
    const Value* mooring = engine::find(ship, "mooring");
    const Value* voyage = engine::find(ship, "voyage_day");
    if (mooring == nullptr || !Snapshot::integer_in(*mooring, 0, Land::CELL_COUNT - 1))
      return false;
    if (voyage == nullptr || !Snapshot::integer(*voyage)) return false;
    const double distance = ship["distance"].get<double>();
    // Distance counts path segments, so a path of 3 points allows 0 to 2. The earlier check for an
    // empty path keeps size() - 1 from wrapping around.
    if (distance < 0 || distance > static_cast<double>(path->size() - 1)) return false;
    if (!std::all_of(path->begin(), path->end(), valid_point)) return false;
  } else if (version >= 45 || !Snapshot::cells(*path, Land::CELL_COUNT)) {
    return false;
  }
  // From version 45 on, a ship that still carries holds is refused. Before that the cargo is
  // required and the reserve optional.
  if (version >= 45) return !ship.contains("cargo") && !ship.contains("reserve_holds");
  const Value* cargo = engine::find(ship, "cargo");
  if (cargo == nullptr || !valid_cargo(*cargo, version)) return false;
  const Value* reserve = engine::find(ship, "reserve_holds");
  return reserve == nullptr || valid_reserve(*reserve, version);
}

// A ship without a phase followed its path of cells on a fixed timetable from dawn; it takes the
// place and phase that timetable gives it now. False when its voyage is already over.
bool convert_timetabled(const Village& village, ShipRecord& ship) {
  // A copy, so the cells stay readable while the record's own path is replaced by points.
  const Value cells = ship["path"];
  const auto count = static_cast<double>(cells.size());
  // Six cells make five steps, 5 * 0.8 = 4 seconds. The floor of 1 keeps a single-cell path from
  // dividing by zero below.
  const double duration = std::max(1.0, (count - 1.0) * LEGACY_SECONDS_PER_CELL);
  // Time since dawn less the ship's own delay; negative while the ship has yet to set out.
  const double elapsed = (village.clock - DAWN) * Calendar::DAY - engine::get_real(ship, "delay");
  double t = std::clamp(elapsed / duration, 0.0, 1.0);
  std::string phase = t >= 1.0 ? "moored" : "inbound";
  // After closing time the ship runs the same path backwards: with a 4 second voyage, 1 second
  // past closing leaves 0.75 of the path. Below zero it has left the map, and the caller drops it.
  if (village.clock >= CLOSE) {
    const double remaining = 1.0 - (village.clock - CLOSE) * Calendar::DAY / duration;
    if (remaining < 0) return false;
    t = remaining;
    phase = "outbound";
  }
  Value points = Value::array();
  for (const Value& c : cells) {
    const Cell at = Land::cell(static_cast<int>(engine::to_int(c)));
    points.push_back(Value::array({at.x, at.y}));
  }
  ship["mooring"] = engine::to_int(cells.back());
  ship["phase"] = phase;
  ship["voyage_day"] = village.day;
  ship["path"] = std::move(points);
  // An elapsed time of -3 leaves 3 seconds still to wait; a ship already under way has no delay
  // left.
  ship["delay"] = std::max(0.0, -elapsed);
  // Half of a six-cell path gives 0.5 * 5 = 2.5, in the middle of the third segment.
  const double distance = t * (count - 1.0);
  ship["distance"] = distance;
  // Asked for only after the path has been rewritten as points and the distance stored, since the
  // whole ship record is passed in.
  const MapPoint tangent = position_tangent(ship, distance);
  const double angle = std::atan2(tangent.y, tangent.x);
  // The yaw is the negated angle; the zero case is kept apart so that negative zero is never
  // stored.
  ship["yaw"] = angle == 0.0 ? 0.0 : -angle;
  return true;
}

// Every ship in the current form: no cargo holds, a phase, and a passage checked afresh.
void current_form(Village& village) {
  // Ships that stay are moved into a new array, and those whose old timetable has run out are left
  // behind with the old one.
  Value kept = Value::array();
  for (Value& ship : village.fleet) {
    ship.erase("cargo");
    ship.erase("reserve_holds");
    // Only ships without a phase are converted. The conversion changes the record in place, so the
    // fields set below can rely on its distance and yaw.
    if (!ship.contains("phase") && !convert_timetabled(village, ship)) continue;
    ship["revision"] = -1;
    ship["held"] = false;
    // The previous position equals the present one, so the ship starts without any movement behind
    // it.
    ship["last_distance"] = engine::get_real(ship, "distance");
    ship["last_yaw"] = engine::get_real(ship, "yaw");
    kept.push_back(std::move(ship));
  }
  village.fleet = std::move(kept);
  village.harbor_revision = -1;
}

// Removes every occurrence of the given cells and keeps the order of the rest.
void unlist(std::vector<int>& list, const std::vector<int>& cells) {
  list.erase(std::remove_if(
                 list.begin(), list.end(),
                 [&](int c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }),
             list.end());
}

// A missing or malformed list becomes an empty one, so callers need no check of their own. The
// cell numbers are not checked for range.
std::vector<int> whole_cells(const Value* cells) {
  std::vector<int> out;
  if (cells != nullptr && cells->is_array()) {
    for (const Value& c : *cells) out.push_back(static_cast<int>(engine::to_int(c)));
  }
  return out;
}

// Old villages could hold docks where no water reaches: they move to the nearest bank.
void move_dry_docks(Village& village) {
  // The sites are gathered first because the moves below erase and insert houses, which must not
  // happen while iterating over them.
  std::vector<int> docks;
  for (const auto& [key, h] : village.houses.items()) {
    const int site = std::atoi(key.c_str());
    if (engine::get_text(h, "kind") == "market" && berth(village, site) < 0) docks.push_back(site);
  }
  std::map<int, int> moved;  // old site -> new site
  for (const int from : docks) {
    // Asked again for each dock, so a dock moved earlier already occupies its new lot. With no
    // bank free, the dock stays where it is.
    const int to = nearest_bank(village, from);
    if (to < 0) continue;
    // The record is taken out before its key is erased, since erasing would destroy it.
    BuildingRecord record = std::move(village.houses[Village::site_key(from)]);
    village.houses.erase(Village::site_key(from));
    record["dock_turn"] = dock_turn(village.land, to);
    village.houses[Village::site_key(to)] = std::move(record);
    // The main dock and the residents' depots refer to docks by site number, so they must follow
    // the move or they would point at an empty site.
    if (village.MARKET == from) village.MARKET = to;
    for (ResidentRecord& person : village.people) {
      if (engine::get_int(person, "depot", -1) == from) person["depot"] = to;
    }
    moved.emplace(from, to);
  }
  // Docks still on order come after the standing ones, so the lots those have just taken are
  // avoided.
  for (OrderRecord& order : village.orders) {
    if (engine::get_text(order, "kind") != "market") continue;
    const int anchor = static_cast<int>(engine::get_int(order, "anchor", -1));
    if (berth(village, anchor) >= 0) continue;
    // A missing anchor reads as -1, for which nearest_bank also answers -1, so such an order is
    // left unchanged.
    const int to = nearest_bank(village, anchor);
    if (to < 0) continue;
    // The old lot has to be unblocked while the order still lists it; the cells are overwritten a
    // few lines below.
    unlist(village.land.blocked, whole_cells(engine::find(order, "cells")));
    order["anchor"] = to;
    order["dock_turn"] = dock_turn(village.land, to);
    order["cells"] = village.footprint(to, "market");
    order["started"] = false;
  }
  // A ship's route led to the old dock, which it can no longer reach. Kept, it would name a
  // dock that is gone and fail the next save; dropped, the loss is written to the log so a
  // player's report of a missing ship can be traced to the move.
  if (!moved.empty() && village.fleet.is_array()) {
    Value kept = Value::array();
    std::map<int, std::string> dropped;  // old site -> the saved fleet's entries, by position
    // The index is the ship's position in the saved fleet, not in the kept one, so the log matches
    // the save.
    for (std::size_t i = 0; i < village.fleet.size(); ++i) {
      Value& ship = village.fleet[i];
      const int site = static_cast<int>(engine::get_int(ship, "site", -1));
      if (!moved.contains(site)) {
        kept.push_back(std::move(ship));
        continue;
      }
      std::string& list = dropped[site];
      // Builds one text per old dock, for example "#0 (inbound), #2", where the second ship has no
      // phase because it is still in the timetabled form.
      list += (list.empty() ? "#" : ", #") + std::to_string(i);
      const std::string phase = engine::get_text(ship, "phase");
      if (!phase.empty()) list += " (" + phase + ")";
    }
    for (const auto& [from, ships] : dropped) {
      engine::log_warning(engine::format("HARBOR_DOCK_MOVED dock %d moved to %d, ships dropped: %s",
                                         {from, moved.at(from), ships}));
    }
    village.fleet = std::move(kept);
  }
  // The lots are registered last, once every house stands under its final key.
  village.land.register_lots(village.houses);
}

}  // namespace

// The dimensions must match exactly, and at most 8 pieces may lie in the hold, each a single unit
// of a priced item.
bool valid_legacy_hold(const Value& hold, int w, int h) {
  if (!Grid::valid(hold) || engine::get_int(hold, "w") != w || engine::get_int(hold, "h") != h) {
    return false;
  }
  const Value* pieces = engine::find(hold, "pieces");
  if (pieces == nullptr || !pieces->is_array() || pieces->size() > 8) return false;
  return std::all_of(pieces->begin(), pieces->end(), [](const Value& piece) {
    const Value* item = engine::find(piece, "item");
    return item != nullptr && priced(*item) && Grid::amount(piece) == 1;
  });
}

// A save without a fleet is valid, as is an empty fleet; a fleet that is anything but a list is
// refused.
bool valid_save(const Value& data, std::int64_t version) {
  const Value* fleet = engine::find(data, "fleet");
  if (fleet == nullptr) return true;
  if (!fleet->is_array()) return false;
  const Value* houses = engine::find(data, "houses");
  return std::all_of(fleet->begin(), fleet->end(),
                     [&](const Value& ship) { return valid_ship(ship, houses, version); });
}

// Houses, people, orders, land, day and clock must already be restored, because the dock moves and
// the ship conversion read them from the village. The fleet is moved out of the data, so it can't
// be read from there afterwards.
void restore(Village& village, Value& data) {
  const Value* dock = engine::find(data, "primary_dock");
  // A save without a recorded main dock gets the legacy site, and only such a save has its dry
  // docks moved.
  const bool recorded = dock != nullptr;
  village.MARKET = recorded ? static_cast<int>(engine::to_int(*dock, -1)) : Snapshot::LEGACY_DOCK;
  village.merchant_day = engine::get_int(data, "merchant_day");
  Value* fleet = engine::find(data, "fleet");
  village.fleet = fleet != nullptr && fleet->is_array() ? std::move(*fleet) : Value::array();
  // The fleet is already in place, since the move drops ships bound for moved docks. Converting
  // comes last, so no work is spent on those.
  if (!recorded) move_dry_docks(village);
  current_form(village);
}

// Returns the free site closest to the given one where a market fits and a berth exists, or -1 if
// there is none. A building or order already standing counts as taken, including the very dock
// that is to move.
int nearest_bank(const Village& village, int site) {
  if (site < 0) return -1;
  std::vector<bool> taken(Land::CELL_COUNT, false);
  auto take = [&](int c) {
    if (c >= 0 && c < Land::CELL_COUNT) taken[static_cast<std::size_t>(c)] = true;
  };
  for (const int c : village.land.walls) take(c);
  for (const auto& [key, h] : village.houses.items()) {
    const int s = std::atoi(key.c_str());
    // A site number past the last cell stands for the cell left by the remainder: CELL_COUNT + 7
    // takes only cell 7, not a whole footprint.
    if (s >= Land::CELL_COUNT) {
      take(s % Land::CELL_COUNT);
    } else {
      for (const int c : village.footprint(s, engine::get_text(h, "kind"))) take(c);
    }
  }
  for (const OrderRecord& order : village.orders) {
    for (const int c : whole_cells(engine::find(order, "cells"))) take(c);
  }
  const Cell from = Land::cell(site);
  int best = -1;
  std::int64_t best_distance = 0;
  for (int i = 0; i < Land::CELL_COUNT; ++i) {
    const Cell at = Land::cell(i);
    const std::int64_t dx = at.x - from.x;
    const std::int64_t dy = at.y - from.y;
    // Squared distance is enough for comparing: 3 across and 4 down gives 25.
    const std::int64_t d = dx * dx + dy * dy;
    // A tie keeps the lower cell number, so the result is the same on every load. Farther cells
    // are skipped before the costlier footprint and berth checks.
    if (best >= 0 && d >= best_distance) continue;
    const std::vector<int> lot = village.footprint(i, "market");
    const bool clear = std::all_of(lot.begin(), lot.end(), [&](int c) {
      // A negative cell in the footprint fails the lot before it can be used as an index.
      return c >= 0 && !taken[static_cast<std::size_t>(c)] &&
             village.land.ground[static_cast<std::size_t>(c)] != Land::WATER &&
             village.land.ground[static_cast<std::size_t>(c)] != Land::DRY;
    });
    if (!clear || berth(village, i) < 0) continue;
    best = i;
    best_distance = d;
  }
  return best;
}

void restore_story_mooring(Village& village, BuildingRecord& dock) {
  const std::int64_t skiff_day = engine::get_int(dock, "skiff_day", -1);
  const double skiff_yaw = engine::get_real(dock, "skiff_yaw");
  // The values are read before their keys go. The keys are erased even when no ship results, so
  // the old record is not converted a second time.
  dock.erase("skiff_day");
  dock.erase("skiff_cell");
  dock.erase("skiff_yaw");
  const bool river_empty = !village.fleet.is_array() || village.fleet.empty();
  // The skiff returns only on the day it was recorded for and only while no other ship is in the
  // fleet.
  if (skiff_day != village.day || !river_empty) return;
  // Outside the hours from dawn to closing no ship is put at the dock.
  if (village.clock < DAWN || village.clock >= CLOSE) return;
  const int mooring = berth(village, village.MARKET);
  if (mooring < 0) return;
  const Cell at = Land::cell(mooring);
  village.fleet = Value::array();
  // The path is the single mooring point and the distance 0, so the inbound ship already stands at
  // the end of its voyage and the arrival can be completed at once.
  village.fleet.push_back({{"site", village.MARKET},
                           {"mooring", mooring},
                           {"voyage_day", village.day},
                           {"phase", "inbound"},
                           {"delay", 0.0},
                           {"path", Value::array({Value::array({at.x, at.y})})},
                           {"distance", 0.0},
                           {"yaw", skiff_yaw},
                           {"held", false},
                           {"revision", -1},
                           {"last_distance", 0.0},
                           {"last_yaw", skiff_yaw}});
  village.merchant_day = village.day;
  // Works on the record inside the fleet, so it has to come after the ship has been added.
  complete_arrival(village, village.fleet.back());
}

}  // namespace vellmar::Harbor
