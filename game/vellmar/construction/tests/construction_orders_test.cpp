// Placing orders, bridge plans, builders' choice and the work added to an order.
#include "game/vellmar/construction/construction_orders.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using testing::ConstructionTest;
using testing::tile;

// Follows building orders from payment to the finished house, with enough copper, wood and rock
// that a price refusal appears only where a test empties the purse. Placing an order pays for it
// and appends a record to village.orders under the next serial; advance_project then adds seconds
// to that record, while build lets a resident choose an order first. A completed order leaves the
// list and becomes a house, so the tests look records up again by id or position instead of
// holding on to them.
class OrderTest : public ConstructionTest {
 protected:
  OrderTest() {
    village.copper = 5000;
    carry("wood", 100);
    carry("rock", 100);
  }
};

TEST_F(OrderTest, OrdersTakeTheNextSerialAndPayAtOnce) {
  const std::int64_t copper = village.copper;
  const Result first = place_order(village, "home", {tile(3, 13)});
  ASSERT_TRUE(first.ok) << first.key;
  EXPECT_EQ(first.key, "BUILD_FUNDED");
  EXPECT_EQ(first.message(), "Cottage ordered: 40 copper, 6 wood, 0 rock, 16 s of work.");
  // The serial is the last number handed out, so straight after placing it equals the new order's
  // id.
  const OrderRecord* order = find_order(village, village.serial);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(engine::get_int(*order, "id"), 11);
  EXPECT_EQ(village.copper, copper - 40);
  EXPECT_EQ(carried("wood"), 94);
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "build"), -40);
  // The top-level wood and rock are what the order still owes, 0 here because all was paid at
  // once; paid_materials keeps the 6 wood that were spent.
  EXPECT_EQ(*order, engine::Value::parse(R"({"anchor":211,"cells":[211],"cost":40,"dock_turn":0,
      "duration":16.0,"id":11,"kind":"home","paid_materials":{"rock":0,"wood":6},"priority":false,
      "rock":0,"rotated":false,"round":0,"started":false,"wood":0,"work":0.0})"));
  EXPECT_EQ(tile(3, 13), 211);

  village.take_serial();  // a resident arrives between two orders
  ASSERT_TRUE(place_order(village, "warehouse", {tile(2, 15)}, true).ok);
  const OrderRecord& store = village.orders.back();
  EXPECT_EQ(engine::get_int(store, "id"), 13);
  EXPECT_TRUE(engine::get_bool(store, "rotated"));
  // Serial 12 went to the resident, hence id 13 above. Rotated, the warehouse runs down the column
  // from (2, 15) to (2, 16); unrotated it would take (2, 15) and (3, 15).
  EXPECT_EQ(store["cells"], engine::Value::array({tile(2, 15), tile(2, 16)}));

  // A refusal changes nothing.
  const engine::Value orders = village.orders;
  village.copper = 0;
  // The refusal has to come before a serial is taken and before a record is added, or the two
  // checks below would see 14 and a longer list.
  EXPECT_EQ(place_order(village, "home", {tile(3, 20)}).key, "BUILD_COST");
  EXPECT_EQ(village.orders, orders);
  EXPECT_EQ(village.serial, 13);
}

TEST_F(OrderTest, DocksAndWaterMachinesRecordTheirTurn) {
  const int dock = tile(9, 13);
  ASSERT_TRUE(place_order(village, "market", {dock}).ok);
  EXPECT_EQ(engine::get_int(village.orders.back(), "dock_turn"),
            Harbor::dock_turn(village.land, dock));
  const int pestle = tile(8, 16);
  ASSERT_EQ(Homestead::bank_turn(village, pestle), 0);  // the river runs east of it
  ASSERT_TRUE(place_order(village, "water_pestle", {pestle}).ok);
  EXPECT_EQ(engine::get_int(village.orders.back(), "dock_turn"), 0);
}

