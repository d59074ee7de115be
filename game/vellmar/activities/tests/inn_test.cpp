// The inn: traveller days, room fees and demand, the rooms of a day, the guests' lodging and
// purchases, the shop's hours, the status lines and the check of a saved inn.
#include "game/vellmar/activities/inn_visits.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

// Sets today's sales so that the village's prosperity is `score`.
void prosper(Village& village, std::int64_t score) {
  // Today's sales are first set to 0, so that base is the prosperity without them; the difference
  // is then booked as sales. With a base of 12 and a score of 40 that is 28. This needs one unit
  // of sales to add one point, which the last check confirms. A score below the base cannot be
  // reached and fails the test.
  Value& sales = village.player["economy"]["sales"];
  sales[std::to_string(village.day)] = 0;
  const std::int64_t base = Economy::prosperity(village);
  ASSERT_LE(base, score);
  sales[std::to_string(village.day)] = score - base;
  ASSERT_EQ(Economy::prosperity(village), score);
}

// Returns copies of the reports with this key, in the order of the list, so back() is the latest.
// The is_object check has to come first, because value() throws on JSON that is not an object.
std::vector<Value> news(const Village& village, const char* key) {
  std::vector<Value> out;
  for (const Value& e : village.reports) {
    if (e.is_object() && e.value("key", "") == key) out.push_back(e);
  }
  return out;
}

// Travellers come on days 4, 8, 12, ...; the inn stands at (2, 10), four cells' walk south of
// the manor, on the first traveller day.
class InnTest : public testing::ConstructionTest {
 protected:
  // The patches go to the base constructor, so they are in force before the body builds the inn. A
  // derived fixture adds its own through `patch`.
  explicit InnTest(testing::Patch patch = {})
      : ConstructionTest(testing::all_of({testing::set_global("land_first_day", 4),
                                          testing::set_global("land_interval_days", 4), patch})) {
    // The day is set before the inn is built, because the first inn turns today into a visit only
    // if it is a traveller day.
    village.day = 4;
    village.add_house(site, "inn");
    village.clock = 7.0 / 24.0;
  }
  BuildingRecord& inn() { return *village.house(site); }
  // Ask for the rooms anew after lodged(): it replaces the whole stay, and a reference kept from
  // before would no longer be valid.
  Value& rooms() { return inn()["stay"]["rooms"]; }
  double hour() const { return Calendar::timeline(village.clock) * 24.0; }
  // Steps the inn's guests (and the clock) until the hour, or until `done` holds.
  template <typename Done>
  bool run_until(double until, Done done) {
    // The clock moves first, then the guests, in steps of 0.05, of which Calendar::DAY make up a
    // day. `done` is tested after each step, so the run stops at the very step that fulfils it. If
    // the hour has already come, no step is taken and only the condition is read. The day itself
    // is never moved on.
    while (hour() < until) {
      village.clock += 0.05 / Calendar::DAY;
      Inn::advance(village, 0.05);
      if (done()) return true;
    }
    return done();
  }
  void run_until(double until) {
    run_until(until, [] { return false; });
  }
  // Both rooms of today let and their lodging paid, as when the guests reached the inn.
  void lodged(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
      // A lodging above 0 marks the fee as paid, and goods of 0 means nothing bought yet. No
      // copper is added for it, so a test can still measure income from village.copper.
      list.push_back({{"lodging", Inn::room_fee(inn())}, {"goods", 0}, {"fee", Inn::room_fee(inn())}});
    }
    inn()["stay"] = {{"day", village.day}, {"rooms", list}};
  }
  void stock(const char* item, int n, const Value& marks = Value::object()) {
    ASSERT_TRUE(store_batch(village, inn(), item, marks, n));
  }
  std::int64_t business() const {
    const Value* today = engine::find(village.player, "cash_today");
    return today != nullptr ? engine::get_int(*today, "business") : 0;
  }

  // Initialised before the constructor's body runs, which already builds on it.
  const int site = tile(2, 10);
};

TEST_F(InnTest, TravellersComeOnTheLandScheduleAndTheFirstInnMakesTodayOne) {
  // A traveller day gives itself, any other the next one: 4 gives 4, 5 gives 8, 9 gives 12, and
  // days before the first give 4.
  const std::pair<std::int64_t, std::int64_t> days[] = {{1, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 12}};
  for (const auto& [day, visit] : days) EXPECT_EQ(Inn::visit_day(day), visit) << day;
  EXPECT_TRUE(village.visitor) << "the first inn, built on a traveller day";
  // Day 5 lies between two visits, so even a first inn brings nobody today.
  Village other{1};
  other.day = 5;
  other.add_house(site, "inn");
  EXPECT_FALSE(other.visitor);
}

