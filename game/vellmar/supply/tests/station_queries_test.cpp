// Station queries: recipe options, effective queues, station tiles, nearness and receiving stores.
#include "game/vellmar/supply/station_queries.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using testing::at;

// Checks the station queries against a small village built afresh in each test. The fixture places
// buildings by cell, and buy puts recipe ids straight into the player's record, so options can be
// watched as they grow from none to several. Later tests cover station tiles, the reach of a
// worker, the choice of store and the taking of parcels.
class StationQueryTest : public testing::StockTest {
 protected:
  // Adds to the owned recipes without any payment, so a second call builds on the first.
  void buy(std::initializer_list<const char*> ids) {
    for (const char* id : ids) village.player["economy"]["recipes"].push_back(id);
  }
};

TEST_F(StationQueryTest, RecipeOptionsAndEffectiveQueues) {
  BuildingRecord& yard = build(2, 30, "timber");
  BuildingRecord& kiln = build(6, 30, "kiln");
  BuildingRecord& field = build(9, 30, "farm");
  // Nothing bought: the woodyard still offers its wood, the kiln nothing.
  EXPECT_EQ(Economy::recipes(village, "timber"), (Economy::Options{{"wood", {}}}));
  EXPECT_EQ(Economy::effective_queue(village, yard), (std::vector<std::string>{"wood"}));
  // An unowned recipe is no option, and with no options the default queue is empty too.
  EXPECT_TRUE(Economy::recipes(village, "kiln").empty());
  EXPECT_TRUE(Economy::effective_queue(village, kiln).empty());
  buy({"kiln_charcoal"});
  // One bought recipe is the only option, so it becomes the queue without being set.
  EXPECT_EQ(Economy::effective_queue(village, kiln), (std::vector<std::string>{"charcoal"}));
  buy({"kiln_iron"});
  const Economy::Options two = Economy::recipes(village, "kiln");
  ASSERT_EQ(two.size(), 2u);
  // Materials come per batch: 1 charcoal and 2 ore for iron. Charcoal is thus both an output of
  // the kiln and an input to it.
  EXPECT_EQ(two.at("iron"),
            (std::map<std::string, std::int64_t, std::less<>>{{"charcoal", 1}, {"ore", 2}}));
  // The second option takes the default away again, because neither is preferred.
  EXPECT_TRUE(Economy::effective_queue(village, kiln).empty());
  // An explicit queue is followed in its own order, here iron first, although the options map
  // sorts charcoal before it.
  kiln["queue"] = {"iron", "charcoal"};
  EXPECT_EQ(Economy::effective_queue(village, kiln),
            (std::vector<std::string>{"iron", "charcoal"}));
  // A field offers the crops in season, one seed each, and works only an explicit queue.
  const Economy::Options crops = Economy::recipes(village, "farm");
  EXPECT_EQ(crops.size(), Crops::available(village.day).size());
  for (const auto& [crop, materials] : crops) {
    EXPECT_EQ(materials, (std::map<std::string, std::int64_t, std::less<>>{{"seed_" + crop, 1}}));
  }
  EXPECT_TRUE(Economy::effective_queue(village, field).empty());
  struct Count {
    const char* kind;
    int rows;
    bool single;
  };
  // Rows are counted whether bought or not, so the weaver has 1 although its recipe is not owned
  // here. The manor's 7 rows and the farm's 0 both give false.
  for (const Count& c : std::vector<Count>{{"weaver", 1, true},
                                           {"kiln", 4, false},
                                           {"farm", 0, false},
                                           {"manor", 7, false},
                                           {"pasture", 1, true}}) {
    EXPECT_EQ(Economy::station_recipe_count(c.kind), c.rows) << c.kind;
    EXPECT_EQ(Economy::single_output_station(c.kind), c.single) << c.kind;
  }
}

