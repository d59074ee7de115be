// Stock of buildings: grid sizes, storing and fit tests, depots, counting, taking and paying.
#include "game/vellmar/village/stock.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;
using testing::raised;
using testing::Revisions;
using testing::revisions;
using testing::StockTest;

// The board's size follows the building's level when inventory_grid is called: 6 by 4 for the new
// warehouse, 7 by 5 at level 2. The level is set directly here, so the growth comes from the
// second call.
TEST_F(StockTest, UpgradedWarehouseGrowsAndKeepsEveryPiece) {
  BuildingRecord& house = build(0, 14, "warehouse");
  ItemGridRecord& grid = inventory_grid(house);
  EXPECT_EQ(engine::get_int(grid, "w"), 6);
  EXPECT_EQ(engine::get_int(grid, "h"), 4);
  stack(grid, "wood", 5);
  stack(grid, "rock", 3);
  // This is a copy, because the comparison below needs the pieces as they were before the board
  // grew.
  const Value before = grid["pieces"];
  house["level"] = 2;
  ItemGridRecord& grown = inventory_grid(house);
  EXPECT_EQ(engine::get_int(grown, "w"), 7);
  EXPECT_EQ(engine::get_int(grown, "h"), 5);
  EXPECT_EQ(grown["pieces"], before);
  // The manor keeps no stock; its answer is an empty board kept outside the record.
  BuildingRecord& manor = *village.house(village.manor_site);
  EXPECT_EQ(engine::get_int(inventory_grid(manor), "w"), 0);
  EXPECT_FALSE(manor.contains("grid"));
}

TEST_F(StockTest, WhatFitsWhere) {
  build(0, 14, "warehouse");
  BuildingRecord& granary = build(0, 16, "warehouse");
  granary["granary"] = true;
  build(3, 16, "market");
  BuildingRecord& ruin = build(0, 18, "warehouse");
  ruin["ruined"] = true;
  struct Case {
    int site;
    const char* item;
    bool fits;
  };
  // A granary is a warehouse with a flag that narrows it to produce: paddy and grain fit, wood
  // does not. A ruin, the manor and a cell without a building refuse wood that a market accepts.
  const Case cases[] = {
      {at(3, 16), "pack_hide", false},  // packs go only to warehouses
      {at(0, 14), "pack_hide", true},      {at(0, 16), "paddy", true},  {at(0, 16), "grain", true},
      {at(0, 16), "wood", false},          {at(0, 18), "wood", false},  {at(3, 16), "wood", true},
      {village.manor_site, "wood", false}, {at(20, 20), "wood", false},  // no building
  };
  for (const Case& c : cases)
    EXPECT_EQ(fits_at(village, c.site, c.item), c.fits) << c.site << " " << c.item;

  // A full granary refuses by room; so does a board whose stacks are full.
  ItemGridRecord& grid = inventory_grid(granary);
  // The board has 24 cells and a stack holds at most 30, so this leaves neither an empty cell nor
  // a stack with room.
  for (int i = 0; i < 6 * 4; ++i) stack(grid, "paddy", 30);
  // The table above already asked about paddy at the granary, and that yes is remembered. Filling
  // the grid directly does not clear the memo, so without this line the old answer would come
  // back.
  village.fit_cache.clear();
  EXPECT_FALSE(fits_at(village, at(0, 16), "paddy"));
}

TEST_F(StockTest, FitMemoIsKeyedByMarksAndClearedByEveryStockChange) {
  BuildingRecord& house = build(0, 14, "warehouse");
  ItemGridRecord& grid = inventory_grid(house);
  // Rock fills 23 of the 24 cells and the last holds 29 two-star paddy. One more two-star unit
  // joins that stack, while a plain one may not mix with it and finds no empty cell.
  for (int i = 0; i < 6 * 4 - 1; ++i) stack(grid, "rock", 30);
  stack(grid, "paddy", 29, {{"stars", 2}});
  const Value two_stars{{"stars", 2}};
  const Value plain = Value::object();
  EXPECT_TRUE(fits_at(village, at(0, 14), "paddy", two_stars));
  EXPECT_FALSE(fits_at(village, at(0, 14), "paddy", plain));
  // The last part of the key is the star count, 0 for goods without the mark. If it were left out,
  // the two questions above would share one answer.
  EXPECT_EQ(village.fit_cache.count(std::to_string(at(0, 14)) + "/paddy/-1/false/2"), 1u);
  EXPECT_EQ(village.fit_cache.count(std::to_string(at(0, 14)) + "/paddy/-1/false/0"), 1u);
  // A memo answers until the stock changes: a change behind the rules' back is not seen...
  grid["pieces"].back()["amount"] = 30;
  EXPECT_TRUE(fits_at(village, at(0, 14), "paddy", two_stars));
  // ...but a store anywhere empties the whole memo.
  BuildingRecord& other = build(0, 20, "warehouse");
  // The store goes to another building on purpose: the whole memo is emptied, not just the entries
  // of the building that changed. The next question is then worked out anew and finds the paddy
  // stack full.
  ASSERT_TRUE(store_one(village, other, "wood"));
  EXPECT_TRUE(village.fit_cache.empty());
  EXPECT_FALSE(fits_at(village, at(0, 14), "paddy", two_stars));
}