TEST_F(InnTest, FeesFollowLevelAndRateAndDemandFallsWithTheRate) {
  // Rows are levels, columns are rates. The rates stand for 1, 1.25 and 1.5 times the level's base
  // of 8, 10 or 12; level 2 at rate 1 gives 12.5, which becomes 13.
  const std::int64_t fees[3][3] = {{8, 10, 12}, {10, 13, 15}, {12, 15, 18}};
  for (int level = 1; level <= 3; ++level) {
    for (int rate = 0; rate <= 2; ++rate) {
      inn()["level"] = level;
      inn()["rate"] = rate;
      EXPECT_EQ(Inn::room_fee(inn()), fees[level - 1][rate]) << level << " " << rate;
      EXPECT_EQ(Inn::demand(inn()), (std::array{100, 85, 70})[rate]);
    }
  }
}

TEST_F(InnTest, RoomsAreRolledOnceADayWithoutGaps) {
  // Over a hundred traveller days at each rate, a level-1 inn (one room) is taken on every day at
  // rate 0 and on a pinned share near 70 % at rate 2.
  const std::pair<int, int> rates[] = {{0, 100}, {2, 70}};
  for (const auto& [rate, taken] : rates) {
    inn()["rate"] = rate;
    int let = 0;
    // Days 4 to 400 in steps of 4 are 100 visits. village.visitor stays true from the fixture, so
    // setting the day is enough to bring travellers.
    for (std::int64_t day = 4; day < 404; day += 4) {
      village.day = day;
      village.clock = 7.0 / 24.0;
      Inn::advance(village, 0.05);
      // Without this check a stay left over from four days earlier could be counted a second time.
      ASSERT_EQ(inn()["stay"]["day"], day);
      let += static_cast<int>(rooms().size());
      Inn::clear(village);
    }
    // The count is exact, so a change in how the roll is made shows here even if the share stays
    // near 70.
    EXPECT_EQ(let, taken) << "rate " << rate;
  }
  // The day's roll stands: a rate changed later rolls nothing anew.
  inn()["rate"] = 2;
  village.day = 4;
  village.clock = 7.0 / 24.0;
  // With the stay gone the day is rolled again, now at rate 2.
  inn().erase("stay");
  Inn::advance(village, 0.05);
  const Value rolled = inn()["stay"];
  // Rate 0 would mean a fee of 8 instead of 12 and a full house, so a second roll would show in
  // the stay.
  inn()["rate"] = 0;
  Inn::advance(village, 0.05);
  EXPECT_EQ(inn()["stay"], rolled);
}

TEST_F(InnTest, ASecondRoomFromProsperityFortyOrTheSecondLevel) {
  struct Case {
    std::int64_t level, score;
    int rooms;
  } cases[] = {{1, 39, 1}, {1, 40, 2}, {2, 30, 2}};
  // The score is set after the level, so whatever the level adds to prosperity is already in the
  // base. The stay is erased because all cases share one day, which is otherwise rolled only once.
  for (const Case& c : cases) {
    inn()["level"] = c.level;
    inn().erase("stay");
    prosper(village, c.score);
    EXPECT_EQ(Inn::capacity(village, inn()), c.rooms) << c.level << " " << c.score;
    Inn::advance(village, 0.05);
    EXPECT_EQ(rooms().size(), static_cast<std::size_t>(c.rooms)) << "all taken at rate 0";
    Inn::clear(village);
  }
}

