// Ground piles: dropping and topping up, settling, floor pages and picking up into the bag.
#include "game/vellmar/village/ground.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;
using testing::StockTest;

class GroundTest : public StockTest {
 protected:
  // A limit of 10 keeps the numbers of the splitting tests small. The warehouse gives the piles a
  // destination that exists, since goods for a site without a building are sent to the manor
  // instead.
  GroundTest() : StockTest(testing::set_row("vl_tbitem", "wood", {{"stack_limit", 10}})) {
    build(0, 14, "warehouse");
  }
  const int cell = at(2, 14);
  const int store = at(0, 14);

  // New piles are appended, so the amounts read in the order in which the piles were made.
  std::vector<int> amounts() const {
    std::vector<int> out;
    for (const Value& pile : village.ground_piles) out.push_back(Grid::amount(pile));
    return out;
  }
  Value& bag() { return village.player["bag"]; }
  // Fills every cell of the bag but one with rock, and that one with `paddy` units.
  void fill_bag(int paddy) {
    // Leaves a single cell that can still take paddy. Its stack ends at 30, so the room left in
    // the bag is 30 less the units given.
    const int cells = int(engine::get_int(bag(), "w") * engine::get_int(bag(), "h"));
    for (int i = 0; i < cells - 1; ++i) stack(bag(), "rock", 30);
    stack(bag(), "paddy", paddy);
  }
};

TEST_F(GroundTest, DropsTopUpMatchingPilesThenMakeNewOnes) {
  drop_goods(village, cell, "wood", 8, store);
  settle_ground(village, 1.0);
  // Of the 15 units, 2 fill the first pile from 8 to 10; the other 13 make a pile of 10 and one of
  // 3.
  drop_goods(village, cell, "wood", 15, store);
  EXPECT_EQ(amounts(), (std::vector<int>{10, 10, 3}));
  // The first pile had settled before the second drop, so topping it up must start its settling
  // again.
  for (const Value& pile : village.ground_piles)
    EXPECT_DOUBLE_EQ(engine::get_real(pile, "settle"), Village::DROP_SETTLE_SECONDS);
  // Ids count up from 1 with each new pile, and topping up uses none; parcel_serial holds the last
  // one given.
  EXPECT_EQ(engine::get_int(village.ground_piles[2], "id"), 3);
  EXPECT_EQ(village.parcel_serial, 3);

  // Quality, destination and cell keep piles apart.
  drop_goods(village, cell, "paddy", 2, store, false, -1, Value::object(), {{"stars", 1}});
  // The two drops of 2 stars join into a pile of 4, while the single star beside them stays a pile
  // of 2. The wood pile of 3 has room too, but takes neither the wood bound for the manor nor that
  // on the next cell.
  drop_goods(village, cell, "paddy", 2, store, false, -1, Value::object(), {{"stars", 2}});
  drop_goods(village, cell, "paddy", 2, store, false, -1, Value::object(), {{"stars", 2}});
  drop_goods(village, cell, "wood", 3, village.manor_site);
  drop_goods(village, at(2, 15), "wood", 3, store);
  EXPECT_EQ(amounts(), (std::vector<int>{10, 10, 3, 2, 4, 3, 3}));
  EXPECT_EQ(engine::get_int(village.ground_piles[4], "stars"), 2);
}

// A tile without a building and a site of -1 both turn into the manor before piles are matched,
// which is why the two units end up in one pile.
TEST_F(GroundTest, PilesForAMissingBuildingAreBoundForTheManor) {
  drop_goods(village, cell, "wood", 1, at(20, 20));
  drop_goods(village, cell, "wood", 1, -1);
  EXPECT_EQ(amounts(), (std::vector<int>{2}));
  EXPECT_EQ(engine::get_int(village.ground_piles[0], "destination"), village.manor_site);
}

TEST_F(GroundTest, NewIdsFollowTheLargestIdLying) {
  village.ground_piles = Value::array({{{"id", 40},
                                        {"cell", cell},
                                        {"destination", store},
                                        {"item", "rock"},
                                        {"amount", 1},
                                        {"settle", 0.0}}});
  // Counting on from 0 would hand out 1 and could later reach 40 a second time. Piles are picked
  // up by id, so the next one must lie above the largest in use.
  village.parcel_serial = 0;
  drop_goods(village, cell, "wood", 1, store);
  EXPECT_EQ(engine::get_int(village.ground_piles[1], "id"), 41);
}

