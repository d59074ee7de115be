// The road builder: one resident commissioned to build road orders on the manor's wage.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Residents {
namespace {

// Puts one free resident on a road order and lets them go again. commission_road checks the order,
// the person, the manor's copper and vacancy and a walkable cell beside the work, then signs the
// contract and writes the builder's id into the order. That id and the contract pointing at the
// manor form the link, and release_road_builder undoes both. Fitness compares days inclusively, so
// a resident whose recover_day is today may work.
bool fit_for_duty(const Village& village, const ResidentRecord& r) {
  return engine::get_int(r, "young_until") <= village.day &&
         engine::get_int(r, "recover_day") <= village.day && engine::get_real(r, "hp") > 0.0;
}

// An entry that cannot be read as a number counts as -1, which matches no cell on the map.
bool listed(const engine::Value& cells, int cell) {
  return std::any_of(cells.begin(), cells.end(),
                     [cell](const engine::Value& c) { return engine::to_int(c, -1) == cell; });
}

// A free, reachable standing cell beside one of the order's cells.
bool has_edge(Village& village, const ResidentRecord& resident, const OrderRecord& order) {
  const engine::Value* cells = engine::find(order, "cells");
  const int from = current(village, resident);
  if (cells == nullptr || !cells->is_array() || from < 0) return false;
  for (const engine::Value& c : *cells) {
    const auto cell = static_cast<int>(engine::to_int(c, -1));
    if (cell < 0 || cell >= Land::CELL_COUNT) continue;
    const Cell at = Land::cell(cell);
    // Only the four direct neighbours count, not the diagonals.
    for (const Cell side : {Cell{0, -1}, Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}}) {
      const Cell n{at.x + side.x, at.y + side.y};
      const int tile = Land::index(n);
      // The standing cell must be on the map, free to walk and outside the order. With two order
      // cells side by side, the east side of the western one is skipped because it is itself to be
      // built.
      if (tile < 0 || listed(*cells, tile) || village.land.footpaths.is_solid(n)) continue;
      if (!cached_route(village, from, tile, true).empty()) return true;
    }
  }
  return false;
}

bool is_road(std::string_view kind) {
  return std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), kind) !=
         Village::ROAD_KINDS.end();
}

}  // namespace

bool road_builder_available(const Village& village, const ResidentRecord& resident) {
  if (!resident.is_object() || resident.empty() || engine::has(resident, "guard_site")) {
    return false;
  }
  // The contract will point at this site, so it has to hold a manor.
  const BuildingRecord* manor = village.house(village.manor_site);
  if (manor == nullptr || engine::get_text(*manor, "kind") != "manor") return false;
  if (!fit_for_duty(village, resident)) return false;
  // A missing contract reads as -1 and counts as free; zero or more is a site.
  if (engine::get_int(resident, "contract", -1) >= 0 || post_holder(village, resident, nullptr) != nullptr) {
    return false;
  }
  // A cargo name left over with a load of 0 does not bar the resident.
  const bool carrying =
      !engine::get_text(resident, "cargo").empty() && engine::get_int(resident, "load") > 0;
  return !engine::has(resident, "short_gather") && !carrying &&
         engine::get_int(resident, "job", -1) < 0;
}

bool commission_road(Village& village, OrderRecord& order, ResidentRecord& resident) {
  const std::int64_t id = engine::get_int(order, "id", -1);
  const bool listed_order =
      village.orders.is_array() &&
      std::any_of(village.orders.begin(), village.orders.end(),
                  [id](const OrderRecord& o) { return engine::get_int(o, "id", -1) == id; });
  if (!listed_order || !is_road(engine::get_text(order, "kind")) ||
      !road_builder_available(village, resident)) {
    return false;
  }
  // Copper equal to one wage is enough.
  if (village.copper < Economy::operating(village, "manor")) return false;
  // This keeps the manor to a single builder: anyone already assigned there blocks a second
  // commission, even for another order.
  if (!assigned_workers(village, village.manor_site).empty()) return false;
  if (!has_edge(village, resident, order)) return false;
  // The manor has no wage row, so no job places of its own: it takes exactly this one builder.
  Economy::sign(village, resident, village.manor_site, 1);
  // Success is read back from the contract, and the order is marked only afterwards, so a refused
  // signing leaves no builder id behind.
  if (engine::get_int(resident, "contract", -1) != village.manor_site) return false;
  order["road_builder"] = engine::get_int(resident, "id");
  return true;
}

void release_road_builder(Village& village, OrderRecord& order) {
  if (!order.is_object() || !order.contains("road_builder")) return;
  // The id is read before its key is erased. The key goes even when nobody matches, so an order is
  // freed after its builder has left the village.
  const std::int64_t id = engine::get_int(order, "road_builder", -1);
  order.erase("road_builder");
  if (!village.people.is_array()) return;
  for (ResidentRecord& person : village.people) {
    if (engine::get_int(person, "id") != id) continue;
    // Someone who has since signed on elsewhere keeps that contract and job.
    if (engine::get_int(person, "contract", -1) != village.manor_site) continue;
    // The open shift is closed before the job state is wiped.
    Economy::settle_pay(village, person);
    person["contract"] = -1;
    person["job"] = -1;
    person.erase("stage");
    Work::set_status(person, "RESIDENT_IDLE");
  }
}

}  // namespace vellmar::Residents
