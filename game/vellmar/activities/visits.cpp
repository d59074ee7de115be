// The player's table order as the kitchen's dining reads it: held for one town guest's dish today.
#include "game/vellmar/activities/visits.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/village/village.hpp"

namespace vellmar::Visits {

bool held_for(const Village& village, std::string_view guest, int site, std::string_view dish) {
  const engine::Value* order = engine::find(village.player, "table_order");
  return order != nullptr && order->is_object() && engine::get_bool(*order, "held") &&
         !guest.empty() && engine::get_text(*order, "guest") == guest &&
         engine::get_text(*order, "dish") == dish &&
         engine::get_int(*order, "day", -1) == village.day &&
         engine::get_int(*order, "site", -1) == site;
}

}  // namespace vellmar::Visits
