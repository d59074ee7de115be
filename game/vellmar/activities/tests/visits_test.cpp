// Town diners: the chance and the gate, the morning draw of visitors and bookings, the booked
// diner's evening, the dish set aside, settling at the day's end, friendship held to its range,
// the town's absent resident and the saved records' check.
#include "game/vellmar/activities/visits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

// Answers copies in the order of the reports, so back() is the last one with that key. Entries
// that are no objects are skipped first, because asking them for a key by value() would throw.
std::vector<Value> news(const Village& village, const char* key) {
  std::vector<Value> out;
  for (const Value& e : village.reports) {
    if (e.is_object() && e.value("key", "") == key) out.push_back(e);
  }
  return out;
}

// A village on day 10 with a restaurant at (2, 14), reachable from the west gate.
class VisitsTest : public testing::ConstructionTest {
 protected:
  VisitsTest() {
    // The clock is a fraction of the day, so 17.5 / 24.0 is half past five in the afternoon. Tests
    // move day and clock by hand.
    village.day = 10;
    village.clock = Calendar::DAWN;
  }
  int restaurant() {
    // Built on first use, and later calls only answer the site. Since house(), stock() and book()
    // all come through here, a test that must have no restaurant may call none of them.
    if (village.house(site) == nullptr) village.add_house(site, "restaurant");
    return site;
  }
  BuildingRecord& house() { return *village.house(restaurant()); }
  void stock(const char* dish, int n) {
    ASSERT_TRUE(store_batch(village, house(), dish, Value::object(), n));
  }
  // Sets today's sales so that the prosperity is `score`.
  void prosper(std::int64_t score) {
    Value& sales = village.player["economy"]["sales"];
    // The sales are emptied before the base is read, so earlier calls and other days do not add to
    // it. Only then is today's figure set: with a base of 12 and a score of 85 it becomes 73.
    sales = Value::object();
    const std::int64_t base = Economy::prosperity(village);
    // A base above the wanted score would need negative sales, so the helper stops there.
    ASSERT_LE(base, score);
    sales[std::to_string(village.day)] = score - base;
  }
  // A booking of the diner for this evening.
  void book(const char* npc = "home10_1", const char* dish = "steamed_rice", bool held = false) {
    // Writes the order straight into the player's record, past the morning draw, and replaces any
    // order already there. With held set, no dish is taken from the shelf; the flag alone says
    // that one has been put by.
    village.player["table_order"] = {
        {"npc", npc}, {"day", village.day}, {"dish", dish}, {"site", restaurant()}, {"held", held}};
  }
  std::int64_t points(const char* npc) const {
    const Value* bonds = engine::find(village.player, "town_bonds");
    // Answers -1 when there is no record for the diner, which keeps "never settled" apart from a
    // friendship of 0 points.
    return bonds != nullptr && bonds->contains(npc) ? engine::get_int((*bonds)[npc], "points") : -1;
  }
  double minute() const { return Visits::minute(village); }
  // Steps the diners (and the clock) until the minute, or until `done` holds.
  bool run_until(double until, const std::function<bool()>& done = [] { return false; }) {
    // The condition is tested after each small step, so the run stops close to the moment it first
    // holds. Without a condition it runs to the minute and answers false.
    while (minute() < until) {
      village.clock += 0.05 / Calendar::DAY;
      Visits::advance(village, 0.05);
      if (done()) return true;
    }
    // Asked once more for the case where the minute had already passed and the loop never ran.
    return done();
  }
  ResidentRecord* diner(int index) {
    // The index is the diner's place among the three guests; home05_1 is 0 and home10_1 is 1 in
    // these tests. The pointer leads into the guest map and must not be used once the diner has
    // gone home.
    auto it = village.town_guests.find(Village::town_visitor_id(index));
    return it != village.town_guests.end() ? &it->second : nullptr;
  }
  void close_gate() {
    // The gate is two cells high, and both must be walled before the village counts as closed.
    village.land.walls.push_back(tile(0, 7));
    village.land.walls.push_back(tile(0, 8));
    village.land.refresh();
  }

