// Visitors over whole days of the real rules: the inn's travellers from the manor to their rooms,
// the shelf, a restaurant and the dock market and back, saved at noon and loaded without paying
// twice; a town diner served on the evening of its booking and the result in the next morning's
// accounts; and saves whose visitor records are malformed refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::tile;

int count_news(const Village& v, const char* key) {
  int n = 0;
  for (const json& e : v.reports) n += e.is_object() && e.value("key", "") == key;
  return n;
}

double distance(const ResidentRecord& actor, MapPoint p) {
  return std::hypot(actor["x"].get<double>() - p.x, actor["y"].get<double>() - p.y);
}

// How far the actor stands from the nearest door of the building at the site.
double from_doors(const Village& v, const ResidentRecord& actor, int site) {
  double best = 1e9;
  for (const int door : *v.land.entrances.at(site % Land::CELL_COUNT)) {
    const Cell c = Land::cell(door);
    best = std::min(best, distance(actor, {double(c.x), double(c.y)}));
  }
  return best;
}

// Travellers on days 4, 8, ...: a level-2 inn at (2, 10) with its shop open, a restaurant at
// (2, 14) with rice on its shelf and the primary dock at (9, 13) over the bridge.
class VisitorDays : public testing::ConstructionTest {
 protected:
  VisitorDays()
      : ConstructionTest(testing::all_of(
            {testing::set_global("land_first_day", 4), testing::set_global("land_interval_days", 4)})) {
    village.day = 4;
    village.clock = Calendar::DAWN;
    village.add_house(inn, "inn");
    village.add_house(restaurant, "restaurant");
    village.add_house(dock, "market");
    BuildingRecord& lodge = *village.house(inn);
    lodge["level"] = 2;
    lodge["shop_open"] = true;
    EXPECT_TRUE(store_batch(village, lodge, "wheat_bun", json::object(), 2));
    EXPECT_TRUE(store_batch(village, lodge, "cloth", json::object(), 2));
    EXPECT_TRUE(
        store_batch(village, *village.house(restaurant), "steamed_rice", json::object(), 6));
  }
  Village& sim() { return current_ ? *current_ : village; }
  double hour() { return Calendar::timeline(sim().clock) * 24.0; }
  void run_to(double h) {
    for (int i = 0; i < 40000 && hour() < h; ++i) update(sim(), 0.05);
  }
  json& rooms() { return (*sim().house(inn))["stay"]["rooms"]; }
  const ResidentRecord* guest(int position) {
    auto it = sim().inn_guests.find(Village::inn_guest_id(inn, position));
    return it != sim().inn_guests.end() ? &it->second : nullptr;
  }
  // Saves the village and goes on with the one loaded from the save.
  void reload() {
    auto loaded = std::make_unique<Village>(0);
    ASSERT_EQ(testing::install(*loaded, testing::through_text(testing::section_of(sim()))),
              Error::OK);
    current_ = std::move(loaded);
  }

  const int inn = tile(2, 10);
  const int restaurant = tile(2, 14);
  const int dock = tile(9, 13);
  std::unique_ptr<Village> current_;
};