TEST_F(OrderTest, BridgePlansBetweenBanks) {
  std::vector<int> span;
  // The span holds the cells strictly between the two banks, in the direction of travel: rows 7 to
  // 10 give 8 and 9, the reverse gives 9 and 8. It is filled even though this plan is refused for
  // its ground, as the last row of the table shows.
  bridge_plan(village, tile(3, 7), tile(3, 10), "bridge", span);
  EXPECT_EQ(span, (std::vector<int>{tile(3, 8), tile(3, 9)}));
  bridge_plan(village, tile(3, 10), tile(3, 7), "bridge", span);
  EXPECT_EQ(span, (std::vector<int>{tile(3, 9), tile(3, 8)}));
  struct Case {
    int first;
    int last;
    const char* kind;
    const char* key;
  };
  // From row 7 to 11 the arch would span three cells, and from 7 to 8 the bridge would span none.
  // One row is diagonal and one starts and ends on the same tile. The last row has a valid line
  // and span, and is stopped by the ground under (3, 8) and (3, 9).
  for (const Case& c : {Case{tile(3, 7), tile(3, 11), "arch", "BUILD_BRIDGE_SPAN"},
                        Case{tile(3, 7), tile(3, 8), "bridge", "BUILD_BRIDGE_SPAN"},
                        Case{tile(3, 7), tile(4, 10), "bridge", "BUILD_BRIDGE_LINE"},
                        Case{tile(3, 7), tile(3, 7), "bridge", "BUILD_BRIDGE_LINE"},
                        Case{tile(7, 10), tile(10, 10), "bridge", "BUILD_BRIDGE_BANK"},
                        Case{tile(3, 7), -1, "bridge", "BUILD_INVALID"},
                        Case{tile(6, 10), tile(9, 10), "earth", "BUILD_INVALID"},
                        Case{tile(3, 7), tile(3, 10), "bridge", "BUILD_CHECK_GROUND"}}) {
    EXPECT_EQ(bridge_plan(village, c.first, c.last, c.kind, span).key, c.key) << c.key;
  }
  const Result ordered = order_bridge(village, tile(6, 10), tile(9, 10), "bridge");
  ASSERT_TRUE(ordered.ok) << ordered.key;
  EXPECT_EQ(village.orders.back()["cells"], engine::Value::array({tile(7, 10), tile(8, 10)}));
  EXPECT_EQ(village.orders.back()["axis"], "x");
  // Its ends are now approaches where no building may stand.
  EXPECT_EQ(check_placement(village, "home", {tile(6, 10)}).key, "BUILD_BLOCKED");
}

TEST_F(OrderTest, WorkBlocksTheLotAtTheFirstStrokeAndBeatsOncePerSecondCrossed) {
  ASSERT_TRUE(place_order(village, "home", {tile(3, 13)}).ok);
  ASSERT_TRUE(place_order(village, "earth", {tile(3, 15), tile(4, 15)}).ok);
  std::vector<std::string> beats;
  village.labor_contact.connect(
      [&](const std::string& action, int, MapPoint) { beats.push_back(action); });
  // The cottage took serial 11 and the road 12; both are fetched by these ids below.
  OrderRecord* road = find_order(village, 12);
  advance_project(village, *road, tile(3, 16), 0.9);
  EXPECT_TRUE(engine::get_bool(*road, "started"));
  EXPECT_FALSE(village.land.footpaths.is_solid({3, 15}));
  EXPECT_TRUE(beats.empty());
  // 0.9 + 3.4 = 4.3 passes the marks at 1, 2, 3 and 4 seconds, yet this single call sends a single
  // beat. The first 0.9 crossed no mark and sent none.
  advance_project(village, *road, tile(3, 16), 3.4);
  EXPECT_EQ(beats, std::vector<std::string>{"build_earth"});
  // Negative, NaN and infinite seconds must leave the work at 4.3; a NaN let through would spoil
  // the sum for good.
  for (const double bad : {-2.0, std::nan(""), double(INFINITY)})
    advance_project(village, *road, tile(3, 16), bad);
  EXPECT_DOUBLE_EQ(engine::get_real(*road, "work"), 4.3);

  // The player on the lot of an unstarted house stops the first stroke.
  OrderRecord* home = find_order(village, 11);
  village.player["x"] = 3.0;
  village.player["y"] = 13.0;
  // The two seconds are lost, not saved up: with the player on the lot the work stays at 0. The
  // same call succeeds once the player has moved to row 11, and only then does the lot become
  // solid.
  advance_project(village, *home, tile(3, 14), 2.0);
  EXPECT_FALSE(engine::get_bool(*home, "started"));
  EXPECT_DOUBLE_EQ(engine::get_real(*home, "work"), 0.0);
  village.player["y"] = 11.0;
  advance_project(village, *home, tile(3, 14), 2.0);
  EXPECT_TRUE(village.land.footpaths.is_solid({3, 13}));

  std::vector<std::int64_t> finished;
  // The id is copied inside the callback, since the order is gone from the list once the call
  // returns.
  village.construction_finished.connect(
      [&](const engine::Value& order) { finished.push_back(engine::get_int(order, "id")); });
  advance_project(village, *home, tile(3, 14), 14.0);  // exactly the 16 seconds
  EXPECT_EQ(finished, std::vector<std::int64_t>{11});
  EXPECT_EQ(find_order(village, 11), nullptr);
  EXPECT_EQ(engine::get_text(*village.house(tile(3, 13)), "kind"), "home");
  // The paid materials pass from the order to the house, where demolition later finds what to
  // return.
  EXPECT_EQ((*village.house(tile(3, 13)))["paid_materials"],
            engine::Value::parse(R"({"rock":0,"wood":6})"));
  EXPECT_EQ(village.work_round, 1);
}

