// Station work: a weaver's paid shift, alternating queues, full racks, queue limits and rates.
#include "game/vellmar/stations/station_work.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using testing::at;

// Runs station work in a small village, mostly by stepping update in slices of 0.05 seconds and
// watching stock, batches and residents change. The fixture starts at 08:00, inside the shift,
// with copper for wages; hire then signs a resident through Economy::sign, so contracts here
// follow the real rules. Loops end on the awaited event or at a step limit, so work that stalls
// fails a check instead of hanging. Queue limits, rates and refusals are asked of Economy
// directly.
class StationWorkTest : public testing::StockTest {
 protected:
  StationWorkTest() {
    testing::load_shipped_translations();
    village.copper = 500;
    village.clock = testing::hour(8);
  }
  void buy(std::initializer_list<const char*> ids) {
    for (const char* id : ids) village.player["economy"]["recipes"].push_back(id);
  }
  // A resident signed on at the site, standing on its station tile.
  ResidentRecord& hire(int site, const char* name = "织工") {
    testing::add_resident(village, name);
    ResidentRecord& person = village.people.back();
    const Cell c = Land::cell(Economy::station(village, site));
    person["x"] = c.x;
    person["y"] = c.y;
    // Sign only has to answer with some text here; the contract field is what proves that it took.
    EXPECT_FALSE(Economy::sign(village, person, site).empty());
    EXPECT_EQ(engine::get_int(person, "contract", -1), site);
    return person;
  }
  // Straight-line distance in cells from the person's fractional position: 3 off in x and 4 in y
  // gives 5.
  static double distance(const ResidentRecord& p, int cell) {
    const Cell c = Land::cell(cell);
    return std::hypot(engine::get_real(p, "x") - c.x, engine::get_real(p, "y") - c.y);
  }
};

TEST_F(StationWorkTest, AWeaverFetchesWoolWeavesStoresClothAndIsPaid) {
  BuildingRecord& store = build(0, 14, "warehouse");
  BuildingRecord& weaver = build(2, 30, "weaver");
  stack(inventory_grid(store), "wool", 2);
  buy({"weaver_cloth"});
  const int site = at(2, 30);
  hire(site);
  const int store_tile = Economy::station(village, at(0, 14));
  bool left_store_near = false;
  bool cloth_near_bench = false;
  int steps = 0;
  for (; steps < 40000 && stored(weaver, "cloth") == 0; ++steps) {
    // The count is taken before the step, so a drop shows that the wool left in this very step and
    // the weaver's position right after it tells who was there. 40000 steps allow 2000 seconds.
    const int before = stored(store, "wool");
    update(village, 0.05);
    const ResidentRecord& w = village.people[0];
    if (stored(store, "wool") < before) left_store_near = distance(w, store_tile) < 1.5;
    if (stored(weaver, "cloth") > 0) {
      // The loop ends once cloth is stored, so this is measured a single time, in the step that
      // stored it.
      cloth_near_bench = distance(w, Supply::work_tile(village, site, current(village, w))) < 1.5;
    }
  }
  ASSERT_EQ(stored(weaver, "cloth"), 1) << "after " << steps << " steps";
  EXPECT_EQ(stored(store, "wool"), 0);
  EXPECT_EQ(stored(weaver, "wool"), 0) << "the wool went into the cloth";
  EXPECT_TRUE(left_store_near) << "the wool leaves the warehouse in the weaver's hands";
  EXPECT_TRUE(cloth_near_bench) << "the cloth is stored at the bench";
  EXPECT_FALSE(engine::has(weaver, "batch"));
  EXPECT_TRUE(Economy::achieved(village, "worker"));
  // Pay is settled by hand before the earnings are read, so the shift need not run to its end.
  Economy::settle_pay(village, village.people[0]);
  EXPECT_GT(engine::get_int(village.people[0], "earnings"), 0);
}

