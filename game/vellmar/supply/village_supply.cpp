// Supply: recipes of production kinds, sources, plans and the save check of collecting batches.
#include "game/vellmar/supply/village_supply.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Supply {
namespace {

// Works out what a workplace needs for its next batch and which buildings can provide it, from the
// recipe table and the village's building and resident records. The need comes from
// next_materials; plan then walks the sorted list of reachable_sources, using spare_output for
// other stations' racks and incoming for goods already being carried. Planning only reads stock,
// so a plan holds just as long as the records behind it stay the same. Recipe lookups share one
// scope filter, which keeps planning and the check of collecting batches on the same rows.
bool production_scope(const VlRecipe& r) {
  return r.scope == "station" || r.scope == "pack_smith" || r.scope == "pack_workshop";
}

// A missing or malformed grid counts as empty. Any item fills a cell, so a building that passes
// may still hold none of the wanted item; plan sorts that out per item.
bool has_stock(const BuildingRecord& house) {
  const engine::Value* grid = engine::find(house, "grid");
  return grid != nullptr && grid->is_object() && Grid::used_cells(*grid) > 0;
}

}  // namespace

bool production_kind(std::string_view kind) {
  const auto& rows = ConfigDB::tables().tbRecipe.get_data_list();
  return std::any_of(rows.begin(), rows.end(),
                     [&](const VlRecipe& r) { return r.station == kind && production_scope(r); });
}

bool recipe_materials(std::string_view kind, std::string_view item, Counts& out) {
  bool found = false;
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (r.station != kind || r.output != item || !production_scope(r)) continue;
    // Clearing here lets a later row replace the materials whole instead of merging with them.
    // Without a matching row the map is left untouched, so callers pass in an empty one.
    out.clear();
    for (const auto& [m, units] : r.materials) out[m] = units;
    found = true;
  }
  return found;
}

bool output_rack(const Village&, const BuildingRecord& house) {
  const std::string kind = engine::get_text(house, "kind");
  return !engine::get_bool(house, "ruined") && kind != "canteen" && kind != "restaurant" &&
         kind != "armory" && production_kind(kind);
}

int spare_output(const Village& village, const BuildingRecord& house, std::string_view item) {
  const std::string kind = engine::get_text(house, "kind");
  Counts unused;
  // Items the station does not produce are never spare: the wool in a weaver's rack is its input
  // and stays there.
  if (!recipe_materials(kind, item, unused)) return 0;
  std::vector<std::string> queue;
  if (const engine::Value* q = engine::find(house, "queue"); q && q->is_array()) {
    for (const engine::Value& e : *q) {
      if (e.is_string()) queue.push_back(e.get<std::string>());
    }
  }
  // Only these pairs fall back to the effective queue. For other items an empty stored queue means
  // nothing is held back and the whole stock is spare.
  if (queue.empty() && ((kind == "kiln" && (item == "charcoal" || item == "iron")) ||
                        (kind == "smith" && item == "helm"))) {
    queue = Economy::effective_queue(village, house);
  }
  std::int64_t spare = stored(house, item);
  for (const std::string& entry : queue) {
    Counts m;
    if (recipe_materials(kind, entry, m)) {
      if (auto it = m.find(item); it != m.end()) spare -= it->second;
    }
  }
  // The queue may need more than is stored: 3 charcoal against two irons at 2 each gives -1,
  // reported as 0.
  return static_cast<int>(std::max<std::int64_t>(0, spare));
}

Counts next_materials(const Village& village, const BuildingRecord& house) {
  const std::string kind = engine::get_text(house, "kind");
  if (!engine::get_bool(house, "active", true) || engine::get_bool(house, "ruined") ||
      !production_kind(kind)) {
    return {};
  }
  Counts need;
  if (const engine::Value* batch = engine::find(house, "batch"); batch && batch->is_object()) {
    const engine::Value* gathered = engine::find(*batch, "gathered");
    // A batch without a gathered map is past collecting, so it needs nothing more.
    if (gathered == nullptr || !gathered->is_object()) return {};
    recipe_materials(kind, engine::get_text(*batch, "item"), need);
    for (auto it = need.begin(); it != need.end();) {
      it->second -= engine::get_int(*gathered, it->first);
      // Materials fully gathered leave the map, so an empty result means the batch is complete.
      // Taking the iterator from erase keeps the loop valid.
      it = it->second <= 0 ? need.erase(it) : std::next(it);
    }
    return need;
  }
  const std::vector<std::string> queue = Economy::effective_queue(village, house);
  // Besides having nothing to make, an empty queue would make the modulo below divide by zero.
  if (queue.empty()) return {};
  const auto n = static_cast<std::int64_t>(queue.size());
  // Wraps the cursor into the queue even if it is negative or the queue has shrunk: with 3
  // entries, 4 gives 1 and -1 gives 2.
  const std::int64_t at = ((engine::get_int(house, "cursor") % n) + n) % n;
  recipe_materials(kind, queue[static_cast<std::size_t>(at)], need);
  return need;
}