TEST_F(StationQueryTest, StationTilesByKindAndRotation) {
  build(2, 30, "smith");
  // Same kind as the first smith, turned, so only the rotation can account for a different tile.
  build(6, 30, "smith")["rotated"] = true;
  build(10, 30, "kiln");
  build(14, 30, "armory");
  // The lots have to be registered with the land before tiles are asked for.
  village.land.register_lots(village.houses);
  // The upright smith's tile lies 1 right and 2 down of its corner; the rotated one's lies 2 right
  // and 0 down.
  EXPECT_EQ(Economy::station(village, at(2, 30)), at(3, 32));
  EXPECT_EQ(Economy::station(village, at(6, 30)), at(8, 30));
  EXPECT_EQ(Economy::station(village, at(10, 30)), at(10, 31));
  EXPECT_EQ(Economy::station(village, at(14, 30)), at(14, 32));
  // A front tile in the river gives way to the first firm door.
  village.land.ground[static_cast<std::size_t>(at(10, 31))] = Land::WATER;
  // The ground was changed by hand, so the land's connections are rebuilt before the station is
  // asked again.
  village.land.reconnect();
  village.land.refresh();
  const int door = Economy::station(village, at(10, 30));
  // Which door is chosen is left open; the test asks only that it is another tile and can be
  // walked on.
  EXPECT_NE(door, at(10, 31));
  EXPECT_TRUE(Economy::_dry_walkable(village, door, true));
  // The "no cell" value -1 must be refused like the flooded tile.
  EXPECT_FALSE(Economy::_dry_walkable(village, -1));
  EXPECT_FALSE(Economy::_dry_walkable(village, at(10, 31)));
}

TEST_F(StationQueryTest, NearnessIsWithinAStepOfTheTile) {
  build(2, 30, "smith");
  ResidentRecord& p = testing::add_resident(village, "甲");
  struct Case {
    double x, y;
    bool near;
  };
  // The station tile is (3, 32) and the limit is just under one step: 0.9 away is near, exactly
  // 1.0 is not, in either direction.
  for (const Case& c : std::vector<Case>{
           {3, 32, true}, {3.9, 32, true}, {3, 33.0, false}, {4.0, 32.0, false}, {3, 35, false}}) {
    p["x"] = c.x;
    p["y"] = c.y;
    EXPECT_EQ(Economy::near(village, p, at(2, 30)), c.near) << c.x << "," << c.y;
  }
}

TEST_F(StationQueryTest, ProduceGoesToGranariesRockToPlainWarehouses) {
  build(0, 14, "warehouse");
  build(0, 20, "warehouse")["granary"] = true;
  // The origin lies beside the plain warehouse, so grain going to the granary shows that class
  // outranks distance.
  const int origin = at(1, 15);
  EXPECT_EQ(Economy::receiving_store(village, origin, "rock"), at(0, 14));
  EXPECT_EQ(Economy::receiving_store(village, origin, "grain"), at(0, 20));
  // Without the plain warehouse, rock finds no store; grain still goes to the granary.
  village.houses.erase(Village::site_key(at(0, 14)));
  // The building was erased by hand, so remembered fits are cleared before the next question.
  village.fit_cache.clear();
  // A granary takes produce only, so rock has nowhere to go even though a warehouse still stands.
  EXPECT_EQ(Economy::receiving_store(village, origin, "rock"), -1);
  EXPECT_EQ(Economy::receiving_store(village, origin, "grain"), at(0, 20));
  // A granary is still listed as a warehouse; it is receiving_store that tells the two apart.
  EXPECT_EQ(Economy::warehouses(village), (std::vector<int>{at(0, 20)}));
}

TEST_F(StationQueryTest, CollectTakesEveryParcelAndKeepsTheRemoteOnes) {
  BuildingRecord& store = build(0, 14, "warehouse");
  BuildingRecord& weaver = build(2, 30, "weaver");
  stack(inventory_grid(store), "wool", 3);
  stack(inventory_grid(weaver), "wool", 1);
  // A hand-written plan with one parcel at the worksite and one away from it, so both ways through
  // _collect are used.
  const engine::Value report = {{"parcels",
                                 {{{"site", at(2, 30)}, {"item", "wool"}, {"amount", 1}},
                                  {{"site", at(0, 14)}, {"item", "wool"}, {"amount", 1}}}},
                                {"missing", engine::Value::object()},
                                {"cross_supply", false}};
  const engine::Value remote = Economy::_collect(village, report, at(2, 30));
  // Both parcels leave stock, 3 to 2 in the store and 1 to 0 at the weaver, but only the store's
  // is handed back for carrying.
  ASSERT_EQ(remote.size(), 1u);
  EXPECT_EQ(remote[0]["site"], at(0, 14));
  EXPECT_EQ(stored(store, "wool"), 2);
  EXPECT_EQ(stored(weaver, "wool"), 0);
}

}  // namespace
}  // namespace vellmar