  const int site = tile(2, 14);
};

TEST_F(VisitsTest, TheChanceGrowsWithProsperityAndTheGateIsTheFirstOpenCell) {
  // Below 20 nobody comes; from 20 on the chance in percent equals the prosperity, up to a ceiling
  // of 85. The pairs sit on both sides of the lower step and well past the upper limit.
  const std::pair<std::int64_t, int> chances[] = {{0, 0}, {19, 0}, {20, 20}, {57, 57}, {85, 85}, {300, 85}};
  for (const auto& [score, percent] : chances) EXPECT_EQ(Visits::chance(score), percent) << score;
  EXPECT_EQ(Visits::gate(village), tile(0, 7));
  village.land.walls.push_back(tile(0, 7));
  village.land.refresh();
  EXPECT_EQ(Visits::gate(village), tile(0, 8));
  close_gate();
  // With no open cell the gate is -1, and no route to the restaurant is open even though the
  // building itself is untouched.
  EXPECT_EQ(Visits::gate(village), -1);
  EXPECT_FALSE(Visits::open_route(village, restaurant()));
}

// Over a thousand mornings without a restaurant, a visitor walks to the manor on a share of the
// days that follows the prosperity; the draw is the same every time for the same village.
TEST_F(VisitsTest, VisitorsComeOnTheShareOfDaysTheProsperityGives) {
  // The second number is the exact count of visits in 1000 days, so it changes with any change to
  // the draw, even one that keeps the share right.
  const std::pair<std::int64_t, int> scores[] = {{19, 0}, {20, 221}, {85, 855}};
  for (const auto& [score, pinned] : scores) {
    int visits = 0;
    std::map<std::string, int> by_guest;
    for (std::int64_t day = 1; day <= 1000; ++day) {
      village.day = day;
      // Yesterday's trip is removed, or a day without a visitor would be counted as a visit.
      village.player.erase("day_trip");
      // Sales are kept by day, so the prosperity has to be set again for each new day.
      prosper(score);
      Visits::plan(village);
      Visits::plan(village);  // once a day
      if (const Value* trip = engine::find(village.player, "day_trip")) {
        ++visits;
        ++by_guest[(*trip)["npc"].get<std::string>()];
        // Without a restaurant the visitor's goal is the manor.
        EXPECT_EQ((*trip)["site"], village.manor_site);
        EXPECT_EQ((*trip)["booked"], false);
        EXPECT_EQ((*trip)["day"], day);
      }
    }
    // Visits in 1000 days divided by 10 give percent: 221 is 22.1 against a chance of 20, and 855
    // is 85.5 against 85, both within the four points allowed.
    EXPECT_NEAR(visits / 10.0, static_cast<double>(Visits::chance(score)), 4.0) << score;
    EXPECT_EQ(visits, pinned) << score;
    if (score >= 20) EXPECT_EQ(by_guest.size(), 3U) << "all three come";
    EXPECT_FALSE(village.player.contains("table_order")) << "no restaurant, no booking";
  }
}

