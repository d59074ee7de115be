// Month-long headless runs: the large village (sound numbers, sound stock, nothing duplicated, a
// balanced cash book and no growth but the news log) and a mid-sized village at work (wages
// equal to what was earned, workers laid off and leaving, newcomers hired in their place).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "game/vellmar/kitchen/canteen_memo.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/raid_script.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/quests.hpp"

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

// Yesterday's booked rows; fails the test when a row lies outside the seven categories.
std::int64_t booked(const Village& v, std::int64_t* wages = nullptr) {
  std::int64_t sum = 0;
  const Value* yesterday = engine::find(v.player, "cash_yesterday");
  if (!yesterday) return 0;
  for (const auto& [category, amount] : (*yesterday)["rows"].items()) {
    EXPECT_NE(std::find(CASH_CATEGORIES.begin(), CASH_CATEGORIES.end(), category),
              CASH_CATEGORIES.end())
        << category;
    sum += engine::to_int(amount);
    if (wages != nullptr && category == "wages") *wages = engine::to_int(amount);
  }
  return sum;
}

// The first id, pile or stock piece that exists twice, or a workplace with more contracts than
// places; "" when there is none.
std::string duplicated(const Village& v) {
  std::set<std::int64_t> people;
  std::map<std::int64_t, int> contracts;
  for (const ResidentRecord& person : v.people) {
    const std::int64_t id = engine::get_int(person, "id");
    if (!people.insert(id).second) return "resident " + std::to_string(id);
    const std::int64_t site = engine::get_int(person, "contract", -1);
    if (site >= 0 && ++contracts[site] > Residents::job_capacity(v, static_cast<int>(site))) {
      return "contracts at " + std::to_string(site);
    }
  }
  std::set<std::int64_t> piles;
  for (const GroundPileRecord& pile : v.ground_piles) {
    if (!piles.insert(engine::get_int(pile, "id")).second) return "pile";
  }
  for (const auto& [site, house] : v.houses.items()) {
    const Value* grid = engine::find(house, "grid");
    if (grid == nullptr || !grid->contains("pieces")) continue;
    std::set<std::int64_t> pieces;
    for (const ItemPieceRecord& piece : (*grid)["pieces"]) {
      if (!pieces.insert(engine::get_int(piece, "id")).second) return "piece at " + site;
    }
  }
  return "";
}

// Contract places of the paid kinds, one kind after another, so every trade gets hands.
std::vector<int> workplaces(const Village& v) {
  std::map<std::string, std::vector<int>> by_kind;
  for (const auto& [key, house] : v.houses.items()) {
    const int site = std::stoi(key);
    for (int n = 0; n < Residents::job_capacity(v, site); ++n) {
      by_kind[engine::get_text(house, "kind")].push_back(site);
    }
  }
  std::vector<int> out;
  for (std::size_t round = 0; out.size() < v.houses.size(); ++round) {
    bool any = false;
    for (const auto& [kind, sites] : by_kind) {
      if (round < sites.size()) {
        out.push_back(sites[round]);
        any = true;
      }
    }
    if (!any) break;
  }
  return out;
}

// Signs the resident at the first workplace with a free place; false when all are taken.
bool hire(Village& v, ResidentRecord& person, const std::vector<int>& places) {
  for (const int site : places) {
    Economy::sign(v, person, site);
    if (engine::get_int(person, "contract", -1) == site) return true;
  }
  return false;
}

ResidentRecord* resident(Village& v, std::int64_t id) {
  for (ResidentRecord& person : v.people) {
    if (engine::get_int(person, "id") == id) return &person;
  }
  return nullptr;
}

// Earnings of every resident now in the village.
std::int64_t earnings(const Village& v) {
  std::int64_t sum = 0;
  for (const ResidentRecord& person : v.people) sum += engine::get_int(person, "earnings");
  return sum;
}