TEST_F(StationWorkTest, ATwoEntryQueueAlternatesOneBatchEach) {
  BuildingRecord& kiln = build(6, 30, "kiln");
  buy({"kiln_charcoal", "kiln_iron"});
  stack(inventory_grid(kiln), "wood", 9);
  stack(inventory_grid(kiln), "ore", 6);
  EXPECT_EQ(Economy::append_order(village, at(6, 30), "charcoal"), engine::tr("ORDERS_ADDED"));
  EXPECT_EQ(Economy::append_order(village, at(6, 30), "iron"), engine::tr("ORDERS_ADDED"));
  // Hiring comes after both orders, so the kilner finds the full queue from the first step.
  hire(at(6, 30), "窑工");
  std::vector<std::string> made;
  for (int steps = 0; steps < 40000 && made.size() < 3; ++steps) {
    // The item is copied out before update, because the step may remove the batch that the pointer
    // refers to.
    const engine::Value* batch = engine::find(kiln, "batch");
    const std::string item = batch ? engine::get_text(*batch, "item") : "";
    update(village, 0.05);
    // A batch counts as made when it was there before the step and is gone after it. This relies
    // on at least one step ending with the kiln empty between two batches.
    if (!item.empty() && !engine::has(kiln, "batch")) made.push_back(item);
  }
  EXPECT_EQ(made, (std::vector<std::string>{"charcoal", "iron", "charcoal"}));
  // Two charcoal batches of 2, one used by the iron.
  EXPECT_EQ(stored(kiln, "charcoal"), 3);
  EXPECT_EQ(stored(kiln, "iron"), 1);
  // Two charcoal batches took 3 wood each: 9 - 6 = 3.
  EXPECT_EQ(stored(kiln, "wood"), 3);
}

TEST_F(StationWorkTest, AFullRackHoldsTheFinishedBatchUntilThereIsRoom) {
  BuildingRecord& kiln = build(6, 30, "kiln");
  buy({"kiln_charcoal"});
  engine::Value& grid = inventory_grid(kiln);
  for (int i = 0; i < 6; ++i) stack(grid, "rock", 1);
  // The batch starts with its full working time already spent, so only storing is left to do, and
  // the six rocks leave no room for that.
  kiln["batch"] = {{"item", "charcoal"},
                   {"parcels", engine::Value::array()},
                   {"time", ConfigDB::cfg().worker_batch_seconds}};
  ResidentRecord& kilner = hire(at(6, 30), "窑工");
  for (int i = 0; i < 400; ++i) update(village, 0.05);
  EXPECT_EQ(engine::get_text(village.people[0], "status"), "RESIDENT_AWAIT_STORAGE");
  ASSERT_TRUE(engine::has(kiln, "batch"));
  (void)kilner;
  // Taking the rocks out is the only change; the same batch must then be stored within 100 steps,
  // or 5 seconds.
  pull(village, kiln, "rock", 6);
  for (int i = 0; i < 100 && engine::has(kiln, "batch"); ++i) update(village, 0.05);
  EXPECT_FALSE(engine::has(kiln, "batch"));
  EXPECT_EQ(stored(kiln, "charcoal"), 2);
}

TEST_F(StationWorkTest, QueueOrdersAndTheirRefusals) {
  build(6, 30, "kiln");
  const int site = at(6, 30);
  EXPECT_EQ(Economy::append_order(village, site, "charcoal"), engine::tr("ORDERS_RECIPE_LOCKED"));
  buy({"kiln_charcoal"});
  // The same item may be queued repeatedly. Five entries fit, and the sixth is refused without
  // changing the queue.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Economy::append_order(village, site, "charcoal"), engine::tr("ORDERS_ADDED"));
  }
  EXPECT_EQ(Economy::append_order(village, site, "charcoal"), engine::tr("ORDERS_LIMIT"));
  EXPECT_EQ(village.house(site)->at("queue").size(), 5u);
}

