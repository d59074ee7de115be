// Kitchens: the shelf cap, stock targets, choosing dishes, hand cooking, dining at seats, the
// night's meal and the restaurant's meal bills.
#include "game/vellmar/kitchen/canteen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <utility>

#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/kitchen/canteen_layout.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::VillageScope;

// Gives each test its own village, to which the test adds just the kitchens, goods and residents
// it needs. The helpers put houses on fixed sites, so expected doors, distances and seats stay the
// same from run to run.
class KitchenTest : public ::testing::Test {
 protected:
  // The site is the same on each call, so a test that needs a second canteen takes far_kitchen().
  int kitchen(std::string_view kind = "canteen", bool rotated = false) {
    const int site = Land::index({6, 14});
    village.add_house(site, kind, rotated);
    return site;
  }
  void store(int site, const char* item, int n) {
    // A fatal assertion leaves only this helper; the test itself runs on after a failed store.
    ASSERT_TRUE(store_batch(village, *village.house(site), item, Value::object(), n));
  }
  // A second canteen, further along the street than kitchen().
  int far_kitchen() {
    const int site = Land::index({6, 24});
    village.add_house(site, "canteen");
    return site;
  }
  // A hungry resident standing at the kitchen's dining door.
  ResidentRecord& hungry_at_door(int site) {
    const int door = Canteen::_dining_door(village, site);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_GE(door, 0);
    ResidentRecord& p = testing::add_resident(village, "阿福");
    const Cell at = Land::cell(door);
    p["x"] = at.x;
    p["y"] = at.y;
    p["hunger"] = 10.0;
    return p;
  }
  // Declared before the village, so the configuration is in place when the village is built and
  // outlives it.
  VillageScope config_;
  Village village{1};
};

TEST_F(KitchenTest, AutomaticCapFollowsResidents) {
  BuildingRecord& house = *village.house(kitchen());
  const struct {
    int residents;
    std::int64_t stock_cap;
    // A stock_cap of 0 asks for the automatic cap, and the three results fit twice the residents
    // held between 4 and 24: 1 gives 4, 10 give 20, 15 give 24. A negative cap gives 9999, and a
    // positive one is used as it stands.
    int cap;
  } cases[] = {{1, 0, 4}, {10, 0, 20}, {15, 0, 24}, {3, -1, 9999}, {3, 6, 6}};
  for (const auto& c : cases) {
    // Emptied for each case, so the number of residents is exactly the one in the row.
    village.people = Value::array();
    for (int i = 0; i < c.residents; ++i) testing::add_resident(village, "阿" + std::to_string(i));
    house["stock_cap"] = c.stock_cap;
    EXPECT_EQ(Canteen::effective_cap(village, house), c.cap) << c.residents << " " << c.stock_cap;
  }
}

// A restaurant is stocked by a target for each dish, where a canteen has one cap for the whole
// shelf. The effective cap of 4 here is the sum of the two default targets of 2.
TEST_F(KitchenTest, RestaurantKeepsTwoOfTheStaples) {
  const int site = kitchen("restaurant");
  BuildingRecord& house = *village.house(site);
  EXPECT_TRUE(Canteen::by_dish(house));
  EXPECT_EQ(Canteen::target(house, "steamed_rice"), 2);
  EXPECT_EQ(Canteen::target(house, "wheat_bun"), 2);
  EXPECT_EQ(Canteen::target(house, "millet_porridge"), 0);
  EXPECT_EQ(Canteen::effective_cap(village, house), 4);
  store(site, "steamed_rice", 2);
  // The rice has met its target but the buns have not, so a batch is still wanted; only when both
  // targets are met does the need end.
  EXPECT_TRUE(Canteen::needs_batch(village, house));
  store(site, "wheat_bun", 2);
  EXPECT_FALSE(Canteen::needs_batch(village, house));
  // A target above the limit is cut down to MAX_TARGET and not refused.
  Canteen::set_target(house, "fish_soup", 99);
  EXPECT_EQ(Canteen::target(house, "fish_soup"), Canteen::MAX_TARGET);
}