TEST_F(VisitsTest, ABookingDayHasNoVisitAndTheBookedDinerComesTwoDaysLater) {
  // Also builds the restaurant; without one there would be no booking at all.
  stock("steamed_rice", 2);
  std::int64_t booked_on = 0;
  // Walks through the mornings until the first booking. Thirty days at the highest chance are the
  // limit, and the check after the loop fails if none came.
  for (std::int64_t day = 10; day < 40 && booked_on == 0; ++day) {
    village.day = day;
    prosper(85);
    Visits::plan(village);
    if (village.player.contains("table_order")) {
      booked_on = day;
      EXPECT_FALSE(village.player.contains("day_trip")) << "nobody visits on the booking day";
    }
    // Cleared after each day so that the check on the booking day cannot trip over a visit left
    // from the day before.
    village.player.erase("day_trip");
  }
  ASSERT_GT(booked_on, 0);
  // A copy, because the following mornings are compared with it to show that the order is left as
  // it was.
  const Value order = village.player["table_order"];
  EXPECT_EQ(order["day"], booked_on + 2);
  EXPECT_EQ(order["site"], site);
  EXPECT_EQ(order["dish"], "steamed_rice");
  const Value booking = news(village, "DINING_BOOKED").back();
  EXPECT_EQ(booking["args"], Value::array({Visits::customer(order["npc"].get<std::string>()),
                                           Calendar::date_text(booked_on + 2), "steamed_rice"}));
  // The next mornings bring no second booking, and on the evening only the booked diner.
  for (std::int64_t day = booked_on + 1; day <= booked_on + 2; ++day) {
    village.day = day;
    prosper(85);
    Visits::plan(village);
    EXPECT_EQ(village.player["table_order"], order) << day;
  }
  const Value trip = village.player["day_trip"];
  // The comparison is exact, so a freshly planned trip carries these four fields and no marks for
  // having eaten or returned.
  EXPECT_EQ(trip, (Value{{"day", booked_on + 2}, {"npc", order["npc"]}, {"site", site}, {"booked", true}}));
}

TEST_F(VisitsTest, ACasualVisitorIsNeverTheBookedResident) {
  stock("steamed_rice", 2);
  for (const std::string_view npc : Visits::GUESTS) {
    std::map<std::string, int> seen;
    // The days start again at 10 for each guest after ending at 209. The once-a-day mark must
    // therefore block only the same day; if it blocked earlier days too, the second guest's round
    // would bring no visitors.
    for (std::int64_t day = 10; day < 210; ++day) {
      village.day = day;
      village.player["table_order"] = {
          {"npc", npc}, {"day", 999}, {"dish", "steamed_rice"}, {"site", site}};
      village.player.erase("day_trip");
      prosper(85);
      Visits::plan(village);
      if (const Value* trip = engine::find(village.player, "day_trip")) {
        ++seen[(*trip)["npc"].get<std::string>()];
        EXPECT_EQ((*trip)["site"], site) << "the open restaurant";
      }
    }
    EXPECT_FALSE(seen.contains(std::string(npc)));
    EXPECT_EQ(seen.size(), 2U) << npc;
  }
}

TEST_F(VisitsTest, TheBookedDinerWaitsForTheDishAndIsServedWhenItIsCooked) {
  restaurant();
  book();
  Visits::plan(village);
  ASSERT_TRUE(village.player["day_trip"]["booked"].get<bool>());
  // 17.4 hours are minute 1044, a little before the diners set out at 1050.
  village.clock = 17.4 / 24.0;
  run_until(1049.0);
  EXPECT_TRUE(village.town_guests.empty()) << "not before 17:30";
  run_until(1050.2);
  ResidentRecord* guest = diner(1);
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ((*guest)["name"], Visits::customer("home10_1"));
  EXPECT_EQ((*guest)["role"], "inn_guest");
  EXPECT_EQ((*guest)["town_id"], "home10_1");
  EXPECT_FALSE((*guest)["appearance"].empty());
  EXPECT_EQ((*guest)["greeting"], "DINING_WAIT");
  EXPECT_EQ((*guest)["booking_dish"], "steamed_rice");
  // It walks to the dining door and waits there while the shelf is empty.
  const int door = Canteen::_dining_door(village, site);
  // Minute 1100 is 18:20, long enough for the walk to be over. The order must survive the wait, as
  // an empty shelf is no reason to drop it before 19:00.
  run_until(1100.0);
  EXPECT_EQ(current(village, *guest), door);
  EXPECT_EQ((*guest)["greeting"], "DINING_WAIT");
  EXPECT_TRUE(village.player.contains("table_order"));
  // Cooked at 18:20: served at once, at the booking price, with two points of friendship.
  const std::int64_t copper = village.copper;
  stock("steamed_rice", 1);
  run_until(1101.0);
  EXPECT_FALSE(village.player.contains("table_order"));
  // The price is taken for the day of the meal, and the money arrives together with the friendship
  // when the order is settled.
  EXPECT_EQ(village.copper, copper + Canteen::order_price(village, "steamed_rice", village.day));
  EXPECT_EQ(points("home10_1"), 2);
  EXPECT_EQ(village.player["last_table_result"],
            (Value{{"day", village.day},
                   {"key", "DINING_FILLED"},
                   {"args", Value::array({Visits::customer("home10_1"), "steamed_rice", 2})}}));
  EXPECT_EQ(news(village, "DINING_FILLED").size(), 1U);
  EXPECT_EQ((*guest)["greeting"], "DINING_THANKS");
  // After the meal a stroll, and from 19:00 home through the gate.
  ASSERT_TRUE(run_until(1199.0, [&] { return village.town_guests.empty(); }));
  EXPECT_GE(minute(), 1140.0);
  EXPECT_TRUE(village.player["day_trip"]["returned"].get<bool>());
  // The walk home must not settle the order a second time, which would make it four points.
  EXPECT_EQ(points("home10_1"), 2) << "settled once";
}

