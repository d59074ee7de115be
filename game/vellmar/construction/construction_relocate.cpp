// Relocating orders and buildings, with every reference to a moved building rewired.
#include "game/vellmar/construction/construction_relocate.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_detail.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/construction/construction_sites.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

using construction_detail::centre_of;
using construction_detail::int_list;
using construction_detail::listed;

namespace {

// Moves pending orders and finished buildings to a new lot and repairs what depended on the old
// one. Both moves ask check_placement first, with the moved thing itself ignored and the price
// left out, and write nothing until it agrees. An order is edited in place, while a building's
// record changes its key in village.houses, so the primary sites, residents and links to other
// buildings have to follow. Actors caught on a building's new lot are put at a door at the end,
// after the lots are registered again.
bool never_moves(std::string_view kind) {
  return kind == "manor" || kind == "farm" || kind == "mine" || kind == "academy" ||
         kind == "wall" || !Catalog::BUILD().count(kind);
}

std::string title_of(std::string_view kind) {
  const auto& build = Catalog::BUILD();
  const auto row = build.find(kind);
  return row != build.end() ? row->second.title : std::string(kind);
}

// A first open door of the manor, else its own tile.
int manor_door(const Village& village) {
  // Asks the village for an actor placed at the manor and uses its position as the door; the casts
  // drop the fraction, so 12.5, 7.5 becomes cell 12, 7.
  const ResidentRecord at = village.actor(0, "", village.manor_site);
  return Land::index(
      {static_cast<int>(engine::get_real(at, "x")), static_cast<int>(engine::get_real(at, "y"))});
}

}  // namespace

Result relocate_order(Village& village, std::int64_t order_id, int to_tile, bool rotated) {
  OrderRecord* order = find_order(village, order_id);
  if (order == nullptr) return Result(false, "ORDER_NOT_FOUND");
  if (fixed_project(*order)) return Result(false, "RELOCATE_FIXED");
  const std::string kind = engine::get_text(*order, "kind");
  // Kinds that cannot rotate drop the flag here, so neither the check nor the stored order ever
  // sees it.
  rotated = rotated && Catalog::can_rotate(kind);
  Result check = check_placement(village, kind, {to_tile}, -1, order_id, false, rotated);
  if (!check.ok) return check;
  // The turn is worked out for the target tile and passed on, so the stored cells and the stored
  // dock_turn belong to the same facing.
  const int turn = order_turn(village, kind, to_tile);
  const std::vector<int> cells = placement_cells(village, kind, {to_tile}, rotated, turn);
  // Has to run before the new cells are written, while the order still names the old ones. An
  // order whose cells stay the same keeps its footprint.
  if (cells != int_list(engine::find(*order, "cells"))) release_order_footprint(village, *order);
  (*order)["anchor"] = to_tile;
  (*order)["cells"] = cells;
  (*order)["rotated"] = rotated;
  (*order)["dock_turn"] = turn;
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      // Builders on this order keep the job but lose their stage and journey, which belonged to
      // the old place, and so start again towards the new one.
      if (engine::get_int(person, "job", -1) != order_id) continue;
      person.erase("stage");
      village.journeys.erase(engine::get_int(person, "id"));
    }
  }
  ++village.appearance_revision;
  village.fit_cache.clear();
  return Result(true, "RELOCATE_ORDER_DONE", {title_of(kind)});
}

// Refusals come in a fixed order: no building at the site, a kind that stays put, then a site in
// use. The target is not looked at; relocate_building checks that afterwards.
Result can_relocate_building(Village& village, int site) {
  const BuildingRecord* building = village.house(site);
  if (building == nullptr) return Result(false, "RELOCATE_SELECT");
  if (never_moves(engine::get_text(*building, "kind"))) return Result(false, "RELOCATE_FIXED");
  if (site_busy(village, site)) return Result(false, "DEMOLISH_BUSY");
  return Result(true);
}