TEST_F(StockTest, StoringIsAllOrNothingAndRefusedByRuinsAndKindsWithoutStock) {
  BuildingRecord& house = build(0, 14, "warehouse");
  BuildingRecord& home = build(0, 20, "home");
  // The board takes 24 stacks of 30, which is 720 units. Asking for 721 is refused as a whole, so
  // not even the units that had room are stored.
  EXPECT_FALSE(store_batch(village, house, "wood", Value::object(), 6 * 4 * 30 + 1));
  EXPECT_EQ(stored(house, "wood"), 0);
  // With 30 to a stack, 40 units have to be spread over more than one.
  EXPECT_TRUE(store_batch(village, house, "wood", Value::object(), 40));
  EXPECT_EQ(stored(house, "wood"), 40);
  EXPECT_FALSE(store_one(village, home, "wood"));
  house["ruined"] = true;
  EXPECT_FALSE(store_one(village, house, "wood"));
  EXPECT_EQ(count_item(village, "wood"), 40);  // a ruin's stock still counts
}

TEST_F(StockTest, StoreTakeAndDropRaiseTheirRevisions) {
  BuildingRecord& house = build(0, 14, "warehouse");
  BuildingRecord& ruin = build(0, 18, "warehouse");
  ruin["ruined"] = true;
  // The first number in raised follows the stock in buildings, the second the goods on the ground.
  // A call that changes nothing must leave both alone.
  struct Step {
    const char* what;
    std::function<void()> run;
    Revisions raised;
    bool memo_cleared;
  };
  // The steps share one village and run in this order. Storing 5 and taking 2 leaves 3 wood, so
  // taking 9 fails; unloading then empties the house, and the spending step lives on what lies on
  // the ground. Moving a step changes what the later ones find.
  const Step steps[] = {
      {"store", [&] { store_batch(village, house, "wood", Value::object(), 5); }, {1, 0}, true},
      {"refused store", [&] { store_one(village, ruin, "wood"); }, {0, 0}, false},
      {"take", [&] { take_pieces(village, house, "wood", 2); }, {1, 0}, true},
      {"take nothing", [&] { pull(village, house, "rock", 2); }, {0, 0}, false},
      {"take local, too few", [&] { take_local(village, "wood", 9); }, {0, 0}, false},
      {"drop", [&] { drop_goods(village, at(2, 14), "wood", 3, at(0, 14)); }, {0, 1}, false},
      {"drop nothing",
       [&] { drop_goods(village, at(2, 14), "wood", 0, at(0, 14)); },
       {0, 0},
       false},
      {"unload", [&] { unload_stock(village, house, at(2, 14)); }, {1, 1}, true},
      {"spend", [&] { spend_construction_material(village, "wood", 1); }, {1, 1}, false},
      {"spend nothing", [&] { spend_construction_material(village, "wood", 0); }, {0, 0}, false},
  };
  for (const Step& step : steps) {
    // The marker is set again for each step because a step that clears the memo removes it. If it
    // is still there afterwards, the step did not touch the memo.
    village.fit_cache["marker"] = true;
    const Revisions before = revisions(village);
    step.run();
    EXPECT_EQ(raised(before, village), step.raised) << step.what;
    EXPECT_EQ(village.fit_cache.empty(), step.memo_cleared) << step.what;
  }
}

// Taking 3 units empties the last stack of 2 three-star paddy and then takes 1 from the one-star
// stack before it. The answer lists single units, each with the marks of its stack, and the
// emptied stack leaves the grid.
TEST_F(StockTest, TakingVisitsTheLastStacksFirstAndKeepsTheirMarks) {
  BuildingRecord& house = build(0, 14, "warehouse");
  ItemGridRecord& grid = inventory_grid(house);
  stack(grid, "paddy", 2, {{"stars", 1}});
  stack(grid, "paddy", 2, {{"stars", 3}, {"harvest_site", 1700}});
  const Value taken = take_pieces(village, house, "paddy", 3);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(engine::get_int(taken[0], "stars"), 3);
  EXPECT_EQ(engine::get_int(taken[1], "harvest_site"), 1700);
  EXPECT_EQ(engine::get_int(taken[2], "stars"), 1);
  for (const Value& unit : taken) EXPECT_EQ(engine::get_int(unit, "amount"), 1);
  ASSERT_EQ(grid["pieces"].size(), 1u);
  EXPECT_EQ(engine::get_int(grid["pieces"][0], "amount"), 1);
  EXPECT_EQ(engine::get_int(grid["pieces"][0], "stars"), 1);
}