TEST_F(InnTest, GuestsWalkFromTheManorAndPayTheFeeOfTheirRoll) {
  inn()["level"] = 2;
  Inn::advance(village, 0.05);
  ASSERT_EQ(rooms().size(), 2U);
  // Kept from the roll, 10 for level 2 at rate 0, to compare with what is paid after the rate has
  // changed.
  const std::int64_t fee = engine::get_int(rooms()[0], "fee");
  EXPECT_EQ(fee, 10);
  // Only the first room's guest is there before 8:00, at the manor's door.
  ASSERT_EQ(village.inn_guests.size(), 1U);
  const ResidentRecord& first = village.inn_guests.begin()->second;
  EXPECT_EQ(first["id"], Village::inn_guest_id(site, 0));
  EXPECT_EQ(first["role"], "inn_guest");
  EXPECT_EQ(first["head"], "cap");
  EXPECT_EQ(first["name"], engine::tr("INN_TRAVELER"));
  EXPECT_EQ(first["greeting"], "INN_ARRIVING");
  // After a single step he can hardly have left the door near (0, 5), while the inn stands at (2,
  // 10).
  EXPECT_LT(std::hypot(first["x"].get<double>() - 0.0, first["y"].get<double>() - 5.0), 2.5);
  // The rate raised after the roll: the building window's fee moves, the day's does not.
  inn()["rate"] = 2;
  EXPECT_EQ(Inn::room_fee(inn()), 15);
  const std::int64_t copper = village.copper;
  // Stopping before 8:00 keeps the second guest out of the sums, so copper and business income
  // have grown by exactly one fee. It is the rolled 10, not the 15 the window now shows.
  ASSERT_TRUE(run_until(7.99, [&] { return engine::get_int(rooms()[0], "lodging") > 0; }));
  EXPECT_EQ(rooms()[0]["lodging"], fee);
  EXPECT_EQ(village.copper, copper + fee);
  EXPECT_EQ(business(), fee);
  ASSERT_EQ(news(village, "NEWS_INN_LODGING").size(), 1U);
  EXPECT_EQ(news(village, "NEWS_INN_LODGING")[0]["args"], Value::array({fee}));
  run_until(8.0);
  ASSERT_EQ(village.inn_guests.size(), 2U);
  EXPECT_EQ(village.inn_guests.at(Village::inn_guest_id(site, 1))["head"], "straw");
  run_until(10.0);
  EXPECT_EQ(rooms()[1]["lodging"], fee);
  EXPECT_EQ(village.copper, copper + 2 * fee) << "each room paid once";
  for (const auto& [id, guest] : village.inn_guests) EXPECT_EQ(guest["greeting"], "INN_RESTING");
}

TEST_F(InnTest, GuestsLeaveWhenTheInnStopsAndComeBackToTheirRooms) {
  lodged(1);
  run_until(9.0);
  ASSERT_EQ(village.inn_guests.size(), 1U);
  inn()["active"] = false;
  run_until(9.1);
  EXPECT_TRUE(village.inn_guests.empty());
  // His journey has to go with him, or a path would stay behind for a guest who is no longer
  // there.
  EXPECT_FALSE(village.journeys.contains(Village::inn_guest_id(site, 0)));
  inn()["active"] = true;
  const std::int64_t copper = village.copper;
  // The stay outlives the pause: the room still has its lodging, so the guest returns without a
  // second fee.
  run_until(9.2);
  ASSERT_EQ(village.inn_guests.size(), 1U) << "back, at the inn, the fee not paid twice";
  EXPECT_EQ(village.copper, copper);
  village.visitor = false;
  Inn::advance(village, 0.05);
  EXPECT_TRUE(village.inn_guests.empty());
}