TEST(Soak, ThirtyDaysOfTheLargeVillage) {
  // Raids are fought as they fall due, by the coastal watch's script.
  testing::VillageScope config;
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
  std::int64_t business = 0;  // what travellers and town diners paid
  for (int day = 1; day <= 30; ++day) {
    ASSERT_EQ(v.day, day);
    // Every tenth night the player stays up until passing out and is carried home; else bed at
    // 19:00, after the evening.
    const bool rescue = day % 10 == 0;
    testing::run_fighting(v, rescue ? 1.0 + Calendar::CUTOFF : testing::hour(19));
    if (rescue) {
      ASSERT_TRUE(engine::get_bool(v.player, "passed_out"));
      Quests::record(v, "rescued_once");
    }
    ASSERT_EQ(fault(records(v), "village"), "") << "day " << day;
    ASSERT_EQ(duplicated(v), "") << "day " << day;
    ASSERT_TRUE(sleep_until_dawn(v, rescue)) << "day " << day;
    books += booked(v);
    ASSERT_EQ(v.copper, initial + books) << "day " << day;
    ASSERT_EQ(fault(v.reports, "news"), "");
    business += engine::get_int(v.player["cash_yesterday"]["rows"], "business");

    // Letters, like the news, are a log that only grows (each key once: the dawn's progress and
    // career letters, a fair notice a season, a bill a rescue); they are counted apart below.
    Value kept = records(v);
    kept["player"]["quests"].erase("mail");
    kept["player"]["quests"].erase("mail_meta");
    const std::size_t size = footprint(kept);
    if (day == 1) first = size;
    if (day == 10) {
      settled = size;
      news = v.reports.size();
    }
    if (day >= 10) largest = std::max(largest, size);
  }
  // Raids fell due and were fought; what they paid or cost is in the books like any copper.
  std::int64_t raids = 0, raid_copper = 0;
  for (const Value& entry : v.reports) {
    if (!entry.is_object() || !entry.contains("battle")) continue;
    ++raids;
    raid_copper += engine::get_int(entry["battle"], "coins");
  }
  EXPECT_GT(raids, 0);
  EXPECT_EQ(raids, v.wave);
  // The rescue fees were paid: without the visitors' business the village would hold less than
  // it started with and the raids brought.
  EXPECT_GT(business, 0);
  EXPECT_LT(v.copper - business, initial + raid_copper);
  // After the first bed night, the residents' first hungry day and the first rescue have added
  // their walking plans and ledger keys, the records keep their size: only the news log grows.
  EXPECT_LE(settled, first + first / 10) << "first " << first;
  EXPECT_LE(largest, settled + settled / 100) << "settled " << settled;
  EXPECT_GT(v.reports.size(), news);
  // The letters stay few over the month: no key is ever sent twice.
  EXPECT_LE(Quests::state(v)["mail"].size(), std::size_t(40));
}

// WebAssembly under node runs this soak about five times slower: the web build plays ten days,
// with one round of lay-offs and newcomers, instead of thirty.
#if defined(__EMSCRIPTEN__)
constexpr int DAYS = 10;
#else
constexpr int DAYS = 30;
#endif