// The 4 grain are split 3 and 1 over two warehouses. Asking for 5 must leave both untouched, while
// asking for 4 draws on both, so the total has to be known before anything is taken.
TEST_F(StockTest, TakeLocalTakesAllOrNothing) {
  BuildingRecord& a = build(0, 14, "warehouse");
  BuildingRecord& b = build(0, 20, "warehouse");
  stack(inventory_grid(a), "grain", 3);
  stack(inventory_grid(b), "grain", 1);
  EXPECT_FALSE(take_local(village, "grain", 5));
  EXPECT_EQ(count_item(village, "grain"), 4);
  EXPECT_TRUE(take_local(village, "grain", 4));
  EXPECT_EQ(count_item(village, "grain"), 0);
}

TEST_F(StockTest, CountsOfIncomingGoodsAndConstructionStock) {
  BuildingRecord& house = build(0, 14, "warehouse");
  stack(inventory_grid(house), "wood", 2);
  stack(village.player["bag"], "wood", 2);
  stack(village.player["hotbar"], "wood", 1);
  drop_goods(village, at(2, 14), "wood", 4, at(0, 14));
  drop_goods(village, at(2, 15), "rock", 4, at(0, 14));
  // The village's own residents are removed so that the three carriers below are the only ones
  // counted.
  village.people = Value::array();
  struct Carrier {
    int load;
    bool depot;
    int job;
  };
  // Only the first carrier counts as incoming. The second has no depot to bring its 5 wood to, and
  // the third has a job, so its 7 wood is already meant for a building site.
  for (const Carrier c : {Carrier{3, true, -1}, Carrier{5, false, -1}, Carrier{7, true, 12}}) {
    // The load is added to the id so that each carrier gets a different one: 14, 16 and 18.
    ResidentRecord p = village.actor(11 + c.load, "p", at(2, 14));
    p["cargo"] = "wood";
    p["load"] = c.load;
    if (c.depot) p["depot"] = at(0, 14);
    p["job"] = c.job;
    village.people.push_back(p);
  }
  // This count covers the stock in buildings alone. The bag, the hotbar, the pile and the carriers
  // come in only with construction_stock, which reaches 12.
  EXPECT_EQ(count_item(village, "wood"), 2);
  EXPECT_EQ(incoming_goods(village, "wood"), 4 + 3);  // builders and goods without a depot aside
  EXPECT_EQ(construction_stock(village, "wood"), 2 + 2 + 1 + 4 + 3);
}

TEST_F(StockTest, SpendingTakesBagHotbarBuildingsPilesThenCarriers) {
  BuildingRecord& house = build(0, 14, "warehouse");
  stack(village.player["bag"], "wood", 2);
  stack(village.player["hotbar"], "wood", 1);
  stack(inventory_grid(house), "wood", 2);
  drop_goods(village, at(2, 14), "wood", 4, at(0, 14));
  // The bag gives 2, the hotbar 1 and the warehouse 2, which makes 5. The sixth unit comes from
  // the pile and leaves 3 of its 4.
  spend_construction_material(village, "wood", 6);
  EXPECT_EQ(count(village.player["bag"], "wood"), 0);
  EXPECT_EQ(count(village.player["hotbar"], "wood"), 0);
  EXPECT_EQ(stored(house, "wood"), 0);
  ASSERT_EQ(village.ground_piles.size(), 1u);
  EXPECT_EQ(engine::get_int(village.ground_piles[0], "amount"), 3);

  // A carrier that hands over its whole load stops carrying; the next keeps the rest.
  ResidentRecord first = village.actor(11, "a", at(2, 14));
  ResidentRecord second = village.actor(12, "b", at(2, 14));
  for (ResidentRecord* p : {&first, &second}) {
    (*p)["cargo"] = "wood";
    (*p)["load"] = 2;
    (*p)["depot"] = at(0, 14);
  }
  // The array holds copies, so the checks below must read village.people; first and second keep
  // their old loads.
  village.people = Value::array({first, second});
  // The pile gives its last 3, the first carrier both of its units and the second carrier 1, which
  // makes 6.
  spend_construction_material(village, "wood", 6);
  EXPECT_TRUE(village.ground_piles.empty());
  EXPECT_EQ(engine::get_text(village.people[0], "cargo"), "");
  EXPECT_FALSE(village.people[0].contains("depot"));
  EXPECT_EQ(engine::get_int(village.people[1], "load"), 1);
  EXPECT_EQ(engine::get_text(village.people[1], "cargo"), "wood");
  EXPECT_TRUE(village.ground_piles.empty());  // nothing was dropped by the emptied carrier
}