int incoming(const Village& village, int site, std::string_view item) {
  int units = 0;
  if (!village.people.is_array()) return 0;
  for (const ResidentRecord& p : village.people) {
    // A resident without a depot reads as -1, the same number that stands for construction, which
    // is why plan calls this only for sites from 0 up.
    if (engine::get_int(p, "depot", -1) == site && engine::get_text(p, "cargo") == item) {
      units += static_cast<int>(engine::get_int(p, "load"));
    }
  }
  return units;
}

std::vector<Source> reachable_sources(Village& village, int origin, int site) {
  std::vector<Source> out;
  if (!village.houses.is_object()) return out;
  for (const auto& [key, house] : village.houses.items()) {
    const int at = std::stoi(key);
    if (engine::get_bool(house, "ruined") || !has_stock(house)) continue;
    int rank = -1;
    // The own site is tested first, so a workplace that is also an output rack gets rank 0 and may
    // use its full stock, not just the spare part.
    if (site >= 0 && at == site) {
      rank = 0;
    } else if (engine::get_text(house, "kind") == "warehouse") {
      rank = 1;
    } else if (site >= 0 && output_rack(village, house)) {
      rank = 2;
    }
    if (rank < 0) continue;
    const std::vector<Cell>& route = cached_route(village, origin, at, true);
    // An empty route means the building cannot be reached from the origin.
    if (route.empty()) continue;
    out.push_back({rank, route.size(), at});
  }
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.length != b.length) return a.length < b.length;
    // Site numbers differ, so this last comparison settles every tie and equal villages give equal
    // plans.
    return a.site < b.site;
  });
  return out;
}

SupplyPlanRecord plan(Village& village, const Counts& materials, int origin, int site) {
  SupplyPlanRecord report = {{"parcels", engine::Value::array()},
                             {"missing", engine::Value::object()},
                             {"cross_supply", false}};
  if (materials.empty()) return report;
  const std::vector<Source> sources = reachable_sources(village, origin, site);
  for (const auto& [item, units] : materials) {
    std::int64_t left = units;
    const std::int64_t transit = site >= 0 ? incoming(village, site, item) : 0;
    for (const Source& s : sources) {
      // Goods on the way reduce what is fetched from elsewhere but not what is taken from the own
      // rack. They are not subtracted from left, so they still appear as missing.
      const std::int64_t ask = s.rank == 0 ? left : left - transit;
      if (ask <= 0) break;
      const BuildingRecord& house = *village.house(s.site);
      std::int64_t available =
          s.rank == 2 ? spare_output(village, house, item) : stored(house, item);
      // Reservations can push this below zero; the amount check then skips the source.
      available -= village.handoffs->reserved(s.site, item, site);
      const std::int64_t amount = std::min(ask, available);
      if (amount <= 0) continue;
      // Set only when a parcel really comes from another station, not when such a station is
      // merely on the list.
      if (s.rank == 2) report["cross_supply"] = true;
      report["parcels"].push_back({{"site", s.site}, {"item", item}, {"amount", amount}});
      left -= amount;
      if (left <= 0) break;
    }
    if (left > 0) report["missing"][item] = left;
  }
  return report;
}

bool valid_collection(const Village&, const BuildingRecord& house) {
  const engine::Value* batch = engine::find(house, "batch");
  if (batch == nullptr || !batch->is_object()) return true;
  const engine::Value* gathered = engine::find(*batch, "gathered");
  if (gathered == nullptr) return true;
  if (!gathered->is_object() || gathered->empty()) return false;
  const engine::Value* time = engine::find(*batch, "time");
  if (time == nullptr || !time->is_number() || time->get<double>() != 0.0) return false;
  const engine::Value* parcels = engine::find(*batch, "parcels");
  if (parcels == nullptr || !parcels->is_array() || !parcels->empty()) return false;
  if (const engine::Value* cross = engine::find(*batch, "cross_supply");
      cross && !cross->is_boolean()) {
    return false;
  }
  Counts recipe;
  recipe_materials(engine::get_text(house, "kind"), engine::get_text(*batch, "item"), recipe);
  for (const auto& [material, n] : gathered->items()) {
    const auto it = recipe.find(material);
    const double allowed = it == recipe.end() ? 0.0 : static_cast<double>(it->second);
    // The integer test comes first, so the conversions run only on values it accepts. A material
    // outside the recipe has an allowance of 0 and fails for any count.
    if (!Grid::integer(n) || n.get<double>() < 1 || n.get<double>() > allowed) return false;
  }
  return true;
}

}  // namespace vellmar::Supply