TEST_F(GroundTest, PacksAndToolsLieOnePerUnitWithTheirCargo) {
  Value pocket = Grid::pocket("pack_hide");
  stack(pocket, "rock", 5);
  drop_goods(village, cell, "pack_hide", 2, store, false, -1, pocket);
  ASSERT_EQ(village.ground_piles.size(), 2u);
  EXPECT_EQ(Grid::count(village.ground_piles[0]["pocket"], "rock"), 5);
  // The contents belong to one pack; the other lies empty, so nothing is doubled.
  EXPECT_EQ(village.ground_piles[1]["pocket"], Grid::pocket("pack_hide"));
  // The water of a tool is kept on its pile, whereas a quality of 0 leaves no stars key at all.
  drop_goods(village, cell, "watering_can", 1, store, false, -1, Value::object(),
             {{"water", 7}, {"stars", 0}});
  EXPECT_EQ(engine::get_int(village.ground_piles[2], "water"), 7);
  EXPECT_FALSE(village.ground_piles[2].contains("stars"));
  drop_goods(village, cell, "paddy", 1, store, true, 1700);
  EXPECT_EQ(engine::get_int(village.ground_piles[3], "harvest_site"), 1700);
  EXPECT_TRUE(engine::get_bool(village.ground_piles[3], "recovery_harvest"));
}

TEST_F(GroundTest, EveryKeyOfAPile) {
  drop_goods(village, cell, "fishing_rod", 1, store, false, -1, Value::object(),
             {{"rod_level", 2}, {"bait", "worm"}, {"float", "reed"}, {"water", 3}});
  drop_goods(village, cell, "paddy", 1, store, true, 1700, Value::object(), {{"stars", 3}});
  drop_goods(village, cell, "pack_hide", 1, store);
  ground_boards(village, cell);
  std::set<std::string> keys;
  for (const Value& pile : village.ground_piles)
    for (const auto& [key, value] : pile.items()) keys.insert(key);
  // The exact set is compared, so a key that is added to piles or renamed has to be changed here
  // too. The pocket comes from a pack dropped without one.
  EXPECT_EQ(keys, (std::set<std::string>{"id", "cell", "destination", "item", "amount", "settle",
                                         "stars", "harvest_site", "recovery_harvest", "pocket",
                                         "water", "rod_level", "bait", "float", "floor_page",
                                         "floor_x", "floor_y", "floor_rot"}));
}

TEST_F(GroundTest, SettlingCountsDownFromAtMostTheSettleTime) {
  drop_goods(village, cell, "wood", 1, store);
  village.ground_piles[0]["settle"] = 5.0;  // a damaged record settles like a fresh one
  settle_ground(village, 0.05);
  // The 5.0 is first cut to the settle time and then lowered by 0.05; ending at 0.23 means the cut
  // was to 0.28.
  EXPECT_DOUBLE_EQ(engine::get_real(village.ground_piles[0], "settle"), 0.23);
  // A step longer than the time left stops at 0 and does not go negative.
  settle_ground(village, 1.0);
  EXPECT_EQ(engine::get_real(village.ground_piles[0], "settle"), 0.0);
}

TEST_F(GroundTest, FloorPagesKeepTheirPlaces) {
  // A page is 7 by 5 and each hoe takes one cell, so 40 hoes fill the 35 cells of the first page
  // and leave 5 for the second.
  drop_goods(village, cell, "hoe", 40, store);
  std::vector<ItemGridRecord> pages = ground_boards(village, cell);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]["pieces"].size(), 35u);
  EXPECT_EQ(pages[1]["pieces"].size(), 5u);
  EXPECT_EQ(ground_pages(village, cell), 2);
  EXPECT_EQ(ground_grid(village, cell, 7), pages[1]);  // clamped
  EXPECT_EQ(ground_grid(village, at(5, 5), 0), Grid::create(7, 5));
  const Value laid = village.ground_piles;
  // Laying out the same piles again must change neither the pages nor the records, or goods would
  // jump about each time the floor is looked at.
  EXPECT_EQ(ground_boards(village, cell), pages);
  EXPECT_EQ(village.ground_piles, laid);

  // A pile taken from page 0 leaves a hole that the next pile fills; the others stay put.
  const Value& taken = village.ground_piles[3];
  // Copied out before the pile is taken, because removing it from the array leaves the reference
  // pointing at something else.
  const int hole_x = int(engine::get_int(taken, "floor_x"));
  ASSERT_TRUE(take_ground_item(village, cell, int(engine::get_int(taken, "id"))));
  drop_goods(village, cell, "scythe", 1, store);
  pages = ground_boards(village, cell);
  EXPECT_EQ(engine::get_int(village.ground_piles.back(), "floor_page"), 0);
  EXPECT_EQ(engine::get_int(village.ground_piles.back(), "floor_x"), hole_x);
  // The removal moved later piles down by one, so index 35 is the pile that was at 36, still on
  // the second page.
  EXPECT_EQ(engine::get_int(village.ground_piles[35], "floor_page"), 1);

  // A pile whose saved place is taken or off the page is stowed again.
  village.ground_piles[36]["floor_page"] = 1;
  village.ground_piles[36]["floor_x"] = engine::get_int(village.ground_piles[35], "floor_x");
  village.ground_piles[36]["floor_y"] = engine::get_int(village.ground_piles[35], "floor_y");
  village.ground_piles[37]["floor_x"] = 9;
  pages = ground_boards(village, cell);
  EXPECT_EQ(pages[1]["pieces"].size(), 5u);
  EXPECT_LE(engine::get_int(village.ground_piles[37], "floor_x"), 6);
}

