// The town's fish and shop stock lists.
#include "game/vellmar/town/stage/town_tables.hpp"

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

std::vector<std::string> town_fish() {
  std::vector<std::string> out;
  // Every row adds its id as it comes, so a repeated id would appear twice.
  for (const VlFish& f : ConfigDB::tables().tbFish.get_data_list()) out.push_back(f.id);
  return out;
}

std::map<std::string, std::vector<std::string>> town_stock() {
  std::map<std::string, std::vector<std::string>> out;
  for (const VlTownShop& shop : ConfigDB::tables().tbTownShop.get_data_list()) {
    // A shop with an empty list gets no key, so a lookup by id must allow for a miss; if rows
    // share an id, the last non-empty list wins.
    if (!shop.stock_items.empty()) out[shop.id] = shop.stock_items;
  }
  return out;
}

}  // namespace vellmar