// What each guest buys from a shelf, in board order: the first guest prefers a dish, the second
// anything else, each falling back on the first piece it may buy.
TEST_F(InnTest, EachGuestPicksFromTheShelfByItsPlace) {
  // A null name means the guest buys nothing. With rice and a bun there is no other ware, so the
  // second guest falls back on the rice; with wood, crucian and cloth there is no dish, so the
  // first takes the crucian. Wood and rock are passed over by both.
  struct Case {
    std::vector<const char*> shelf;
    const char* first;
    const char* second;
  } cases[] = {
      {{"cloth", "steamed_rice", "crucian"}, "steamed_rice", "cloth"},
      {{"steamed_rice", "crucian"}, "steamed_rice", "crucian"},
      {{"steamed_rice", "wheat_bun"}, "steamed_rice", "steamed_rice"},
      {{"wood", "crucian", "cloth"}, "crucian", "crucian"},
      {{"wood", "rock"}, nullptr, nullptr},
  };
  inn()["level"] = 2;
  inn()["shop_open"] = true;
  for (const Case& c : cases) {
    for (int position = 0; position < 2; ++position) {
      SCOPED_TRACE(std::to_string(position) + " " + c.shelf.front());
      // A new grid for each guest, so the shelf holds three of each item in the order listed and
      // the other guest's purchase has not thinned it.
      inn()["grid"] = Grid::create(4, 4);
      for (const char* item : c.shelf) stock(item, 3);
      lodged(2);
      rooms()[1 - position]["goods"] = 1;  // the other guest has bought already
      Inn::clear(village);
      village.clock = 9.0 / 24.0;
      const std::int64_t copper = village.copper;
      const std::int64_t sales = Quests::count(village, "guest_sale");
      const char* expected = position == 0 ? c.first : c.second;
      // A purchase writes its price into goods, which ends the run. Where nothing is expected the
      // run must last until 10:00 and report false.
      const bool bought = run_until(10.0, [&] { return rooms()[position]["goods"] != 0; });
      EXPECT_EQ(bought, expected != nullptr);
      if (expected == nullptr) continue;
      const Value piece{{"item", expected}};
      // Guests pay a quarter more than the day's sale price, rounded up: a price of 9 would give
      // 11.25 and so 12 copper.
      const std::int64_t paid = static_cast<std::int64_t>(
          std::ceil(1.25 * static_cast<double>(Economy::sale_price(village, expected, village.day))));
      EXPECT_EQ(Inn::price(village, piece), paid);
      EXPECT_EQ(rooms()[position]["goods"], paid);
      EXPECT_EQ(stored(inn(), expected), 2);
      EXPECT_EQ(village.copper, copper + paid);
      EXPECT_EQ(Quests::count(village, "guest_sale"), sales + 1);
      // Earlier cases have left their own sales in the reports, so only the last entry belongs to
      // this one.
      const Value sale = news(village, "NEWS_INN_SALE").back();
      EXPECT_EQ(sale["args"], Value::array({expected, paid}));
      EXPECT_EQ(village.inn_guests.at(Village::inn_guest_id(site, position))["greeting"],
                "INN_RESTING")
          << "the greeting follows on the next step";
      Inn::advance(village, 0.05);
      EXPECT_EQ(village.inn_guests.at(Village::inn_guest_id(site, position))["greeting"],
                "INN_PURCHASED");
    }
  }
}

// Crucians may not be given away here.
class KeptFishTest : public InnTest {
 protected:
  // The other tests do sell crucians, so this flag alone makes the difference here.
  KeptFishTest() : InnTest(testing::set_row("vl_tbitem", "crucian", {{"can_gift", false}})) {}
};

TEST_F(KeptFishTest, WhatCannotBeGivenAwayIsNeverSold) {
  inn()["shop_open"] = true;
  inn()["grid"] = Grid::create(4, 4);
  // A fish that may not be given, and cloth carrying such a fish in a pocket.
  stock("crucian", 2);
  ItemGridRecord pocket = Grid::create(2, 2);
  ASSERT_TRUE(Grid::store_piece(pocket, "crucian", Value::object(), 1));
  stock("cloth", 1);
  // The cloth is checked while still without a pocket, so its later refusal can only come from the
  // fish inside. The piece gets its own copy of the pocket.
  for (Value& piece : inn()["grid"]["pieces"]) {
    if (piece["item"] == "cloth") {
      EXPECT_TRUE(Inn::eligible(village, piece)) << "cloth may be sold";
      piece["pocket"] = pocket;
    }
  }
  for (const Value& piece : inn()["grid"]["pieces"]) EXPECT_FALSE(Inn::eligible(village, piece));
  lodged(1);
  village.clock = 9.0 / 24.0;
  // Shop open, lodging paid and an hour to choose, as in the test of the purchases: only the goods
  // keep the guest from buying.
  EXPECT_FALSE(run_until(10.0, [&] { return rooms()[0]["goods"] != 0; }));
}

TEST_F(InnTest, TheShopSellsWhileOpenUntilEightInTheEvening) {
  lodged(1);
  inn()["grid"] = Grid::create(4, 4);
  // Two pieces, so one is left for the second half; with an empty shelf, no sale after 20:00 would
  // prove nothing.
  stock("cloth", 2);
  village.clock = 18.9 / 24.0;
  run_until(19.0);
  EXPECT_EQ(rooms()[0]["goods"], 0) << "a closed shop sells nothing";
  inn()["shop_open"] = true;
  // One step by hand instead of run_until, since the sale has to happen on this very step.
  village.clock += 0.05 / Calendar::DAY;
  Inn::advance(village, 0.05);
  EXPECT_GT(engine::get_int(rooms()[0], "goods"), 0) << "opened at 19:00: sold on the next step";

  // Resets goods to 0; a guest who has already bought would buy nothing at any hour.
  lodged(1);
  inn()["shop_open"] = false;
  village.clock = 19.9 / 24.0;
  run_until(20.0);
  inn()["shop_open"] = true;
  run_until(20.5);
  EXPECT_EQ(rooms()[0]["goods"], 0) << "opened at 20:00: nothing sold";
}

