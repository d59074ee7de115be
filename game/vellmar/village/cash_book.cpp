// Booking copper into the day's cash account.
#include "game/vellmar/village/cash_book.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Copper and the day's row change together, but a zero amount leaves the day's account untouched:
// sales of 30 and then 12 leave "sales" at 42.
void cash_change(Village& village, std::string_view category, std::int64_t amount) {
  village.copper += amount;
  if (amount == 0) return;
  engine::Value& today = village.player["cash_today"];
  if (!today.is_object()) today = engine::Value::object();
  const std::string key(category);
  today[key] = engine::get_int(today, key) + amount;
}

}  // namespace vellmar