TEST_F(VisitorDays, TravellersSpendTheirDayAndASaveAtNoonKeepsWhatTheyPaid) {
  ASSERT_TRUE(village.visitor);
  run_to(6.99);
  EXPECT_TRUE(village.inn_guests.empty());
  for (int i = 0; i < 100 && guest(0) == nullptr; ++i) update(village, 0.05);
  ASSERT_NE(guest(0), nullptr);
  EXPECT_LT(hour(), 7.01);
  EXPECT_EQ(guest(1), nullptr);
  EXPECT_LT(from_doors(village, *guest(0), village.manor_site), 0.1) << "from the manor";
  run_to(7.99);
  EXPECT_EQ(guest(1), nullptr);
  for (int i = 0; i < 100 && guest(1) == nullptr; ++i) update(village, 0.05);
  ASSERT_NE(guest(1), nullptr);
  EXPECT_LT(from_doors(village, *guest(1), village.manor_site), 0.1);
  run_to(11.0);
  EXPECT_EQ(count_news(village, "NEWS_INN_LODGING"), 2);
  EXPECT_EQ(count_news(village, "NEWS_INN_SALE"), 2);
  EXPECT_EQ(rooms()[0]["lodging"], 10);
  EXPECT_EQ(stored(*village.house(inn), "wheat_bun"), 1) << "the first guest bought a dish";
  EXPECT_EQ(stored(*village.house(inn), "cloth"), 1) << "the second one cloth";

  // Noon: the first guest is out for its meal and stroll. Saved and loaded, the guests come
  // back from their rooms, and nothing is paid again.
  run_to(12.0);
  const std::int64_t copper = village.copper;
  const json stay = (*village.house(inn))["stay"];
  reload();
  EXPECT_TRUE(sim().inn_guests.empty());
  EXPECT_EQ((*sim().house(inn))["stay"], stay);
  update(sim(), 0.05);
  ASSERT_NE(guest(0), nullptr);
  ASSERT_NE(guest(1), nullptr);
  EXPECT_LT(from_doors(sim(), *guest(1), inn), 0.2) << "a lodged guest comes back at the inn";
  EXPECT_EQ(sim().copper, copper);

  // The midday meals, the strolls to the dock market, and back at the inn by evening.
  bool strolled = false;
  for (int i = 0; i < 40000 && hour() < 16.5; ++i) {
    update(sim(), 0.05);
    for (int p = 0; p < 2; ++p) {
      if (guest(p) && (*guest(p))["greeting"] == "INN_STROLL" &&
          distance(*guest(p), Land::lot_point(dock)) < 1.5) {
        strolled = true;
      }
    }
  }
  EXPECT_TRUE(strolled);
  for (int p = 0; p < 2; ++p) {
    ASSERT_NE(guest(p), nullptr);
    EXPECT_GT(engine::get_int(rooms()[p], "meal"), 0) << p;
    EXPECT_EQ((*guest(p))["greeting"], "INN_PURCHASED");
    EXPECT_LT(from_doors(sim(), *guest(p), inn), 0.5) << p;
  }
  EXPECT_EQ(engine::get_int(*sim().house(restaurant), "meals_served"), 2);
  EXPECT_EQ(count_news(sim(), "NEWS_INN_LODGING"), 2);
  EXPECT_EQ(count_news(sim(), "NEWS_INN_SALE"), 2);
  const std::int64_t paid = engine::get_int(rooms()[0], "lodging") +
                            engine::get_int(rooms()[1], "lodging") +
                            engine::get_int(rooms()[0], "goods") + engine::get_int(rooms()[1], "goods") +
                            engine::get_int(rooms()[0], "meal") + engine::get_int(rooms()[1], "meal");
  EXPECT_EQ(engine::get_int(sim().player["cash_today"], "business"), paid);

  // The day's end: the guests go, their receipt stays.
  next_day(sim());
  EXPECT_TRUE(sim().inn_guests.empty());
  EXPECT_FALSE(sim().visitor);
  EXPECT_EQ((*sim().house(inn))["stay"]["day"], 4);
}

TEST_F(VisitorDays, ABookedDinerServedOnItsEveningShowsInTheNextMorningsAccounts) {
  village.player["table_order"] = {
      {"npc", "home05_1"}, {"day", 5}, {"dish", "steamed_rice"}, {"site", restaurant}};
  village.clock = 23.0 / 24.0;
  next_day(village);  // the booking's morning
  village.clock = Calendar::DAWN;
  ASSERT_EQ(village.day, 5);
  ASSERT_TRUE(village.player["day_trip"]["booked"].get<bool>());
  EXPECT_EQ(village.player["day_trip"]["npc"], "home05_1");
  run_to(17.49);
  EXPECT_TRUE(village.town_guests.empty());
  run_to(17.55);
  ASSERT_EQ(village.town_guests.size(), 1U);
  EXPECT_EQ(village.town_guests.begin()->first, Village::town_visitor_id(0));
  const std::int64_t served = Canteen::order_price(village, "steamed_rice", 5);
  run_to(19.0);
  EXPECT_FALSE(village.player.contains("table_order"));
  EXPECT_EQ(village.player["town_bonds"]["home05_1"]["points"], 2);
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "business"), served);
  run_to(20.1);
  EXPECT_TRUE(village.town_guests.empty());
  EXPECT_TRUE(Visits::away(village, "home05_1")) << "the town sees her again from 21:00";
  next_day(village);
  const json& booking = village.player["cash_yesterday"]["booking"];
  EXPECT_EQ(booking["key"], "DINING_FILLED");
  EXPECT_EQ(booking["day"], 5);
  EXPECT_EQ(booking["args"], json::array({Visits::customer("home05_1"), "steamed_rice", 2}));
  EXPECT_FALSE(village.player.contains("day_trip"));
}

TEST_F(VisitorDays, MalformedVisitorRecordsRefuseTheSave) {
  const json section = testing::section_of(village);
  ASSERT_EQ(testing::decode_code(section), Error::OK);
  const std::vector<std::pair<const char*, std::function<void(json&)>>> edits = {
      {"an inn at rate 3",
       [&](json& d) { d["houses"][Village::site_key(inn)]["rate"] = 3; }},
      {"a stay after today",
       [&](json& d) {
         d["houses"][Village::site_key(inn)]["stay"] = {{"day", 9}, {"rooms", json::array()}};
       }},
      {"a booking by a stranger",
       [&](json& d) {
         d["player"]["table_order"] = {
             {"npc", "home01_0"}, {"day", 6}, {"dish", "steamed_rice"}, {"site", restaurant}};
       }},
      {"a booking of wood",
       [&](json& d) {
         d["player"]["table_order"] = {
             {"npc", "home05_1"}, {"day", 6}, {"dish", "wood"}, {"site", restaurant}};
       }},
  };
  for (const auto& [name, edit] : edits) {
    EXPECT_EQ(testing::decode_code(testing::resealed(section, edit)), Error::ERR_INVALID_DATA) << name;
  }
}

}  // namespace
}  // namespace vellmar