TEST_F(OrderTest, BuildersPickStarsFirstThenAgeThenLowerIds) {
  ASSERT_TRUE(place_order(village, "earth", {tile(3, 13)}).ok);
  ASSERT_TRUE(place_order(village, "earth", {tile(3, 17)}).ok);
  village.orders[1]["priority"] = true;
  // Row 15 is equally far from the lots in rows 13 and 17, so distance cannot decide and the star
  // does.
  ResidentRecord& builder = resident_at(3, 15);
  EXPECT_TRUE(build(village, builder, 0.1));
  EXPECT_EQ(engine::get_int(village.people[0], "job"), 12);

  village.people[0]["job"] = -1;
  village.work_round = 16;  // the first order has waited 16 completions: score 8 beats 5
  // Moving the second order's round up to 16 leaves it no waiting time, so it scores its star
  // alone.
  village.orders[1]["round"] = 16;
  EXPECT_TRUE(build(village, village.people[0], 0.1));
  EXPECT_EQ(engine::get_int(village.people[0], "job"), 11);
}

TEST_F(OrderTest, AWoundedBuilderWorksAtAReducedRate) {
  ASSERT_TRUE(place_order(village, "earth", {tile(3, 13)}).ok);
  ResidentRecord& builder = resident_at(3, 14);
  builder["hp"] = 50.0;
  ASSERT_TRUE(build(village, builder, 1.0));
  const double walked = engine::get_real(village.people[0], "x");
  EXPECT_DOUBLE_EQ(walked, 3.0);
  // At 50 hp one second of work counts as 0.65. The builder already stands next to the lot, so
  // none of the second goes on walking.
  EXPECT_NEAR(engine::get_real(village.orders[0], "work"), 0.65, 1e-9);
  EXPECT_EQ(engine::get_text(village.people[0], "status"), "RESIDENT_BUILDING");
  EXPECT_EQ(engine::get_int(village.people[0], "stage"), tile(3, 14));
}

TEST_F(OrderTest, BuildersLeaveOrdersThatOweMaterialsAndCarriersBuildNothing) {
  ASSERT_TRUE(place_order(village, "earth", {tile(3, 13)}).ok);
  village.orders[0]["wood"] = 2;
  ResidentRecord& builder = resident_at(3, 14);
  EXPECT_FALSE(build(village, builder, 1.0));
  village.orders[0]["wood"] = 0;
  village.people[0]["cargo"] = "wood";
  village.people[0]["load"] = 3;
  EXPECT_FALSE(build(village, village.people[0], 1.0));
  village.people[0]["cargo"] = "";
  village.people[0]["load"] = 0;
  EXPECT_TRUE(build(village, village.people[0], 1.0));
}

TEST_F(OrderTest, RelocatedOrdersMayOverlapThemselvesAndDocksTurnAfresh) {
  ASSERT_TRUE(place_order(village, "warehouse", {tile(3, 16)}).ok);
  const std::int64_t store = village.serial;
  advance_project(village, *find_order(village, store), tile(3, 17), 1.0);
  ASSERT_TRUE(village.land.footpaths.is_solid({4, 16}));
  // The new lot (4, 16), (5, 16) shares a cell with the old one, which the order itself has made
  // solid. The check must leave the order's own claim aside, or a building could never move by one
  // tile.
  ASSERT_EQ(relocate_order(village, store, tile(4, 16)).key, "RELOCATE_ORDER_DONE");
  const OrderRecord& moved = *find_order(village, store);
  EXPECT_EQ(moved["cells"], engine::Value::array({tile(4, 16), tile(5, 16)}));
  EXPECT_FALSE(engine::get_bool(moved, "started"));  // it blocks its new lot at the next stroke
  EXPECT_FALSE(village.land.footpaths.is_solid({3, 16}));
  EXPECT_DOUBLE_EQ(engine::get_real(moved, "work"), 1.0);

  const int west_bank = tile(8, 20);  // the river lies east of it here
  ASSERT_TRUE(place_order(village, "market", {tile(9, 13)}).ok);
  const std::int64_t dock = village.serial;
  ASSERT_EQ(engine::get_int(*find_order(village, dock), "dock_turn"), 0);
  // The turn was 0 at (9, 13) and is 1 on the west bank, so it has to be worked out again for the
  // new site and not carried along.
  ASSERT_EQ(relocate_order(village, dock, west_bank).key, "RELOCATE_ORDER_DONE");
  ASSERT_EQ(Harbor::dock_turn(village.land, west_bank), 1);
  EXPECT_EQ(engine::get_int(*find_order(village, dock), "dock_turn"),
            Harbor::dock_turn(village.land, west_bank));
}

}  // namespace
}  // namespace vellmar