TEST_F(KitchenTest, NextDishGoesByCostRankAndSkipsPrecious) {
  const int site = kitchen();
  BuildingRecord& house = *village.house(site);
  // With nothing in store there is no dish to pick, and the answer is an empty name.
  EXPECT_EQ(Canteen::pick_next_dish(village, site, house), "");
  store(site, "grain", 2);
  store(site, "wild_fruit", 2);
  EXPECT_EQ(Canteen::pick_next_dish(village, site, house), "steamed_rice");
  // Dropping the whole board removes grain and fruit together, so the millet stored next is the
  // only ingredient. store_batch() has to cope with a house that has no board yet.
  village.house(site)->erase("grid");
  store(site, "millet", 1);
  EXPECT_EQ(Canteen::pick_next_dish(village, site, house), "millet_porridge");
}

// The queue holds wheat_bun at 0 and steamed_rice at 1. Only grain is in store, so the pick passes
// over the bun and the cursor moves from 0 to 1.
TEST_F(KitchenTest, ManualQueueSkipsAnUnsuppliedEntry) {
  const int site = kitchen();
  BuildingRecord& house = *village.house(site);
  house["auto_cook"] = false;
  EXPECT_EQ(Canteen::append_order(village, site, "wheat_bun"), "ORDERS_ADDED");
  EXPECT_EQ(Canteen::append_order(village, site, "steamed_rice"), "ORDERS_ADDED");
  // A locked dish is refused when it is ordered, so it never takes a place in this queue.
  EXPECT_EQ(Canteen::append_order(village, site, "fish_soup"), "ORDERS_RECIPE_LOCKED");
  store(site, "grain", 1);
  EXPECT_EQ(Canteen::pick_next_dish(village, site, house), "steamed_rice");
  EXPECT_EQ(engine::get_int(house, "cursor"), 1);
}

// Each step removes the cause of the refusal before it, so the test also fixes which reason is
// named when several apply. The order matters to the player, who sees only one key.
TEST_F(KitchenTest, HandCookingRefusals) {
  const int site = kitchen();
  village.player["x"] = 0.0;
  village.player["y"] = 0.0;
  // There is no kitchen on this site and the player is far from the other one as well; the wrong
  // station is what gets reported.
  EXPECT_EQ(Canteen::cook_manual(village, Land::index({1, 1})).key, "WORK_WRONG_STATION");
  EXPECT_EQ(Canteen::cook_manual(village, site).key, "WORK_NEAR_STATION");
  // One cell away from the kitchen's site at (6, 14), which is near enough to work there.
  village.player["x"] = 6.0;
  village.player["y"] = 13.0;
  EXPECT_EQ(Canteen::cook_manual(village, site).key, "CANTEEN_NO_INGREDIENTS");
  // The kitchen lacks ingredients for this dish too, but the locked recipe is reported first.
  EXPECT_EQ(Canteen::cook_manual(village, site, "fish_soup").key, "WORK_RECIPE_LOCKED");
  EXPECT_EQ(Canteen::cook_manual(village, site, "wheat_bun").key, "WORK_LACKS_ITEM");
  store(site, "wheat", 1);
  // Set by hand so that the cooking below does not depend on the stamina a new player starts with.
  village.player["stamina"] = 100.0;
  const Result done = Canteen::cook_manual(village, site, "wheat_bun");
  EXPECT_TRUE(done.ok) << done.key;
  EXPECT_EQ(stored(*village.house(site), "wheat"), 0);
  // One wheat gives a batch of three buns, and they go onto the shelf of the same kitchen.
  EXPECT_EQ(stored(*village.house(site), "wheat_bun"), 3);
  village.house(site)->erase("ruined");
  (*village.house(site))["ruined"] = true;
  // The wheat is used up again, yet the answer is no longer CANTEEN_NO_INGREDIENTS: ruin is
  // checked before the stock.
  EXPECT_EQ(Canteen::cook_manual(village, site).key, "WORK_REPAIR");
}