Result relocate_building(Village& village, int from_site, int to_tile, bool rotated) {
  Result allowed = can_relocate_building(village, from_site);
  if (!allowed.ok) return allowed;
  const std::string kind = engine::get_text(*village.house(from_site), "kind");
  rotated = rotated && Catalog::can_rotate(kind);
  const std::string title = Catalog::building_name(*village.house(from_site));
  // The same tile with another rotation is a real move and goes on; only the same tile with the
  // same rotation ends here, with success and nothing changed.
  if (to_tile == from_site && rotated == engine::get_bool(*village.house(from_site), "rotated")) {
    return Result(true, "RELOCATE_UNCHANGED", {title});
  }
  // Ignoring from_site lets the new footprint overlap the old one, as when a building shifts by
  // one tile or turns in place.
  Result check = check_placement(village, kind, {to_tile}, from_site, -1, false, rotated);
  if (!check.ok) return check;
  // The record is taken out and its old key erased before the new key is written. When a building
  // turns in place both keys are equal, and erasing last would delete it.
  BuildingRecord moved = std::move(*village.house(from_site));
  village.houses.erase(Village::site_key(from_site));
  moved["rotated"] = rotated;
  if (kind == "market" || Homestead::is_water_machine(kind)) {
    moved["dock_turn"] = order_turn(village, kind, to_tile);
  }
  village.houses[Village::site_key(to_tile)] = std::move(moved);
  if (kind == "restaurant") Visits::moved(village, from_site, to_tile);
  // These fields each hold one site and change only if they name the moved building; another
  // building of the same kind leaves them alone.
  for (int* primary : {&village.HOME, &village.ARMORY, &village.INN}) {
    if (*primary == from_site) *primary = to_tile;
  }
  // The fleet is emptied rather than shifted along with the market. A merchant who is present,
  // shown by having an id, is set down at the new lot with that lot as goal.
  if (village.MARKET == from_site) {
    village.MARKET = to_tile;
    village.fleet = engine::Value::array();
    village.harbor_revision = -1;
    if (village.dock_merchant.is_object() && village.dock_merchant.contains("id")) {
      const MapPoint stand = Land::lot_point(to_tile);
      village.dock_merchant["goal"] = to_tile;
      village.dock_merchant["x"] = stand.x;
      village.dock_merchant["y"] = stand.y;
    }
  }
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      // Runs while the resident's fields still name from_site, before the loop below rewrites
      // them.
      construction_detail::stop_dining_at(village, person, from_site);
      for (const char* key :
           {"contract", "guard_site", "home_site", "work_site", "depot", "goal"}) {
        if (person.contains(key) && engine::get_int(person, key, -1) == from_site) {
          person[key] = to_tile;
        }
      }
      // Done for every resident, not just those tied to the building, because the move changes
      // which ground is built on and a planned journey may cross it.
      village.journeys.erase(engine::get_int(person, "id"));
    }
  }
  // Needs the record to be under its new key already, since the link pass skips the building at
  // to_tile.
  rename_site_links(village, from_site, to_tile);
  village.land.register_lots(village.houses);
  Work::homes(village);
  // Follows register_lots because it looks up the entrances of the new tile.
  nudge_actors_from_lot(village, to_tile, kind);
  // A moved pestle is connected by itself, while a moved locker, which can serve several machines,
  // has the connecting run without a given site.
  if (kind == "water_pestle") Homestead::auto_connect_waterworks(village, to_tile);
  if (kind == "locker") Homestead::auto_connect_waterworks(village);
  ++village.inventory_revision;
  ++village.appearance_revision;
  village.fit_cache.clear();
  return Result(true, "RELOCATE_DONE", {title});
}

void nudge_actors_from_lot(Village& village, int site, std::string_view kind) {
  // Chest sites carry their quarter lot on top of the tile number, and the remainder gives the
  // tile: CELL_COUNT + 7 lies on tile 7.
  const int tile = site % Land::CELL_COUNT;
  const auto doors = village.land.entrances.find(tile);
  if (site < 0 || doors == village.land.entrances.end() || !doors->second) return;
  int escape = -1;
  for (const int door : *doors->second) {
    // Doors are tried in their stored order, and a solid one is passed over so that nobody is put
    // into an obstacle.
    if (door >= 0 && !village.land.footpaths.is_solid(Land::cell(door))) {
      escape = door;
      break;
    }
  }
  if (escape < 0) escape = manor_door(village);
  if (escape < 0) return;
  const std::vector<int> lot = village.footprint(site, kind);
  const MapPoint to = centre_of(escape);
  // Records without a position are skipped, as are actors standing off the lot. The journey is
  // dropped because it started from the old position.
  auto nudge = [&](ResidentRecord& actor) {
    if (!actor.is_object() || !actor.contains("x")) return;
    if (!listed(lot, current(village, actor))) return;
    actor["x"] = to.x;
    actor["y"] = to.y;
    if (actor.contains("moving")) actor["moving"] = false;
    village.journeys.erase(engine::get_int(actor, "id"));
  };
  nudge(village.player);
  nudge(village.official);
  for (engine::Value* list : {&village.people, &village.enemies}) {
    if (!list->is_array()) continue;
    for (ResidentRecord& actor : *list) nudge(actor);
  }
}

}  // namespace vellmar
