// Meal prices of restaurants and the billing of a guest's meal.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Canteen {

std::int64_t meal_price(const Village& village, std::string_view dish, std::int64_t service_day) {
  // Day 0 stands for "today", so callers may leave the argument out.
  const std::int64_t day = service_day != 0 ? service_day : village.day;
  const double price = 1.5 * static_cast<double>(Economy::sale_price(village, dish, day));
  // Rounded up and at least 1: a sale price of 7 gives 10.5 and so a meal price of 11.
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(price)));
}

// The surcharge of a quarter is put on the meal price after its rounding: a sale price of 7 gives
// a meal price of 11, then 13.75, rounded to 14. A day of 0 means today here as well.
std::int64_t order_price(const Village& village, std::string_view dish, std::int64_t day) {
  return static_cast<std::int64_t>(
      std::round(static_cast<double>(meal_price(village, dish, day)) * 1.25));
}

std::int64_t bill_meal(Village& village, BuildingRecord& house, std::string_view dish,
                       bool booked) {
  const std::int64_t bill =
      booked ? order_price(village, dish, village.day) : meal_price(village, dish);
  cash_change(village, "business", bill);
  Economy::record_sale(village, bill);
  // The counters belong to the day in "service_day". The first bill of another day clears them
  // before it is added; until then they still show the earlier day.
  if (engine::get_int(house, "service_day") != village.day) {
    house["service_day"] = village.day;
    house["meals_served"] = 0;
    house["takings"] = 0;
  }
  house["meals_served"] = engine::get_int(house, "meals_served") + 1;
  house["takings"] = engine::get_int(house, "takings") + bill;
  // The caller receives the amount booked; dine keeps it on the guest as "meal_bill".
  return bill;
}

}  // namespace vellmar::Canteen