// Checks the seat layout in the model's own coordinates first, then the same seat placed on the
// map for a rotated canteen. Levels above 3 keep the 8 seats of level 3, as level 7 shows.
TEST_F(KitchenTest, SeatsByLevelAndRotation) {
  for (const auto& [level, seats] : {std::pair{1, 4}, {2, 6}, {3, 8}, {7, 8}})
    EXPECT_EQ(OccupationalModels::canteen_seats(level).size(), static_cast<std::size_t>(seats));
  const auto first = OccupationalModels::canteen_seats(1)[0];
  EXPECT_NEAR(first.pos.y, 0.185, 1e-9);
  EXPECT_NEAR(first.dish[2], 0.365, 1e-9);
  const int site = kitchen("canteen", true);
  const Cell anchor = Land::cell(site);
  const Extent size = village.lot_size(site, "canteen");
  // The anchor is the lot's first cell, so a lot 3 cells wide has its middle at anchor + (3 - 1) /
  // 2 = anchor + 1; an even width gives a half.
  const MapPoint centre{anchor.x + (size.w - 1) / 2.0, anchor.y + (size.h - 1) / 2.0};
  const Canteen::SeatRecord seat = Canteen::world_seats(village, site)[0];
  // The quarter turn carries the model's y offset over to x: the seat's 0.185 and the dish's 0.365
  // checked above both turn up on the x axis here.
  EXPECT_NEAR(seat.pos.x - centre.x, 0.185, 1e-9);
  EXPECT_NEAR(seat.pos.y - centre.y, -0.24, 1e-9);
  EXPECT_NEAR(seat.yaw, std::numbers::pi / 2.0, 1e-9);
  EXPECT_NEAR(seat.dish[0] - centre.x, 0.365, 1e-9);
  EXPECT_NEAR(seat.dish[2] - centre.y, -0.24, 1e-9);
}

// Five hungry residents stand at the door of a canteen with four seats and more than enough rice,
// so seats are the only thing that can run short.
TEST_F(KitchenTest, ExcessDinersWaitForASeat) {
  const int site = kitchen();
  store(site, "steamed_rice", 9);
  const int door = Canteen::_dining_door(village, site);
  ASSERT_GE(door, 0);
  const Cell at = Land::cell(door);
  for (int i = 0; i < 5; ++i) {
    ResidentRecord& p = testing::add_resident(village, "阿" + std::to_string(i));
    p["hunger"] = 10.0;
    p["x"] = at.x;
    p["y"] = at.y;
  }
  // Three steps of 0.05 make 0.15 seconds in all. The four seats are still taken at the end, so
  // the fifth resident is still waiting.
  for (int step = 0; step < 3; ++step) {
    for (ResidentRecord& p : village.people) Canteen::dine(village, p, 0.05);
  }
  int waiting = 0;
  for (const ResidentRecord& p : village.people)
    waiting += engine::get_text(p, "status") == "RESIDENT_WAIT_SEAT";
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(Canteen::occupied_seats(village, site).size(), 4u);
  // The rice leaves the shelf when a diner sits down: 9 - 4 = 5, and the one who waits takes none.
  EXPECT_EQ(stored(*village.house(site), "steamed_rice"), 5);
}

TEST_F(KitchenTest, NightMealFromTheShelf) {
  const int site = kitchen();
  store(site, "steamed_rice", 1);
  const int door = Canteen::_dining_door(village, site);
  const Cell at = Land::cell(door);
  ResidentRecord& p = testing::add_resident(village, "阿福");
  p["x"] = at.x;
  p["y"] = at.y;
  p["hunger"] = 50.0;
  // The 60 is the hunger lost over the whole night. It is applied in two parts around the meal: 50
  // - 10 = 40, 40 + 35 = 75, 75 - 50 = 25.
  Canteen::rest_meal(village, p, 60.0);
  // 10 of the loss takes it to the trigger (40), the rice gives 35, the other 50 is lost.
  EXPECT_DOUBLE_EQ(engine::get_real(p, "hunger"), 25.0);
  EXPECT_EQ(stored(*village.house(site), "steamed_rice"), 0);
}