TEST_F(VisitsTest, ABookingNotServedByNineteenIsMissed) {
  restaurant();
  book();
  Visits::plan(village);
  village.clock = 17.5 / 24.0;
  // Stops as soon as the order is gone. The check on the minute then shows that it was kept until
  // 19:00 and not dropped earlier.
  ASSERT_TRUE(run_until(1141.0, [&] { return !village.player.contains("table_order"); }));
  EXPECT_GE(minute(), 1140.0);
  EXPECT_EQ(village.player["last_table_result"]["key"], "DINING_MISSED");
  EXPECT_EQ(village.player["last_table_result"]["args"][2], 0) << "no points to lose";
  // The record now exists with 0 points, where points() would answer -1 without one: a missed
  // evening is entered even if there was nothing to take away.
  EXPECT_EQ(points("home10_1"), 0);
  EXPECT_EQ(diner(1)->at("greeting"), "DINING_RETURN");
  run_until(1200.0);
  EXPECT_TRUE(village.town_guests.empty()) << "gone by 20:00 at the latest";
}

TEST_F(VisitsTest, AHeldDishIsKeptForTheDinerAndGoesBackWhenMissed) {
  stock("steamed_rice", 1);
  book();
  (*engine::find(village.player, "table_order"))["day"] = village.day + 1;
  EXPECT_FALSE(Visits::reserve(village, tile(20, 20))) << "not the booked restaurant";
  ASSERT_TRUE(Visits::reserve(village, site));
  EXPECT_FALSE(Visits::reserve(village, site)) << "one dish only";
  // Reserving takes the dish off the shelf at once. That is why the other diner below finds
  // nothing, with no need to know about the booking.
  EXPECT_EQ(stored(house(), "steamed_rice"), 0);
  EXPECT_TRUE(village.player["table_order"]["held"].get<bool>());
  // Another diner finds nothing on the shelf.
  ResidentRecord other = village.actor(-3000, "guest", Canteen::_dining_door(village, site));
  other["role"] = "inn_guest";
  EXPECT_FALSE(Canteen::dine(village, other, 0.05));
  EXPECT_FALSE(Visits::held_for(village, "home10_1", site, "steamed_rice")) << "not today";
  village.day += 1;
  EXPECT_TRUE(Visits::held_for(village, "home10_1", site, "steamed_rice"));
  EXPECT_FALSE(Visits::held_for(village, "home05_1", site, "steamed_rice"));
  Visits::settle(village, false);
  EXPECT_EQ(stored(house(), "steamed_rice"), 1) << "back on the shelf";
  EXPECT_FALSE(village.player.contains("table_order"));
  // The order was removed by the first call, so the second has nothing to work on: no second
  // report and no second dish.
  Visits::settle(village, false);
  EXPECT_EQ(news(village, "DINING_MISSED").size(), 1U) << "nothing to settle twice";
}

