// Kitchen settings of canteens and restaurants.
#include "game/vellmar/canteen.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::Canteen {
namespace {

// An empty array passes; a null pointer, another type or a single non-string element fails.
bool text_list(const engine::Value* v) {
  if (v == nullptr || !v->is_array()) return false;
  for (const engine::Value& e : *v) {
    if (!e.is_string()) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> default_auto_disabled() {
  std::vector<std::string> out;
  for (const VlCanteenDish& dish : ConfigDB::tables().tbCanteenDish.get_data_list()) {
    if (dish.precious) out.push_back(dish.id);
  }
  return out;
}

// Repairs the record in place and keeps valid settings, so it can run repeatedly on the same
// house.
void ensure_config(BuildingRecord& house) {
  const std::string kind = engine::get_text(house, "kind");
  if (kind != "canteen" && kind != "restaurant") return;
  if (const engine::Value* v = engine::find(house, "auto_cook"); v == nullptr || !v->is_boolean()) {
    house["auto_cook"] = true;
  }
  // A cap of 2.5, for example, is not whole and becomes 0.
  if (const engine::Value* v = engine::find(house, "stock_cap");
      v == nullptr || !engine::is_whole(*v)) {
    house["stock_cap"] = 0;
  }
  const std::string mode = engine::get_text(house, "source_mode");
  if (mode != "all" && mode != "local") house["source_mode"] = "all";
  // Only a missing or malformed list gets the default. An empty one is valid and stays, so a
  // player who has allowed every precious dish does not find them disabled again.
  if (!text_list(engine::find(house, "auto_disabled")))
    house["auto_disabled"] = default_auto_disabled();
  if (!text_list(engine::find(house, "queue"))) house["queue"] = engine::Value::array();
}

}  // namespace vellmar::Canteen