TEST_F(GroundTest, PickingUpOnePile) {
  drop_goods(village, cell, "wood", 6, store);
  drop_goods(village, cell, "pack_hide", 1, store);
  drop_goods(village, cell, "copper_ore", 2, store);
  // The ids follow the order of the three drops.
  const int wood = 1, pack = 2, ore = 3;
  const auto before = testing::revisions(village);
  EXPECT_FALSE(take_ground_item(village, cell, pack));  // packs are worn, not carried
  EXPECT_FALSE(take_ground_item(village, at(2, 15), wood));
  // An amount of 0 and one above the 6 units lying there are both refused, rather than being cut
  // to what is possible.
  EXPECT_FALSE(take_ground_item(village, cell, wood, std::nullopt, 0, 0));
  EXPECT_FALSE(take_ground_item(village, cell, wood, std::nullopt, 0, 7));
  // None of the four refusals may raise a revision.
  EXPECT_EQ(testing::raised(before, village), (testing::Revisions{0, 0}));
  // Still settling, yet taken by hand; part of it, at a chosen cell of the bag.
  EXPECT_TRUE(take_ground_item(village, cell, wood, Grid::Cell{4, 1}, 0, 4));
  // A successful pickup raises each of the two revisions once.
  EXPECT_EQ(testing::raised(before, village), (testing::Revisions{1, 1}));
  EXPECT_EQ(Grid::at_cell(bag(), {4, 1})->value("amount", 0), 4);
  EXPECT_EQ(Grid::amount(ground_piece(village, cell, wood)), 2);
  EXPECT_EQ(Quests::count(village, "first_copper"), 0);
  EXPECT_TRUE(take_ground_item(village, cell, ore));
  // Taking the wood did not count for the quest. The ore counts once, although its pile holds 2
  // units.
  EXPECT_EQ(Quests::count(village, "first_copper"), 1);
  EXPECT_TRUE(ground_piece(village, cell, ore).empty());
}

TEST_F(GroundTest, APileThatDoesNotFitStaysWhole) {
  fill_bag(28);
  drop_goods(village, cell, "paddy", 6, store);
  // Only 2 of the 6 units would fit beside the 28. Unlike collect_ground, this call takes no part
  // of a pile on its own: the bag and the pile both stay as they were.
  EXPECT_FALSE(take_ground_item(village, cell, 1));
  EXPECT_EQ(Grid::amount(ground_piece(village, cell, 1)), 6);
  EXPECT_EQ(Grid::count(bag(), "paddy"), 28);
}

TEST_F(GroundTest, CollectingTakesSettledPilesUntilTheBagIsFull) {
  fill_bag(26);
  drop_goods(village, cell, "paddy", 6, store);
  drop_goods(village, cell, "pack_hide", 1, store);
  EXPECT_EQ(collect_ground(village, cell), 0);  // still settling
  settle_ground(village, 1.0);
  const auto before = testing::revisions(village);
  // The bag has room for 4, so the paddy pile keeps 2. The pack stays on the ground although it
  // has settled.
  EXPECT_EQ(collect_ground(village, cell), 4);
  EXPECT_EQ(testing::raised(before, village), (testing::Revisions{1, 1}));
  EXPECT_EQ(amounts(), (std::vector<int>{2, 1}));
  EXPECT_EQ(Grid::count(bag(), "paddy"), 30);
  EXPECT_EQ(collect_ground(village, cell), 0);
  // Still measured from the first snapshot: the collection that took nothing added no revision to
  // the one already counted.
  EXPECT_EQ(testing::raised(before, village), (testing::Revisions{1, 1}));
}

TEST_F(GroundTest, PickingUpAGroupIsAllOrNothing) {
  drop_goods(village, cell, "wood", 10, store);
  drop_goods(village, cell, "rock", 10, store);
  drop_goods(village, cell, "pack_hide", 1, store);
  const Value bag_before = bag();
  EXPECT_FALSE(take_ground_group(village, cell, 0, {}));
  // Pile 1 alone would fit, but one member that cannot be carried stops the whole group before
  // anything moves.
  EXPECT_FALSE(take_ground_group(village, cell, 0, {1, 3}));  // a pack in the group
  EXPECT_FALSE(take_ground_group(village, cell, 0, {1, 9}));  // a missing pile
  EXPECT_EQ(bag(), bag_before);
  EXPECT_EQ(village.ground_piles.size(), 3u);
  // The ids may come in any order, and the piles are taken while still settling, as with a single
  // pickup by hand.
  EXPECT_TRUE(take_ground_group(village, cell, 0, {2, 1}));
  EXPECT_EQ(Grid::count(bag(), "wood"), 10);
  EXPECT_EQ(Grid::count(bag(), "rock"), 10);
  EXPECT_EQ(village.ground_piles.size(), 1u);
}

}  // namespace
}  // namespace vellmar