TEST_F(StationWorkTest, BatchRates) {
  buy({"quarry_rock"});
  testing::add_resident(village, "甲");
  ResidentRecord& p = village.people[0];
  struct Case {
    const char* kind;
    const char* item;
    double skill;
    double rate;
  };
  // The figures fit 1 + 0.12 per point of skill, times 1.35 for a mastered recipe and 0.75 for the
  // gathering kinds: skill 3 at the kiln gives 1.36, and the mastered quarry 1.12 * 1.35 * 0.75 =
  // 1.134. Only quarry_rock has been learned.
  const Case cases[] = {
      {"kiln", "charcoal", 3.0, 1.36},
      {"kiln", "charcoal", 1.0, 1.12},
      {"quarry", "rock", 1.0, 1.12 * 1.35 * 0.75},
      {"timber", "wood", 0.0, 0.75},
  };
  for (const Case& c : cases) {
    p["skill"] = c.skill;
    const bool mastered = Economy::knows(village, c.kind, c.item);
    EXPECT_NEAR(Economy::batch_rate(village, p, c.kind, c.item), c.rate, 1e-9)
        << c.kind << " mastered " << mastered;
  }
}

TEST_F(StationWorkTest, NoContractNoShiftNoWork) {
  build(6, 30, "kiln");
  testing::add_resident(village, "闲人");
  EXPECT_FALSE(Economy::worker(village, village.people[0], 0.05));
  // The resident without a contract was added first, so the kilner is people[1] below.
  hire(at(6, 30), "窑工");
  village.clock = testing::hour(3);
  EXPECT_FALSE(Economy::worker(village, village.people[1], 0.05));
  village.clock = testing::hour(8);
  // True means that the worker is on duty, not that anything is made: with no recipe learned, only
  // the status changes.
  EXPECT_TRUE(Economy::worker(village, village.people[1], 0.05));
  EXPECT_EQ(engine::get_text(village.people[1], "status"), "RESIDENT_NO_RECIPE");
}

TEST_F(StationWorkTest, AWoodyardWorkerFellsSpotsOfTheMapAndStoresTheWoodAtTheYard) {
  BuildingRecord& yard = build(14, 17, "timber");
  const int site = at(14, 17);
  hire(site, "樵夫");
  // Read after hiring, so the later drop in copper cannot come from the signing.
  const std::int64_t copper = village.copper;
  int felled = -1;
  bool stored_at_yard = false;
  int steps = 0;
  for (; steps < 20000 && stored(yard, "wood") == 0; ++steps) {
    update(village, 0.05);
    if (stored(yard, "wood") > 0) {
      stored_at_yard = distance(village.people[0], Economy::station(village, site)) < 1.5;
    }
  }
  ASSERT_GT(stored(yard, "wood"), 0) << "after " << steps << " steps";
  // Nodes are keyed by cell index as text, with what is left as the value; zero marks a spot
  // worked out.
  for (const auto& [key, left] : village.player["nodes"].items()) {
    if (engine::to_int(left) == 0) felled = std::stoi(key);
  }
  ASSERT_GE(felled, 0) << "a spot of the map was worked out";
  const std::string kind = FieldNodes::kind_at(felled);
  EXPECT_TRUE(kind == "tree" || kind == "bamboo") << kind;
  EXPECT_FALSE(FieldNodes::giant(felled, kind));
  EXPECT_TRUE(is_stump(village, felled));
  // The loop stopped at the first wood stored, so the whole yield must arrive in one delivery.
  EXPECT_EQ(stored(yard, "wood"), FieldNodes::full_yield(kind)) << "the spot's whole yield";
  EXPECT_TRUE(stored_at_yard) << "carried to the yard, not dropped on the way";
  for (const engine::Value& pile : village.ground_piles) {
    EXPECT_NE(engine::get_text(pile, "item"), "wood");
  }
  EXPECT_LT(village.copper, copper) << "the wage was paid out";
  Economy::settle_pay(village, village.people[0]);
  EXPECT_GT(engine::get_int(village.people[0], "earnings"), 0);
}

}  // namespace
}  // namespace vellmar