TEST_F(StockTest, UnloadingDropsEveryPieceForTheManorWithItsMarks) {
  BuildingRecord& house = build(0, 14, "warehouse");
  ItemGridRecord& grid = inventory_grid(house);
  stack(grid, "paddy", 4, {{"stars", 2}, {"harvest_site", 1600}, {"recovery_harvest", true}});
  Value pocket = Grid::pocket("pack_hide");
  // The pocket is filled before the pack is put on the board, because the piece gets its own copy
  // and would not see a later change.
  stack(pocket, "rock", 3);
  ASSERT_TRUE(Grid::put_at(grid, "pack_hide", {{"pocket", pocket}}, 1, Grid::empty_cell(grid),
                           Grid::next_id(grid)));
  unload_stock(village, house, at(2, 14));
  EXPECT_TRUE(grid["pieces"].empty());
  // The pack and its contents make one pile: the 3 rock stay in the pocket and do not become a
  // third.
  ASSERT_EQ(village.ground_piles.size(), 2u);
  const Value& paddy = village.ground_piles[0];
  EXPECT_EQ(engine::get_int(paddy, "destination"), village.manor_site);
  EXPECT_EQ(engine::get_int(paddy, "amount"), 4);
  EXPECT_EQ(engine::get_int(paddy, "stars"), 2);
  EXPECT_EQ(engine::get_int(paddy, "harvest_site"), 1600);
  EXPECT_TRUE(engine::get_bool(paddy, "recovery_harvest"));
  EXPECT_EQ(count(village.ground_piles[1]["pocket"], "rock"), 3);
}

class DepotTest : public StockTest {
 protected:
  // The field member is declared below, but its initialiser runs before this body, so it can be
  // used here.
  DepotTest() {
    build(0, 30, "warehouse");  // far
    build(3, 16, "market");     // near
    village.add_house(field, "farm");
  }
  // A field on the first quarter lot of its cell: plans are kept on quarter lots only.
  const int field = at(2, 18) + Land::CELL_COUNT;
};

TEST_F(DepotTest, ThePreferredSiteWhenItFitsElseTheNearestDepot) {
  BuildingRecord& near_store = build(0, 20, "warehouse");
  // The market at (3, 16) is closer to the starting point, yet the preferred site wins as long as
  // the goods fit there.
  EXPECT_EQ(depot_for(village, at(0, 20), "wood", at(2, 17)), at(0, 20));
  EXPECT_EQ(depot_for(village, field, "wood", at(2, 17)), at(3, 16));  // a field keeps no stock
  near_store["ruined"] = true;
  EXPECT_EQ(depot_for(village, at(0, 20), "wood", at(2, 29)), at(0, 30));
  // The market is nearer but takes no packs, and the preferred warehouse is a ruin, so the pack
  // goes all the way to the far one.
  EXPECT_EQ(depot_for(village, at(0, 20), "pack_hide", at(2, 17)), at(0, 30));
  EXPECT_EQ(depot_for(village, at(0, 20), "wood", -1), -1);  // no route from off the map
}

TEST_F(DepotTest, HarvestOfAManagedFieldGoesToTheEconomysStore) {
  EXPECT_EQ(depot_for(village, field, "paddy", at(2, 17)), at(3, 16));
  (*village.house(field))["farm_plan"] = Value::object();
  // With a farm plan the market no longer gets the paddy, although it is the nearest depot and
  // took it a line earlier.
  EXPECT_EQ(depot_for(village, field, "paddy", at(2, 17)), at(0, 30));  // no docks
  BuildingRecord& granary = build(0, 24, "warehouse");
  granary["granary"] = true;
  build(0, 20, "warehouse");
  // The plain warehouse at (0, 20) is closer to the start than the granary at (0, 24), so distance
  // does not decide this choice.
  EXPECT_EQ(depot_for(village, field, "paddy", at(2, 17)), at(0, 24));  // a granary first
  EXPECT_EQ(depot_for(village, field, "wood", at(2, 17)), at(3, 16));   // only produce
}

}  // namespace
}  // namespace vellmar
