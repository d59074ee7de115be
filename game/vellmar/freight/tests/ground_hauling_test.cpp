// Hauling from the ground: which pile a carrier takes, how much, and where it is bound.
#include "game/vellmar/freight/ground_hauling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

// Wheat gives 6 a harvest, more than a contracted carrier's 4.
testing::Patch big_wheat() { return testing::set_row("vl_tbcrop", "wheat", {{"yield_count", 6}}); }

// A warehouse, a kiln, a level 2 freight yard and a field west of the river, at midday.
class HaulingTest : public testing::StockTest {
 protected:
  HaulingTest() : StockTest(big_wheat()) {
    build(0, 14, "warehouse");
    build(8, 26, "kiln");
    build(3, 22, "freight")["level"] = 2;
    build(2, 18, "farm");
    village.people = Value::array();
    village.clock = 0.5;
    village.copper = 500;
  }
  // A carrier one cell from the pile spot, under contract at the site (-1: none).
  ResidentRecord& carrier(int contract, const std::string& name = "挑夫") {
    ResidentRecord& c = testing::add_resident(village, name);
    c["x"] = 4.0;
    c["y"] = 19.0;
    c["contract"] = contract;
    return c;
  }
  // Drops a settled pile and answers its id.
  int pile(int x, int y, const char* item, int n, int destination = -1) {
    drop_goods(village, at(x, y), item, n, destination < 0 ? store : destination);
    settle_ground(village, 1.0);
    return static_cast<int>(engine::get_int(village.ground_piles.back(), "id"));
  }
  // Steps the carrier until it carries something; false when a step says it has nothing to do.
  bool haul(ResidentRecord& c, int destination = -1, bool farm_shift = false) {
    for (int step = 0; step < 4000 && engine::get_text(c, "cargo").empty(); ++step) {
      if (!pickup_goods(village, c, 0.05, destination, farm_shift)) return false;
    }
    return !engine::get_text(c, "cargo").empty();
  }
  FreightDispatch& dispatch() { return FreightDispatch::of(village); }

  const int store = at(0, 14), kiln = at(8, 26), post = at(3, 22), field = at(2, 18);
};

TEST_F(HaulingTest, CarriersTakeOneFourOrTheirCartsLoad) {
  struct Case {
    const char* who;
    int contract;
    int load;
  };
  for (const Case k : {Case{"no contract", -1, 1}, Case{"kiln worker", kiln, 4},
                       Case{"driver of a level 2 yard", post, 6}}) {
    village.people = Value::array();
    village.ground_piles = Value::array();
    pile(4, 18, "wood", 10);
    std::vector<std::string> contacts;
    auto link = village.labor_contact.connect(
        [&](const std::string& action, int, MapPoint) { contacts.push_back(action); });
    ResidentRecord& c = carrier(k.contract);
    ASSERT_TRUE(haul(c)) << k.who;
    EXPECT_EQ(c["cargo"], "wood") << k.who;
    EXPECT_EQ(c["load"], k.load) << k.who;
    EXPECT_EQ(c["depot"], store) << k.who;
    ASSERT_EQ(village.ground_piles.size(), 1u) << k.who;
    EXPECT_EQ(village.ground_piles[0]["amount"], 10 - k.load) << k.who;
    ASSERT_FALSE(contacts.empty()) << k.who;
    EXPECT_EQ(contacts.back(), "load_wood") << k.who;
  }
}

TEST_F(HaulingTest, OnlySettledReachablePilesTheCarrierMayTake) {
  ResidentRecord& idle = carrier(-1);
  drop_goods(village, at(4, 18), "wood", 3, store);  // still settling
  EXPECT_FALSE(pickup_goods(village, idle, 0.05));
  village.ground_piles = Value::array();
  pile(4, 18, "seed_wheat", 3);
  EXPECT_FALSE(pickup_goods(village, idle, 0.05));        // seeds only for a worker under contract
  EXPECT_FALSE(pickup_goods(village, idle, 0.05, kiln));  // bound elsewhere
  ResidentRecord worker = idle;
  worker["id"] = 999;
  worker["contract"] = kiln;
  EXPECT_TRUE(pickup_goods(village, worker, 0.05));
  EXPECT_EQ(worker["status_arg"], "seed_wheat");

  // Another driver's pile is left alone; of the rest the nearest goes first.
  village.ground_piles = Value::array();
  const int claimed = pile(4, 18, "rock", 1);
  const int far = pile(4, 24, "rock", 1);
  const int near = pile(4, 20, "rock", 1);
  ResidentRecord& other = carrier(post, "车夫");
  other["status"] = "RESIDENT_PICKUP";
  dispatch().reserve(
      village, other,
      {{"source", -1}, {"dest", -1}, {"pile", claimed}, {"item", "rock"}, {"qty", 1}, {"rank", 3}});
  ResidentRecord& first = village.people[0];
  ASSERT_TRUE(haul(first));
  EXPECT_TRUE(ground_piece(village, at(4, 20), near).empty());
  EXPECT_FALSE(ground_piece(village, at(4, 18), claimed).empty());
  EXPECT_FALSE(ground_piece(village, at(4, 24), far).empty());
}

TEST_F(HaulingTest, DriverClaimsThePileOnTheWay) {
  const int id = pile(4, 24, "wood", 10);
  ResidentRecord& driver = carrier(post);
  ASSERT_TRUE(pickup_goods(village, driver, 0.05));
  EXPECT_EQ(driver["status"], "RESIDENT_PICKUP");
  const Value& claim = dispatch().claims.at(engine::get_int(driver, "id"));
  EXPECT_EQ(claim["pile"], id);
  EXPECT_EQ(claim["rank"], 3);
  EXPECT_EQ(claim["dest"], -1);
  EXPECT_EQ(claim["qty"], 6);
  ASSERT_TRUE(haul(driver));
  EXPECT_EQ(dispatch().claims.count(engine::get_int(driver, "id")), 0u);
}

TEST_F(HaulingTest, FarmShiftPaysFirstAndCarriesAWholeHarvest) {
  pile(4, 18, "wheat", 10);
  ResidentRecord& hand = carrier(field);
  village.copper = 0;
  const Value piles = village.ground_piles;
  EXPECT_TRUE(pickup_goods(village, hand, 0.05, -1, true));  // the step is spent waiting
  EXPECT_EQ(hand["status"], "RESIDENT_NO_WAGE");
  EXPECT_EQ(hand["x"], 4.0);
  EXPECT_EQ(hand["y"], 19.0);
  EXPECT_EQ(village.ground_piles, piles);

  village.copper = 50;
  ASSERT_TRUE(haul(hand, -1, true));
  EXPECT_EQ(hand["load"], 6);
  EXPECT_EQ(village.copper, 50 - 8);  // one farm wage for the shift
}

}  // namespace
}  // namespace vellmar