// Thirty days of a mid-sized village at work: residents are signed to the workplaces, every
// shift's wage is charged at its start and settled at its end, two workers are laid off on three
// days and leave after three discontented evenings, newcomers take their beds and are hired in
// turn. Every copper must show in the seven cash categories and the wage rows must equal what
// the residents earned.
TEST(Soak, AMonthOfWagesLayoffsAndNewcomers) {
  // Raids are fought as they fall due, by the coastal watch's script. The cash is enough for a
  // month of wages.
  testing::VillageScope config(testing::set_global("initial_copper", 10000));
  Village v(7);
  const std::size_t first_houses = v.houses.size();  // the manor and its starter plot
  testing::build_mid_village(v);
  ASSERT_EQ(v.people.size(), static_cast<std::size_t>(testing::MID_RESIDENTS));
  ASSERT_EQ(v.houses.size(), first_houses + testing::MID_BUILDINGS);
  ASSERT_EQ(fault(records(v), "village"), "");

  const std::vector<int> places = workplaces(v);
  constexpr int HIRED = 10;
  ASSERT_GE(places.size(), static_cast<std::size_t>(HIRED));
  for (int i = 0; i < HIRED; ++i)
    ASSERT_TRUE(hire(v, v.people[static_cast<std::size_t>(i)], places));

  const std::int64_t initial = ConfigDB::cfg().initial_copper;
  ASSERT_EQ(v.copper, initial);
  std::int64_t books = 0;
  std::int64_t wage_bill = 0;                     // the wage rows so far, as a positive sum
  std::int64_t gone_earned = 0;                   // what those who left had earned
  std::map<std::int64_t, std::int64_t> laid_off;  // id -> earnings when the contract ended
  std::map<std::int64_t, int> last_day;           // id -> the evening it should leave
  std::set<std::int64_t> ids;
  for (const ResidentRecord& person : v.people) ids.insert(engine::get_int(person, "id"));
  int departures = 0;
  int arrivals = 0;
  for (int day = 1; day <= DAYS; ++day) {
    ASSERT_EQ(v.day, day);
    const std::int64_t dawn_earnings = earnings(v);
    // Mornings: newcomers are hired; on three days two workers are laid off.
    testing::run_fighting(v, testing::hour(9));
    for (ResidentRecord& person : v.people) {
      const std::int64_t id = engine::get_int(person, "id");
      if (!ids.contains(id)) {
        ids.insert(id);
        ++arrivals;
      }
      if (engine::get_int(person, "contract", -1) < 0 && !laid_off.contains(id)) {
        EXPECT_TRUE(hire(v, person, places)) << "day " << day;
      }
    }
    if (day % 8 == 4 && day + 4 <= DAYS) {
      int fired = 0;
      for (ResidentRecord& person : v.people) {
        const std::int64_t id = engine::get_int(person, "id");
        const int site = static_cast<int>(engine::get_int(person, "contract", -1));
        if (site < 0 || fired == 2) continue;
        Economy::sign(v, person, site);  // the same place again ends the contract
        ASSERT_EQ(engine::get_int(person, "contract", -1), -1);
        ASSERT_FALSE(person.contains("pay")) << "the shift is settled when the contract ends";
        laid_off[id] = engine::get_int(person, "earnings");
        last_day[id] = day + 2;
        ++fired;
      }
    }
    // Midday: every running shift was charged its whole wage when it began.
    testing::run_fighting(v, testing::hour(12));
    std::int64_t open = 0;
    int paid = 0;
    for (const ResidentRecord& person : v.people) {
      const Value* pay = engine::find(person, "pay");
      if (pay == nullptr) continue;
      const BuildingRecord* work =
          v.house(static_cast<int>(engine::get_int(person, "contract", -1)));
      ASSERT_NE(work, nullptr);
      EXPECT_EQ(engine::get_int(*pay, "rate"),
                Economy::operating(v, engine::get_text(*work, "kind")));
      open += engine::get_int(*pay, "rate");
      ++paid;
    }
    EXPECT_GE(paid, HIRED / 2) << "day " << day;
    const Value* today = engine::find(v.player, "cash_today");
    const std::int64_t wages_today = today ? engine::get_int(*today, "wages") : 0;
    EXPECT_EQ(-wages_today, open + earnings(v) - dawn_earnings) << "day " << day;
    // The laid-off are unhappy when the evening comes.
    testing::run_fighting(v, testing::hour(17));
    for (const auto& [id, earned] : laid_off) {
      ResidentRecord* person = resident(v, id);
      if (person == nullptr) continue;
      EXPECT_EQ(engine::get_int(*person, "earnings"), earned) << "no pay without a contract";
      EXPECT_FALSE(person->contains("pay"));
      (*person)["mood"] = 10.0;
    }
    // Every tenth night the player stays up until passing out and is carried home; else bed at
    // 19:00, after the evening.
    const bool rescue = day % 10 == 0;
    testing::run_fighting(v, rescue ? 1.0 + Calendar::CUTOFF : testing::hour(19));
    for (const auto& [id, leaves] : last_day) {
      const bool here = resident(v, id) != nullptr;
      if (leaves == day) {
        EXPECT_FALSE(here) << id << " leaves at the third evening";
        if (!here) {
          gone_earned += laid_off[id];
          ++departures;
        }
      } else if (leaves > day) {
        EXPECT_TRUE(here) << id << " stays until the third evening";
      }
    }
    ASSERT_EQ(ids.size() - static_cast<std::size_t>(departures), v.people.size())
        << "nobody else left, day " << day;
    if (rescue) {
      ASSERT_TRUE(engine::get_bool(v.player, "passed_out"));
      Quests::record(v, "rescued_once");
    }
    ASSERT_EQ(fault(records(v), "village"), "") << "day " << day;
    ASSERT_EQ(duplicated(v), "") << "day " << day;
    ASSERT_TRUE(sleep_until_dawn(v, rescue)) << "day " << day;
    std::int64_t wages = 0;
    books += booked(v, &wages);
    wage_bill -= wages;
    ASSERT_EQ(v.copper, initial + books) << "day " << day;
    // The day boundary settled every shift: the wage rows are exactly what was earned.
    for (const ResidentRecord& person : v.people) {
      EXPECT_FALSE(person.contains("pay"));
      EXPECT_FALSE(person.contains("wage_credit"));
    }
    EXPECT_EQ(wage_bill, earnings(v) + gone_earned) << "day " << day;
    ASSERT_EQ(fault(v.reports, "news"), "");
  }
  EXPECT_LT(v.copper, initial);  // wages and the rescue fees were paid
  EXPECT_GT(wage_bill, 0);
  EXPECT_EQ(departures, 2 * ((DAYS - 8) / 8 + 1));
  // Each freed bed is taken by a newcomer at a later dawn, who is then hired.
  EXPECT_EQ(arrivals, departures);
  EXPECT_EQ(v.people.size(), static_cast<std::size_t>(testing::MID_RESIDENTS));
}

