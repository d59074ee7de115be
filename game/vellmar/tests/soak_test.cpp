// Thirty days of the large village, headless: sound numbers, sound stock, a balanced cash book
// and no growth but the news log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/calendar.hpp"
#include "game/vellmar/config_db.hpp"
#include "game/vellmar/day.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/quests.hpp"
#include "game/vellmar/tests/clock_fixture.hpp"
#include "game/vellmar/tests/large_village.hpp"
#include "game/vellmar/tests/village_fixture.hpp"
#include "game/vellmar/update.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Finds the first non-finite number or negative count in a record; "" when all are sound.
std::string fault(const Value& value, const std::string& path) {
  if (value.is_number_float() && !std::isfinite(value.get<double>())) return path + " not finite";
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if ((key == "amount" || key == "load") && item.is_number() && item.get<double>() < 0.0) {
        return path + "." + key + " negative";
      }
      if (std::string f = fault(item, path + "." + key); !f.empty()) return f;
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (std::string f = fault(value[i], path + "[" + std::to_string(i) + "]"); !f.empty()) {
        return f;
      }
    }
  }
  return "";
}

// Everything the village keeps but the news log, as one value.
Value records(const Village& v) {
  Value guests = Value::array();
  for (const auto& [id, guest] : v.inn_guests) guests.push_back(guest);
  for (const auto& [id, guest] : v.town_guests) guests.push_back(guest);
  Value journeys = Value::array();
  for (const auto& [id, journey] : v.journeys) journeys.push_back(journey);
  return {{"player", v.player},      {"home_chest", v.home_chest}, {"consignment", v.consignment},
          {"fleet", v.fleet},        {"stations", v.stations},     {"houses", v.houses},
          {"people", v.people},      {"enemies", v.enemies},       {"orders", v.orders},
          {"shots", v.shots},        {"official", v.official},     {"merchant", v.dock_merchant},
          {"piles", v.ground_piles}, {"arches", v.arches},         {"axis", v.bridge_axis},
          {"spans", v.bridge_spans}, {"guests", guests},           {"journeys", journeys},
          {"line", v.report_line}};
}

// Size of a value in stored nodes and text characters; a number counts as one node whatever
// its digits, so the measure follows the records' shape rather than their current values.
std::size_t footprint(const Value& value) {
  std::size_t n = 1;
  if (value.is_string()) n += value.get_ref<const std::string&>().size();
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) n += key.size() + footprint(item);
  } else if (value.is_array()) {
    for (const Value& item : value) n += footprint(item);
  }
  return n;
}

std::int64_t booked(const Village& v) {
  std::int64_t sum = 0;
  const Value* yesterday = engine::find(v.player, "cash_yesterday");
  if (!yesterday) return 0;
  for (const auto& [category, amount] : (*yesterday)["rows"].items()) sum += engine::to_int(amount);
  return sum;
}

TEST(Soak, ThirtyDaysOfTheLargeVillage) {
  // The fort's alarm would halt the village until the coastal battle is fought; this run stays
  // in the village, so the alarm is out of reach.
  testing::VillageScope config(testing::set_global("prosperity_alarm_min", 1000000000));
  Village v(7);
  const std::size_t first_houses = v.houses.size();  // the manor and its starter plot
  testing::build_large_village(v);
  ASSERT_EQ(v.people.size(), static_cast<std::size_t>(testing::LARGE_RESIDENTS));
  ASSERT_EQ(v.houses.size(), first_houses + testing::LARGE_BUILDINGS);
  ASSERT_EQ(fault(records(v), "village"), "");

  const std::int64_t initial = ConfigDB::cfg().initial_copper;
  ASSERT_EQ(v.copper, initial);
  std::int64_t books = 0;
  std::size_t first = 0;    // the records' size at the first dawn
  std::size_t settled = 0;  // and once every kind of day has been played
  std::size_t largest = 0;  // the largest size from then on
  std::size_t news = 0;
  for (int day = 1; day <= 30; ++day) {
    ASSERT_EQ(v.day, day);
    // Every tenth night the player stays up until passing out and is carried home; else bed at
    // 19:00, after the evening.
    const bool rescue = day % 10 == 0;
    testing::run_until(v, rescue ? 1.0 + Calendar::CUTOFF : testing::hour(19));
    if (rescue) {
      ASSERT_TRUE(engine::get_bool(v.player, "passed_out"));
      Quests::record(v, "rescued_once");
    }
    ASSERT_EQ(fault(records(v), "village"), "") << "day " << day;
    ASSERT_TRUE(sleep_until_dawn(v, rescue)) << "day " << day;
    books += booked(v);
    ASSERT_EQ(v.copper, initial + books) << "day " << day;
    ASSERT_EQ(fault(v.reports, "news"), "");

    const std::size_t size = footprint(records(v));
    if (day == 1) first = size;
    if (day == 10) {
      settled = size;
      news = v.reports.size();
    }
    if (day >= 10) largest = std::max(largest, size);
  }
  EXPECT_LT(v.copper, initial);  // the rescue fees were paid
  // After the first bed night, the residents' first hungry day and the first rescue have added
  // their walking plans and ledger keys, the records keep their size: only the news log grows.
  EXPECT_LE(settled, first + first / 10) << "first " << first;
  EXPECT_LE(largest, settled + settled / 100) << "settled " << settled;
  EXPECT_GT(v.reports.size(), news);
}

}  // namespace
}  // namespace vellmar