TEST_F(KitchenTest, MealBillsAndDailyCounters) {
  const int site = kitchen("restaurant");
  BuildingRecord& house = *village.house(site);
  const std::int64_t sale = Economy::sale_price(village, "steamed_rice", village.day);
  const std::int64_t meal =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(1.5 * sale)));
  EXPECT_EQ(Canteen::meal_price(village, "steamed_rice"), meal);
  EXPECT_EQ(Canteen::order_price(village, "steamed_rice", village.day),
            static_cast<std::int64_t>(std::round(meal * 1.25)));
  // Counters left from the day before. The first bill of the new day has to start them again,
  // giving 1 meal and not 8, and takings without the old 70.
  house["service_day"] = village.day - 1;
  house["meals_served"] = 7;
  house["takings"] = 70;
  // Copied before the bill, since bill_meal() changes the village's purse directly.
  const std::int64_t copper = village.copper;
  EXPECT_EQ(Canteen::bill_meal(village, house, "steamed_rice"), meal);
  EXPECT_EQ(village.copper, copper + meal);
  EXPECT_EQ(engine::get_int(house, "meals_served"), 1);
  EXPECT_EQ(engine::get_int(house, "takings"), meal);
  EXPECT_EQ(engine::get_int(house, "service_day"), village.day);
}

// A town guest's booked dish that the player's table order holds for it is served though the
// shelf has none left, and is billed at the booked price; without the hold the guest finds
// nothing to eat there.
TEST_F(KitchenTest, AGuestsHeldDishIsServedWithoutTheShelf) {
  const int site = kitchen("restaurant");
  const int door = Canteen::_dining_door(village, site);
  ASSERT_GE(door, 0);
  const Cell at = Land::cell(door);
  ResidentRecord& guest = testing::add_resident(village, "客人");
  guest["role"] = "inn_guest";
  guest["town_id"] = "lin_shu";
  guest["booking_dish"] = "steamed_rice";
  guest["booking_site"] = site;
  guest["hunger"] = 10.0;
  guest["x"] = at.x;
  guest["y"] = at.y;
  const BuildingRecord& house = *village.house(site);
  // The booking alone is not enough: the shelf is empty and no table order holds the dish yet.
  EXPECT_EQ(Canteen::_pick_best_meal(village, house, guest, site), "");

  // The order is matched to the guest field by field: npc against town_id, dish against
  // booking_dish, site against booking_site, and the day against the village's. The held flag
  // marks the dish as kept back.
  village.player["table_order"] = Value{{"npc", "lin_shu"},
                                        {"dish", "steamed_rice"},
                                        {"day", village.day},
                                        {"site", site},
                                        {"held", true}};
  EXPECT_EQ(Canteen::_pick_best_meal(village, house, guest, site), "steamed_rice");
  const std::int64_t copper = village.copper;
  ASSERT_TRUE(Canteen::dine(village, guest, 0.05));
  EXPECT_EQ(engine::get_text(guest["dining"], "dish"), "steamed_rice");
  // The purse grows by exactly what is noted on the guest as meal_bill, and that is the booked
  // price, not the plain meal price.
  EXPECT_EQ(village.copper, copper + engine::get_int(guest, "meal_bill"));
  EXPECT_EQ(engine::get_int(guest, "meal_bill"),
            Canteen::order_price(village, "steamed_rice", village.day));

  // Held for another day, another guest or another dish: not this guest's meal.
  for (const char* key : {"day", "npc", "dish"}) {
    // One field is spoiled in each round and put back at the end of it, so every case differs from
    // the valid order in a single key.
    Value order = village.player["table_order"];
    order[key] = std::string(key) == "day" ? Value(village.day + 1) : Value("other");
    village.player["table_order"] = order;
    EXPECT_EQ(Canteen::_pick_best_meal(village, house, guest, site), "") << key;
    village.player["table_order"][key] = std::string(key) == "day"     ? Value(village.day)
                                         : std::string(key) == "npc"   ? Value("lin_shu")
                                                                       : Value("steamed_rice");
  }
}