TEST_F(VisitsTest, TheDayChangeSettlesAnEveningThatWasSleptThrough) {
  struct Case {
    const char* name;
    // Portions on the shelf, apart from a held one. The second case has an empty shelf and a held
    // dish, so what is served there can only be the held one.
    int dish;
    bool held;
    bool gate;
    const char* key;
    std::int64_t change;
  } cases[] = {
      {"a dish on the shelf", 1, false, true, "DINING_FILLED", 2},
      {"a dish held", 0, true, true, "DINING_FILLED", 2},
      {"no dish", 0, false, true, "DINING_MISSED", 0},
      {"no way in", 1, false, false, "DINING_MISSED", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts afresh: without the house the next use builds one with an empty shelf, and
    // without bonds a missed evening has no points to take, hence the change of 0.
    village.houses.erase(Village::site_key(site));
    village.player.erase("town_bonds");
    village.land.walls.clear();
    village.land.refresh();
    if (c.dish > 0) stock("steamed_rice", c.dish);
    if (!c.gate) close_gate();
    book("home05_1", "steamed_rice", c.held);
    Visits::plan(village);
    // All cases share one day, so the mark has to go or the next case's plan would be skipped as
    // already done.
    village.player.erase("visit_planned");
    const std::int64_t copper = village.copper;
    // The diner has never set out, because the clock still stands at dawn. The day's end must
    // decide from the dish and the way in alone.
    Visits::close_day(village);
    EXPECT_EQ(village.player["last_table_result"]["key"], c.key);
    EXPECT_EQ(village.player["last_table_result"]["args"][2], c.change);
    EXPECT_FALSE(village.player.contains("day_trip"));
    EXPECT_FALSE(village.player.contains("table_order"));
    const bool served = std::string(c.key) == "DINING_FILLED";
    EXPECT_EQ(village.copper,
              copper + (served ? Canteen::order_price(village, "steamed_rice", village.day) : 0));
    // Read as (served or no dish) ? 0 : dish. Only the closed gate leaves its one portion on the
    // shelf, as the dish was there but nobody could come for it.
    EXPECT_EQ(stored(house(), "steamed_rice"), served || c.dish == 0 ? 0 : c.dish);
  }
}

TEST_F(VisitsTest, FriendshipStaysWithinItsRange) {
  const std::int64_t most = TownSocial::MAX_POINTS();
  struct Case {
    std::int64_t before;
    bool served;
    std::int64_t after;
  } cases[] = {{most, true, most}, {most - 1, true, most}, {0, false, 0}, {5, false, 4}, {5, true, 7}};
  for (const Case& c : cases) {
    village.player["town_bonds"] = {{"home06_1", {{"points", c.before}, {"gift_day", -1}}}};
    book("home06_1");
    Visits::settle(village, c.served);
    EXPECT_EQ(points("home06_1"), c.after) << c.before << " " << c.served;
    // The result reports the change that took effect, not the nominal one, so a diner already at
    // the most shows 0.
    EXPECT_EQ(village.player["last_table_result"]["args"][2], c.after - c.before);
  }
}

TEST_F(VisitsTest, TheTownMissesItsVisitorFromHalfPastThreeToNine) {
  village.player["day_trip"] = {{"day", village.day}, {"npc", "home05_1"}, {"site", 0}, {"booked", false}};
  // Minutes of the day: 930 is 15:30 and 1260 is 21:00. The start belongs to the absence, and by
  // 1260.75 it is over.
  const std::pair<double, bool> times[] = {{929.0, false}, {930.0, true}, {1259.0, true}, {1260.5, false}};
  for (const auto& [at, away] : times) {
    // The quarter minute keeps the clock clear of the exact boundary, where the division could
    // round to the minute before.
    village.clock = (at + 0.25) / 1440.0;
    EXPECT_EQ(Visits::away(village, "home05_1"), away) << at;
    EXPECT_FALSE(Visits::away(village, "home10_1"));
  }
  // Minute 1000 lies inside the hours of absence, so only the date of the trip can make the answer
  // false.
  village.clock = 1000.0 / 1440.0;
  village.day += 1;
  EXPECT_FALSE(Visits::away(village, "home05_1")) << "yesterday's trip";
}

TEST_F(VisitsTest, ValuesOfAnotherTypeReadAsAbsent) {
  prosper(85);
  // The day planned as text: the morning is drawn all the same.
  village.player["visit_planned"] = std::to_string(village.day);
  village.player["day_trip"] = {{"day", village.day}, {"npc", "home05_1"}, {"site", village.manor_site},
                                {"booked", false}, {"returned", "yes"}, {"ate", "no"}};
  village.clock = 17.6 / 24.0;
  // Runs before the plan, so the trip being tested is the one written above and not one from a new
  // draw. The text "yes" does not count as returned, so the diner still appears at 17:36.
  Visits::advance(village, 0.05);
  EXPECT_NE(diner(0), nullptr) << "a trip not marked returned";
  Visits::plan(village);
  // The mark is now a number: had the text been taken for today's mark, the plan would have
  // stopped and left it as it was.
  EXPECT_EQ(village.player["visit_planned"], village.day);
}

TEST_F(VisitsTest, ASavedBookingAndTripAreChecked) {
  // The booking has no held flag and passes, so the flag is optional; when present it must be a
  // true boolean. The trip's booked flag is required.
  const Value good = {
      {"table_order", {{"npc", "home05_1"}, {"day", 12}, {"dish", "steamed_rice"}, {"site", 226}}},
      {"day_trip", {{"npc", "home10_1"}, {"day", 10}, {"site", 80}, {"booked", false}}}};
  EXPECT_TRUE(Visits::valid(good));
  EXPECT_TRUE(Visits::valid(Value::object()));
  const std::vector<std::pair<const char*, std::function<void(Value&)>>> bad = {
      {"a diner outside the three", [](Value& p) { p["table_order"]["npc"] = "home01_0"; }},
      {"no diner", [](Value& p) { p["day_trip"].erase("npc"); }},
      {"a dish that is no canteen dish", [](Value& p) { p["table_order"]["dish"] = "wood"; }},
      {"a held flag as text", [](Value& p) { p["table_order"]["held"] = "yes"; }},
      {"a day of 12.5", [](Value& p) { p["table_order"]["day"] = 12.5; }},
      {"a site as text", [](Value& p) { p["day_trip"]["site"] = "80"; }},
      {"a trip without booked", [](Value& p) { p["day_trip"].erase("booked"); }},
      {"a booking as a list", [](Value& p) { p["table_order"] = Value::array(); }},
  };
  for (const auto& [name, edit] : bad) {
    // Each edit works on a fresh copy of the good record, so exactly one thing is wrong at a time.
    Value p = good;
    edit(p);
    EXPECT_FALSE(Visits::valid(p)) << name;
  }
}

// Every text the inn and the diners show exists in both languages.
TEST_F(VisitsTest, TheVisitorsTextsAreTranslated) {
  const char* keys[] = {"INN_TRAVELER",    "INN_ARRIVING",  "INN_RESTING",     "INN_PURCHASED",
                        "INN_STROLL",      "INN_BOOKED_TODAY", "INN_NO_PATH",  "INN_EMPTY_TODAY",
                        "INN_VISIT_HOURS", "INN_NEXT",      "INN_RECEIPT",     "BUILD_INN_ROLE",
                        "INN_VISIT_TODAY", "NEWS_INN_LODGING", "NEWS_INN_SALE", "DINING_BOOKED",
                        "DINING_FILLED",   "DINING_MISSED", "DINING_WALK",     "DINING_WAIT",
                        "DINING_THANKS",   "DINING_RETURN"};
  // The language is shared by the whole program, so it is put back at the end. The checks in
  // between do not end the test when they fail, so the restoring line is still reached.
  const std::string locale = engine::locale();
  for (const char* language : {"zh_CN", "en"}) {
    engine::set_locale(language);
    // A text that comes back equal to its key counts as missing, so the comparison is with the key
    // and not with an empty string.
    for (const char* key : keys) EXPECT_NE(engine::tr(key), key) << language << " " << key;
  }
  engine::set_locale(locale);
}

}  // namespace
}  // namespace vellmar
