// Station queries shared by production, cooking, supply, freight and the pages.
#include "game/vellmar/supply/station_queries.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/field_lots.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Economy {

// Answers what a station kind can make, what a building works on next and which warehouse takes a
// unit, and takes planned parcels out of stock. Options flow from the recipe table through recipes
// to effective_queue, which falls back on them when a building has no queue of its own. Of these
// functions _collect is the one that pulls goods. basic_output gives an empty view for a kind
// outside its table, and recipes tests for that before adding anything.
std::string_view basic_output(std::string_view kind) {
  for (const BasicOutput& b : BASIC_GATHER_OUTPUTS) {
    if (b.kind == kind) return b.item;
  }
  return {};
}

Options recipes(const Village& village, std::string_view kind) {
  Options out;
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (r.station != kind || !owns(village, &r)) continue;
    auto& materials = out[r.output];
    // Clearing first keeps a later row of the same output from being merged with the materials of
    // an earlier one.
    materials.clear();
    for (const auto& [item, units] : r.materials) materials[item] = units;
  }
  if (const std::string_view basic = basic_output(kind); !basic.empty()) {
    // try_emplace leaves an owned recipe for the same output as it is; otherwise the basic output
    // enters with no materials, so it costs nothing to make.
    out.try_emplace(std::string(basic));
  }
  if (kind == "farm") {
    for (const std::string& crop : Crops::available(village.day)) out[crop] = {{"seed_" + crop, 1}};
  }
  return out;
}

int station_recipe_count(std::string_view kind) {
  const auto& rows = ConfigDB::tables().tbRecipe.get_data_list();
  return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                        [&](const VlRecipe& r) { return r.station == kind; }));
}

bool single_output_station(std::string_view kind) {
  return kind != "farm" && kind != "manor" && station_recipe_count(kind) == 1;
}

std::vector<std::string> effective_queue(const Village& village, const BuildingRecord& house) {
  std::vector<std::string> queue;
  if (const engine::Value* q = engine::find(house, "queue"); q && q->is_array()) {
    for (const engine::Value& e : *q) {
      // Entries that are not strings are skipped, so a queue holding nothing but such entries
      // counts as empty and falls through to the default below.
      if (e.is_string()) queue.push_back(e.get<std::string>());
    }
  }
  if (!queue.empty()) return queue;
  const std::string kind = engine::get_text(house, "kind");
  if (kind == "farm" || kind == "manor") return queue;
  const Options options = recipes(village, kind);
  // With two or more options nothing is chosen, and the station stays without work until a queue
  // is set.
  if (options.size() == 1) queue.push_back(options.begin()->first);
  return queue;
}

std::vector<int> warehouses(const Village& village) { return village.sites("warehouse"); }

int receiving_store(Village& village, int origin, std::string_view item,
                    const engine::Value& parcel) {
  const bool produce = Fields::is_produce(item);
  int best = -1;
  std::size_t best_length = 0;
  bool best_granary = false;
  for (int site : warehouses(village)) {
    const bool granary = engine::get_bool(*village.house(site), "granary");
    if (granary && !produce) continue;
    // Once a granary is held, plain warehouses are out of the running however near they are.
    if (best_granary && !granary) continue;
    const std::vector<Cell>& route = cached_route(village, origin, site, true);
    if (route.empty() || !fits_at(village, site, item, parcel)) continue;
    // The first granary replaces a plain warehouse even when it is farther; within one class only
    // a strictly shorter route wins, so a tie keeps the earlier building. For grain, a plain store
    // at 4 cells gives way to a granary at 9, and that one to a granary at 7.
    if (best < 0 || route.size() < best_length || (granary && !best_granary)) {
      best = site;
      best_length = route.size();
      best_granary = granary;
    }
  }
  return best;
}

engine::Value _collect(Village& village, const engine::Value& report, int worksite) {
  engine::Value remote = engine::Value::array();
  if (const engine::Value* parcels = engine::find(report, "parcels");
      parcels && parcels->is_array()) {
    for (const engine::Value& p : *parcels) {
      const int site = static_cast<int>(engine::get_int(p, "site", -1));
      if (BuildingRecord* house = village.house(site)) {
        pull(village, *house, engine::get_text(p, "item"),
             static_cast<int>(engine::get_int(p, "amount")));
      }
      if (site != worksite) remote.push_back(p);
    }
  }
  // Counted once for the whole plan, however many parcels came from other racks.
  if (engine::get_bool(report, "cross_supply")) Quests::record(village, "cross_supply");
  return remote;
}

}  // namespace vellmar::Economy
