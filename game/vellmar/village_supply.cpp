// Supply: the save check of collecting batches and the refresh of waiting workers.
#include "game/vellmar/village_supply.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/grid.hpp"

namespace vellmar::Supply {
namespace {

// Checks the collecting batch of a saved building against the recipe tables, and leaves waiting
// workers as they were saved. valid_collection takes the station from the house and the item from
// its batch, and recipe_for turns that pair into the first matching recipe. That recipe's units
// then cap each gathered count. Nothing here changes a record.
const VlRecipe* recipe_for(std::string_view station, std::string_view item) {
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (r.station == station && r.output == item) return &r;
  }
  return nullptr;
}

}  // namespace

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
  const VlRecipe* recipe =
      recipe_for(engine::get_text(house, "kind"), engine::get_text(*batch, "item"));
  for (const auto& [material, n] : gathered->items()) {
    // The cap stays 0 when no recipe matches or the recipe lacks this material, so even a count of
    // 1 fails. With 3 units of a material in the recipe, counts 1 to 3 pass and 4 fails.
    std::int64_t allowed = 0;
    if (recipe != nullptr) {
      for (const auto& [m, units] : recipe->materials) {
        if (m == material) allowed = units;
      }
    }
    if (!Grid::integer(n) || n.get<double>() < 1 ||
        n.get<double>() > static_cast<double>(allowed)) {
      return false;
    }
  }
  return true;
}

void refresh_wait(Village&, ResidentRecord& worker) {
  const std::string status = engine::get_text(worker, "status");
  if (status != "RESIDENT_WAIT_ITEM" && status != "RESIDENT_PATH_BLOCKED") return;
  // Kept as saved: the worker's next step plans its supply again and sets the current status.
}

}  // namespace vellmar::Supply
