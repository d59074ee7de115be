// Prosperity from sales, food, practised trades and services, and the raid alarm.
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/economy/economy.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Economy {
namespace {

constexpr std::array<std::string_view, 6> SERVICE_KINDS = {"home", "market",  "clinic",
                                                           "inn",  "canteen", "restaurant"};

// Sums a window of days that ends today and never starts before day 1: with three days, day 5
// covers 3 to 5 and day 2 covers 1 and 2. A missing ledger gives 0.
std::int64_t recent_sales(const Village& village) {
  const engine::Value* book = engine::find(village.player, "economy");
  const engine::Value* sales = book != nullptr ? engine::find(*book, "sales") : nullptr;
  if (sales == nullptr || !sales->is_object()) return 0;
  const std::int64_t first =
      std::max<std::int64_t>(1, village.day - ConfigDB::cfg().prosperity_sales_days + 1);
  std::int64_t sum = 0;
  for (std::int64_t d = first; d <= village.day; ++d)
    sum += engine::get_int(*sales, std::to_string(d));
  return sum;
}

}  // namespace

std::array<std::int64_t, 4> prosperity_parts(const Village& village) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  std::int64_t food = count_items(village, Crops::FOODS());
  for (const int site : village.sites("canteen"))
    food += Canteen::ready_meals(*village.house(site));
  // Sets count kinds, not houses: three homes and an inn are two services. One house can count in
  // both sets, such as a practised canteen, while a ruined one counts in neither.
  std::set<std::string> practised;
  std::set<std::string> services;
  if (village.houses.is_object()) {
    for (const auto& [key, house] : village.houses.items()) {
      if (engine::get_bool(house, "ruined")) continue;
      const std::string kind = engine::get_text(house, "kind");
      if (engine::get_bool(house, "practiced")) practised.insert(kind);
      if (std::find(SERVICE_KINDS.begin(), SERVICE_KINDS.end(), kind) != SERVICE_KINDS.end()) {
        services.insert(kind);
      }
    }
  }
  // The cap applies to each part before they are added, so one strong source cannot stand in for
  // the others: at a cap of 100, sales of 5000 give 100 and the total cannot pass 400.
  const std::int64_t cap = cfg.prosperity_component_cap;
  return {
      std::min(cap, recent_sales(village)), std::min(cap, food * cfg.prosperity_food_weight),
      std::min(cap, static_cast<std::int64_t>(practised.size()) * cfg.prosperity_industry_weight),
      std::min(cap, static_cast<std::int64_t>(services.size()) * cfg.prosperity_service_weight)};
}

std::int64_t prosperity(const Village& village) {
  const auto parts = prosperity_parts(village);
  return parts[0] + parts[1] + parts[2] + parts[3];
}

// A `due` other than 0 marks the alarm as already scheduled, so this can be called every evening.
// Prosperity falling later does not take the alarm back here.
void check_alarm(Village& village) {
  engine::Value& defense = Defense::state(village);
  if (engine::get_int(defense, "due") != 0) return;
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  if (prosperity(village) < cfg.prosperity_alarm_min) return;
  // Stored as a calendar day, not a countdown: on day 4 with a delay of 3, `due` is 7.
  const std::int64_t due = village.day + cfg.alarm_delay_days;
  defense["due"] = due;
  village.log_key("FORT_ALARM_ANNOUNCEMENT", engine::Value::array({due}));
}


}  // namespace vellmar::Economy