// The shelf is read in place for every hungry diner: whatever else a piece record holds, the
// dish of the highest score with units left is the one served.
TEST_F(KitchenTest, TheBestDishOnTheShelfWhateverElseItsPiecesHold) {
  const int site = kitchen();
  BuildingRecord& house = *village.house(site);
  const ResidentRecord& diner = testing::add_resident(village, "阿福");
  // Builds a full piece record. The item is a Value and not a string, so that a case can put a
  // number in its place.
  auto piece = [](Value item, std::int64_t amount) {
    return Value{{"amount", amount}, {"id", 1}, {"item", std::move(item)},
                 {"rot", 0},         {"x", 0},  {"y", 0}};
  };
  Value without_amount = piece("steamed_rice", 1);
  without_amount.erase("amount");
  Value crowded = piece("wheat_bun", 2);  // keys either side of the item's, and a similar one
  crowded["i"] = "fish_soup";
  crowded["itemz"] = "fish_soup";
  crowded["iz"] = "fish_soup";
  Value long_record = piece("bean_stew", 1);  // a record larger than a stock piece
  for (const char* key : {"a", "b", "c", "d", "note"}) long_record[key] = "fish_soup";
  const struct {
    const char* what;
    Value pieces;
    const char* dish;
  } cases[] = {
      {"raw goods only", Value::array({piece("grain", 30), piece("wheat", 5)}), ""},
      {"none left", Value::array({piece("steamed_rice", 0)}), ""},
      {"an item that is no text", Value::array({piece(7, 3)}), ""},
      {"no amount is one unit", Value::array({without_amount}), "steamed_rice"},
      {"other keys beside the item", Value::array({crowded}), "wheat_bun"},
      {"a long record", Value::array({long_record}), "bean_stew"},
      {"the better dish further on",
       Value::array({piece("grain", 30), piece("steamed_rice", 2), piece("bean_stew", 1)}),
       "bean_stew"},
      {"the better dish first", Value::array({piece("pickled_greens", 1), piece("wheat_bun", 4)}),
       "pickled_greens"},
  };
  for (const auto& c : cases) {
    // Written straight into the record, so odd pieces such as a zero amount or a numeric item
    // reach the reader just as they are listed.
    house["grid"]["pieces"] = c.pieces;
    EXPECT_EQ(Canteen::_pick_best_meal(village, house, diner, site), c.dish) << c.what;
  }
}

// A hungry resident walks to the nearest kitchen that has a dish, passing nearer ones with raw
// goods only, and notices at once when that kitchen falls to ruin or another gets a dish.
TEST_F(KitchenTest, AHungryResidentHeadsForTheNearestKitchenWithADish) {
  const int near_site = kitchen();
  const int far_site = far_kitchen();
  // Raw grain in the nearer canteen must not attract the resident, who starts right at its door.
  store(near_site, "grain", 5);
  store(far_site, "steamed_rice", 2);
  const int near_door = Canteen::_dining_door(village, near_site);
  const int far_door = Canteen::_dining_door(village, far_site);
  ASSERT_GE(far_door, 0);
  ResidentRecord& p = hungry_at_door(near_site);
  const std::int64_t id = engine::get_int(p, "id");
  // The kitchen the resident walks to, or takes a seat at when already at its door.
  auto choice = [&]() -> int {
    // An earlier journey is dropped, so each question plans a new walk and does not just continue
    // the old one.
    village.journeys.erase(id);
    if (!Canteen::dine(village, p, 0.05)) return -1;
    EXPECT_EQ(engine::get_text(p, "status"), "RESIDENT_TO_CANTEEN");
    // A resident already at the right door is seated in the same call and has no journey, so the
    // seat names the kitchen.
    if (const Value* seat = engine::find(p, "dining")) {
      return static_cast<int>(engine::get_int(*seat, "site"));
    }
    const auto plan = village.journeys.find(id);
    const std::int64_t goal =
        plan == village.journeys.end() ? -1 : engine::get_int(plan->second, "goal", -1);
    // -2 stands for a walk to some other place, which keeps it apart from -1, where dine() found
    // nothing to do.
    return goal == far_door ? far_site : goal == near_door ? near_site : -2;
  };
  EXPECT_EQ(choice(), far_site);
  (*village.house(far_site))["ruined"] = true;
  // The far canteen still holds its rice but is ruined, and the near one has only grain, so no
  // kitchen is left to go to.
  EXPECT_EQ(choice(), -1);
  store(near_site, "wheat_bun", 1);
  // The bun turns the near canteen into a valid choice, although the answer just before was that
  // there was none.
  EXPECT_EQ(choice(), near_site);
}