TEST_F(InnTest, TheSummaryBeforeTheFirstTravellers) {
  village.day = 1;
  // The fixture's inn was built on a traveller day and turned this on.
  village.visitor = false;
  const std::string expected =
      engine::format(engine::tr("INN_BOOKED_TODAY"), {0, 1}) + "\n" +
      engine::format(engine::tr("INN_NEXT"), {Calendar::date_text(4)}) + "\n" +
      engine::format(engine::tr("BUILD_INN_ROLE"), {40, 10});
  EXPECT_EQ(Inn::summary(village, site, inn()), expected);
  // The first check only shows that the summary uses these texts; this one fixes the English
  // wording and the place of each number.
  EXPECT_EQ(expected,
            "Rooms let today: 0 of 1\nNext travellers: Year 1, Spring, Day 4\n"
            "Lodges travellers who come overland; from prosperity 40 even a level-1 inn lets a "
            "second room. As a service the inn adds 10 to prosperity.");
  // A traveller day with a paid room, and the receipt of the stay.
  village.day = 4;
  village.visitor = true;
  lodged(1);
  rooms()[0]["goods"] = 11;
  const std::vector<std::string> lines = {
      "Rooms let today: 1 of 1", "Travellers today: they arrive from 7:00 and stop buying at 20:00.",
      "Takings of Year 1, Spring, Day 4: 8 copper for rooms, 11 copper for goods"};
  const std::string text = Inn::summary(village, site, inn());
  // The line break is part of the search, so each line must stand complete and be followed by
  // another.
  for (const std::string& line : lines) EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;
  // A stay of today with no rooms means that the roll was made and nobody came.
  inn()["stay"]["rooms"] = Value::array();
  EXPECT_NE(Inn::summary(village, site, inn()).find("No traveller took a room today."),
            std::string::npos);
}

TEST_F(InnTest, ASavedInnIsCheckedFieldByField) {
  const Value room = {{"lodging", 8}, {"goods", 0}, {"fee", 8}};
  const Value good = {{"kind", "inn"},
                      {"rate", 1},
                      {"shop_open", true},
                      {"stay", {{"day", 4}, {"rooms", Value::array({room, room})}}}};
  EXPECT_TRUE(Inn::valid(good, 4));
  // Rate, shop and stay may be missing; they are checked only where present.
  EXPECT_TRUE(Inn::valid(Value{{"kind", "inn"}}, 1));
  // Each edit spoils one thing in a copy of the good record, so the refusal can be put down to it.
  // A stay may be of today, day 4, but not later; two rooms are the most; a meal may be missing
  // but not 0.
  const std::vector<std::pair<const char*, std::function<void(Value&)>>> bad = {
      {"rate 3", [](Value& h) { h["rate"] = 3; }},
      {"rate 1.5", [](Value& h) { h["rate"] = 1.5; }},
      {"shop as text", [](Value& h) { h["shop_open"] = "yes"; }},
      {"a stay after today", [](Value& h) { h["stay"]["day"] = 5; }},
      {"a stay on day 0", [](Value& h) { h["stay"]["day"] = 0; }},
      {"three rooms", [](Value& h) { h["stay"]["rooms"].push_back(h["stay"]["rooms"][0]); }},
      {"a fee of 0", [](Value& h) { h["stay"]["rooms"][0]["fee"] = 0; }},
      {"a fee of 8.5", [](Value& h) { h["stay"]["rooms"][0]["fee"] = 8.5; }},
      {"a meal of 0", [](Value& h) { h["stay"]["rooms"][1]["meal"] = 0; }},
      {"no lodging", [](Value& h) { h["stay"]["rooms"][0].erase("lodging"); }},
      {"negative goods", [](Value& h) { h["stay"]["rooms"][0]["goods"] = -1; }},
      {"rooms as a record", [](Value& h) { h["stay"]["rooms"] = Value::object(); }},
  };
  for (const auto& [name, edit] : bad) {
    Value h = good;
    edit(h);
    EXPECT_FALSE(Inn::valid(h, 4)) << name;
  }
}

}  // namespace
}  // namespace vellmar