// What the kitchens answer hungry residents is remembered from step to step. A village at work
// (cooks filling shelves that start without a dish, hungry residents eating, goods carried
// about) must end its days the same whether those answers are kept or forgotten before every
// step.
TEST(Soak, RememberedKitchenAnswersChangeNothing) {
  testing::VillageScope config;
  struct Run {
    std::string data;
    int dining_steps = 0;  // steps in which somebody sat at a canteen
  };
  auto run = [](bool forget) {
    Village v(7);
    testing::build_mid_village(v);
    const std::vector<int> places = workplaces(v);
    // Everybody is hungry before the cooks have made a dish, so the first answers are "none".
    for (ResidentRecord& person : v.people) {
      hire(v, person, places);
      person["hunger"] = 10.0;
    }
    Run out;
    for (int day = 1; day <= 3; ++day) {
      while (v.clock < 22.0 / 24.0 && !engine::get_bool(v.player, "passed_out")) {
        if (forget) {
          Canteen::Memo::of(v).shelves.clear();
          Canteen::Memo::of(v).canteens_without_meals.reset();
        }
        if (can_answer_alarm(v)) testing::fight_raid(v);
        update(v, 0.05);
        out.dining_steps += std::any_of(v.people.begin(), v.people.end(),
                                        [](const Value& p) { return p.contains("dining"); });
      }
      sleep_until_dawn(v, engine::get_bool(v.player, "passed_out"));
    }
    out.data = engine::canonical(Snapshot::build_data(v, {}));
    return out;
  };
  const Run kept = run(false);
  const Run forgotten = run(true);
  EXPECT_GT(forgotten.dining_steps, 0) << "nobody ate: the run shows nothing";
  EXPECT_EQ(kept.dining_steps, forgotten.dining_steps);
  EXPECT_TRUE(kept.data == forgotten.data) << "the kept answers changed what the village did";
}

}  // namespace
}  // namespace vellmar