// Hungry residents ask every kitchen in every step, and the answers are remembered: a dish that
// reaches a shelf by any of the village's ways, or leaves it, is seen at the next question.
TEST_F(KitchenTest, ShelvesAreReadAfreshAfterEveryWayGoodsComeAndGo) {
  const int near_site = kitchen();
  const int far_site = far_kitchen();
  store(near_site, "grain", 5);
  store(far_site, "grain", 5);
  ResidentRecord& p = hungry_at_door(near_site);
  const std::int64_t id = engine::get_int(p, "id");
  auto heads_out = [&] {
    village.journeys.erase(id);
    // A round that succeeded may have seated the resident. Without this the next question would
    // meet a diner already at table and not look at the shelves.
    p.erase("dining");
    return Canteen::dine(village, p, 0.05);
  };
  auto board = [&](int site) -> ItemGridRecord& { return inventory_grid(*village.house(site)); };
  // Each row brings a dish in by another route. The lambdas capture by reference and run only in
  // the loop below, after the shelves have been cleared.
  const struct {
    const char* how;
    std::function<void()> arrive;
  } arrivals[] = {
      {"stored by the stock rules", [&] { store(far_site, "wheat_bun", 1); }},
      {"laid on the board directly",
       [&] {
         // Goes past store_batch() and its stock bookkeeping, so only the board's own change can
         // tell the memo that its answer is out of date.
         ItemGridRecord& grid = board(far_site);
         ASSERT_TRUE(Grid::store_piece(grid, "wheat_bun", Value::object(), 1));
       }},
      {"a new canteen that already holds one",
       [&] {
         // A site apart from the other two, so this row changes the set of houses as well as the
         // goods.
         const int site = Land::index({12, 14});
         village.add_house(site, "canteen");
         ItemGridRecord& grid = board(site);
         ASSERT_TRUE(Grid::store_piece(grid, "wheat_bun", Value::object(), 1));
       }},
  };
  for (const auto& a : arrivals) {
    SCOPED_TRACE(a.how);
    for (const int site : {near_site, far_site})
      take_pieces(village, *village.house(site), "wheat_bun", 9);
    // Removes the canteen that the last row builds; in the earlier rounds there is none to remove.
    village.houses.erase(Village::site_key(Land::index({12, 14})));
    // This first refusal is what gets remembered. The arrival below has to overturn it, or the
    // resident would stay hungry beside a full shelf.
    EXPECT_FALSE(heads_out());
    EXPECT_FALSE(heads_out());  // asked again with nothing changed
    a.arrive();
    EXPECT_TRUE(heads_out());
  }

  // Leaving: the best dish goes first by the board, then the other by the stock rules.
  store(near_site, "bean_stew", 1);
  store(near_site, "steamed_rice", 1);
  BuildingRecord& near = *village.house(near_site);
  EXPECT_EQ(Canteen::_pick_best_meal(village, near, p, near_site), "bean_stew");
  ItemGridRecord& grid = board(near_site);
  // Points into the board's piece list. Its id is read before take_units() runs, and the pointer
  // is not used after the piece may have gone.
  const Value* stew = nullptr;
  for (const Value& piece : grid["pieces"]) {
    if (engine::get_text(piece, "item") == "bean_stew") stew = &piece;
  }
  ASSERT_NE(stew, nullptr);
  EXPECT_EQ(Grid::take_units(grid, static_cast<int>(engine::get_int(*stew, "id")), 1), 1);
  // The stew was the remembered best dish, so the answer has to be read again once its last unit
  // is taken from the board.
  EXPECT_EQ(Canteen::_pick_best_meal(village, near, p, near_site), "steamed_rice");
  EXPECT_EQ(take_pieces(village, near, "steamed_rice", 1).size(), 1u);
  EXPECT_EQ(Canteen::_pick_best_meal(village, near, p, near_site), "");
}

// A dish that sells for exactly 7 costs 7 x 1.5 = 10.5, rounded up to 11, as a meal, and
// 11 x 1.25 = 13.75, rounded to 14, when it was booked ahead.
TEST(MealBill, ADishSellingForSevenCostsElevenAndIsBookedAtFourteen) {
  // Sets the dish's base price in the table before the village exists. This test needs its own
  // configuration, so it does not use the KitchenTest fixture.
  VillageScope config(testing::set_row("vl_tbitem", "steamed_rice", {{"price", 7}}));
  Village village{1};
  // The day's wobble moves the price around its base; play a day on which it is exactly 7.
  while (village.day < 60 && Economy::sale_price(village, "steamed_rice", village.day) != 7) {
    ++village.day;
  }
  ASSERT_EQ(Economy::sale_price(village, "steamed_rice", village.day), 7);
  EXPECT_EQ(Canteen::meal_price(village, "steamed_rice"), 11);
  EXPECT_EQ(Canteen::order_price(village, "steamed_rice", village.day), 14);

  const int site = Land::index({6, 14});
  village.add_house(site, "restaurant");
  BuildingRecord& house = *village.house(site);
  const std::int64_t copper = village.copper;
  EXPECT_EQ(Canteen::bill_meal(village, house, "steamed_rice"), 11);
  // The last argument marks a booked meal, which is billed at the order price.
  EXPECT_EQ(Canteen::bill_meal(village, house, "steamed_rice", true), 14);
  EXPECT_EQ(village.copper, copper + 25);
  // 11 + 14 = 25 has to appear in three places: the purse, the day's business income and the
  // restaurant's takings.
  EXPECT_EQ(village.player["cash_today"]["business"], 25);
  EXPECT_EQ(engine::get_int(house, "meals_served"), 2);
  EXPECT_EQ(engine::get_int(house, "takings"), 25);
}

// The contracted cook of a canteen with one queued dish, the wheat in a warehouse down the lane:
// the wheat leaves the warehouse when the batch starts, the cook fetches it, cooks for
// COOK_SECONDS at a skill-1 pace of 1.12 and shelves the buns.
TEST_F(KitchenTest, TheCookMakesAQueuedDishThroughTheFixedStep) {
  const int site = kitchen();
  const int warehouse = Land::index({2, 16});
  village.add_house(warehouse, "warehouse");
  store(warehouse, "wheat", 1);
  Canteen::ensure_config(*village.house(site));
  (*village.house(site))["auto_cook"] = false;
  ASSERT_EQ(Canteen::append_order(village, site, "wheat_bun"), "ORDERS_ADDED");
  ResidentRecord& hired = testing::add_resident(village, "厨娘");
  // The id is kept and the record looked up again after each update, so the test holds no
  // reference to a resident across steps.
  const std::int64_t id = engine::get_int(hired, "id");
  Economy::sign(village, hired, site);
  ASSERT_EQ(engine::get_int(hired, "contract"), site);
  village.clock = testing::hour(8);

  const double step = 0.05;
  double cooking = 0.0;
  bool fetched = false;
  // At most 4000 steps of 0.05, which is 200 seconds. If no bun appears by then the loop ends and
  // the checks after it fail.
  for (int i = 0; i < 4000 && stored(*village.house(site), "wheat_bun") == 0; ++i) {
    update(village, step);
    const ResidentRecord& cook = *Residents::find_resident(std::as_const(village), id);
    const std::string status = engine::get_text(cook, "status");
    if (village.house(site)->contains("batch")) {
      // The wheat is gone from the warehouse for as long as a batch is open, even before the cook
      // has fetched it, so nothing else can use it meanwhile.
      EXPECT_EQ(stored(*village.house(warehouse), "wheat"), 0) << "taken when the batch starts";
    }
    if (status == "RESIDENT_FETCH_INPUT") fetched = true;
    if (status == "RESIDENT_MAKING_ITEM") {
      EXPECT_TRUE(fetched) << "cooks only once the wheat is fetched";
      // Only steps spent at the stove are added up; walking and fetching do not count towards the
      // cooking time.
      cooking += step;
    }
  }
  const BuildingRecord& house = *village.house(site);
  EXPECT_EQ(stored(house, "wheat_bun"), 3);
  EXPECT_EQ(stored(*village.house(warehouse), "wheat"), 0);
  EXPECT_FALSE(house.contains("batch"));
  EXPECT_EQ(engine::get_int(house, "cursor"), 0);  // a queue of one wraps
  // Time is counted in whole steps, so the sum may be off by up to one step; 1e-9 covers rounding
  // in the repeated addition.
  EXPECT_NEAR(cooking, Canteen::COOK_SECONDS() / 1.12, step + 1e-9);
  // The next step finds the queue unsupplied.
  update(village, step);
  // The order is still in the queue, with the cursor back on it, but the only wheat has been used,
  // so the cook reports a shortage and not an empty queue.
  EXPECT_EQ(engine::get_text(*Residents::find_resident(std::as_const(village), id), "status"),
            "RESIDENT_SHORT_MATERIALS");
}

}  // namespace
}  // namespace vellmar
