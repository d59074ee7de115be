// Placement checks: one case per refusal, the bridge approach and the chest quarter lots.
#include "game/vellmar/construction/construction_placement.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using testing::ConstructionTest;
using testing::tile;

// The first map cell that passes the test, scanning rows from the top.
std::optional<int> first_cell(const std::function<bool(int)>& test) {
  // Gives nothing when no cell passes, so the caller has to check before using the result.
  for (int y = 0; y < Land::H; ++y) {
    for (int x = 0; x < Land::W; ++x) {
      if (test(tile(x, y))) return tile(x, y);
    }
  }
  return std::nullopt;
}

// Turns a tile and a quarter from 0 to 3 into a site number. Quarter 0 is the tile plus one
// CELL_COUNT and quarter 3 the tile plus four, so no quarter can be mistaken for a plain tile.
int quarter(int cell, int which) { return cell + Land::CELL_COUNT * (1 + which); }

// Plenty of copper, wood and rock, so that only the price test of a case can refuse on price.
void stock_up(Village& v) {
  v.copper = 100000;
  // ASSERT_TRUE needs a function that returns void; it would not compile in the PlacementTest
  // constructor, which calls this helper instead.
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", {}, 200));
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "rock", {}, 200));
}

// Writes the record directly, with no payment, check or serial. It holds just what a placement
// check needs, not the work fields of a real order, and cells must not be empty because the anchor
// is its first element.
void add_order(Village& v, const char* kind, std::vector<int> cells) {
  v.orders.push_back({{"id", 500 + int(v.orders.size())},
                      {"kind", kind},
                      {"anchor", cells.front()},
                      {"cells", cells}});
}

// Closes every neighbour of the cell with a wall.
void wall_around(Village& v, int cell) {
  // The neighbours are not checked against the map edge, so use it for an inner cell. One refresh
  // after the loop lets the land take in the new walls.
  const Cell c = Land::cell(cell);
  for (const Cell step : Land::NEIGHBORS) v.land.walls.push_back(tile(c.x + step.x, c.y + step.y));
  v.land.refresh();
}

class PlacementTest : public ConstructionTest {
 protected:
  PlacementTest() { stock_up(village); }
};

TEST_F(PlacementTest, EachRefusalHasItsCase) {
  const int open = tile(3, 13);
  using Cells = std::vector<int>;
  struct Case {
    const char* key;
    const char* kind;
    std::function<Cells(Village&)> place;  // sets the scene, gives the cells
  };
  // Makes a scene that changes nothing and gives one cell. The inner function captures the cell by
  // value because it is called long after at has returned.
  const auto at = [](int cell) { return [cell](Village&) { return Cells{cell}; }; };
  const std::optional<int> trail =
      first_cell([&](int c) { return Land::coastal_trail(Land::cell(c)); });
  // The table below dereferences trail, so the search must have succeeded first.
  ASSERT_TRUE(trail);
  // The first rows use ground where a cottage is allowed, so the kind alone causes the refusal. A
  // home is invalid with no cells or with a quarter site, while a locker given a whole tile is
  // asked for a quarter.
  const std::vector<Case> cases = {
      {"BUILD_RETIRED", "academy", at(open)},
      {"BUILD_FORT_ONLY", "wall", at(open)},
      {"BUILD_MANOR_FIXED", "manor", at(open)},
      {"BUILD_HOE_FIELD", "farm", at(open)},
      {"BUILD_INVALID", "castle", at(open)},
      {"BUILD_INVALID", "home", [](Village&) { return Cells{}; }},
      {"BUILD_INVALID", "home", at(quarter(open, 0))},
      {"BUILD_QUARTER", "locker", at(open)},
      {"BUILD_SINGLE_DOCK", "market",
       [](Village& v) {
         v.add_house(tile(9, 12), "market", false, 0);
         return Cells{tile(9, 16)};
       }},
      {"BUILD_BLOCKED", "home", at(tile(0, 5))},
      {"BUILD_BLOCKED", "home", at(tile(5, 1))},
      {"BUILD_BLOCKED", "home", at(tile(8, 7))},
      {"BUILD_COAST_TRAIL", "home", at(*trail)},
      {"BUILD_TOWN_TRAIL", "home", at(tile(0, 8))},
      {"BUILD_ORDER_EXISTS", "home",
       [open](Village& v) {
         add_order(v, "earth", {open});
         return Cells{open};
       }},
      {"BUILD_CHECK_GROUND", "home", at(tile(7, 12))},
      {"BUILD_CHECK_GROUND", "bridge", at(open)},
      {"BUILD_RIVER_SLOPE", "locker", at(quarter(tile(9, 10), 0))},
      {"BUILD_RIVER_SLOPE", "home",
       [](Village& v) {
         v.land.ground[tile(24, 20)] = Land::EARTH;  // filled in, water all round
         return Cells{tile(24, 20)};
       }},
      {"BUILD_ROAD_EXISTS", "earth", at(tile(1, 10))},
      {"HOUSEHOLD_ROAD", "home",
       [open](Village& v) {
         // These are the two flags that make the first household's cottage free of charge. With
         // both set, the cottage is refused when walls close its neighbours.
         v.player["guide_step"] = 6;
         v.player["first_household_invited"] = true;
         wall_around(v, open);
         return Cells{open};
       }},
      {"BUILD_DOCK_WATER", "market", at(open)},
      {"BUILD_MINE_EAST", "mine", at(open)},
      {"BUILD_SINGLE_MINE", "mine",
       [](Village& v) {
         v.add_house(tile(20, 4), "mine");
         return Cells{tile(26, 4)};
       }},
      {"BUILD_FLOWING_BANK", "water_pestle", at(open)},
      {"BUILD_WAIT_ALARM", "armory", at(tile(12, 2))},
      {"BUILD_COST", "home",
       [open](Village& v) {
         // Wood and rock are still in stock, so only the copper can refuse; the next row empties
         // the bag and keeps the copper.
         v.copper = 0;
         return Cells{open};
       }},
      {"BUILD_MATERIAL_SHORT", "home",
       [open](Village& v) {
         v.player["bag"]["pieces"] = engine::Value::array();
         return Cells{open};
       }},
  };
  for (const Case& c : cases) {
    // A fresh village for each row keeps one scene's walls, orders and houses from refusing the
    // next.
    Village v(1);
    stock_up(v);
    const Cells cells = c.place(v);
    const Result r = check_placement(v, c.kind, cells);
    EXPECT_FALSE(r.ok) << c.key;
    EXPECT_EQ(r.key, c.key) << c.kind;
    // A key without a text would come back as itself, so this catches refusals the player could
    // not read.
    EXPECT_NE(r.message(), r.key) << "no text for " << c.key;
  }
}

// The starter spots west of the river on the generated layout: a living spot refuses a house
// until it is worked out; a felled tree then leaves a stump that refuses until it is dug out.
TEST_F(PlacementTest, SpotsAndStumpsOfTheGeneratedLayoutMustBeClearedFirst) {
  // The spots are kept outside the Village object, as kind_at takes no village, so they are
  // restored before one is built.
  FieldNodes::reset_spots();
  Village v(1);
  stock_up(v);
  struct Case {
    Cell cell;
    const char* kind;
  };
  for (const Case c : {Case{{2, 9}, "tree"}, Case{{3, 9}, "weed"}, Case{{4, 9}, "outcrop"}}) {
    const int spot = tile(c.cell.x, c.cell.y);
    ASSERT_EQ(FieldNodes::kind_at(spot), c.kind);
    const Result living = check_placement(v, "home", {spot});
    EXPECT_EQ(living.key, "BUILD_CLEAR_SITE") << c.kind;
    EXPECT_NE(living.message(), living.key);
    // Ten units in one call work out each of the three spots. The weed and the outcrop then allow
    // a house at once; the tree still leaves its stump.
    EXPECT_EQ(work_deposit(v, spot, spot, true, 10), 0) << c.kind;
    // The kind is a char pointer, and comparing it directly with a literal would compare
    // addresses.
    if (std::string_view(c.kind) == "tree") {
      const Result stump = check_placement(v, "home", {spot});
      EXPECT_EQ(stump.key, "BUILD_CLEAR_STUMP");
      EXPECT_NE(stump.message(), stump.key);
      EXPECT_TRUE(check_placement(v, "stone", {spot}).ok) << "a road may cover a stump";
      clear_stump(v, spot);
    }
    EXPECT_TRUE(check_placement(v, "home", {spot}).ok) << c.kind;
  }
}

TEST_F(PlacementTest, AllowedPlacementsAndRelocationChecksChargeNothing) {
  const int open = tile(3, 13);
  EXPECT_EQ(placement_error(village, "home", {open}), "");
  village.copper = 0;
  village.player["bag"]["pieces"] = engine::Value::array();
  EXPECT_EQ(check_placement(village, "home", {open}).key, "BUILD_COST");
  // The same cottage passes with no copper and an empty bag, since a move is not priced. The
  // armory passes too, though a new one is refused with BUILD_WAIT_ALARM.
  EXPECT_EQ(placement_error_relocate(village, "home", {open}, -1, -1), "");
  EXPECT_EQ(placement_error_relocate(village, "armory", {tile(12, 2)}, -1, -1), "");
  village.copper = 100000;
  // With the copper back the refusal moves on to materials, which shows that copper is tested
  // first.
  EXPECT_EQ(check_placement(village, "home", {open}).key, "BUILD_MATERIAL_SHORT");
}

TEST_F(PlacementTest, RoadsOverEarthAndStone) {
  const int earth = tile(1, 10);
  EXPECT_EQ(check_placement(village, "earth", {earth}).key, "BUILD_ROAD_EXISTS");
  // Stone may replace earth, but neither earth nor stone may be laid over stone.
  EXPECT_TRUE(check_placement(village, "stone", {earth}).ok);
  village.land.ground[earth] = Land::STONE;
  EXPECT_EQ(check_placement(village, "stone", {earth}).key, "BUILD_ROAD_EXISTS");
  EXPECT_EQ(check_placement(village, "earth", {earth}).key, "BUILD_ROAD_EXISTS");
  // Roads may run by a bridge and along the town path; buildings may not.
  EXPECT_TRUE(check_placement(village, "earth", {tile(8, 8)}).ok);
  EXPECT_TRUE(check_placement(village, "earth", {tile(0, 8)}).ok);
}

TEST_F(PlacementTest, ChestOrdersShareATileButNotAQuarter) {
  const int open = tile(3, 13);
  ASSERT_TRUE(place_order(village, "locker", {quarter(open, 0)}).ok);
  EXPECT_TRUE(check_placement(village, "locker", {quarter(open, 3)}).ok);
  EXPECT_EQ(check_placement(village, "locker", {quarter(open, 0)}).key, "BUILD_ORDER_EXISTS");
  // A cottage needs the whole tile, so one ordered quarter is enough to refuse it. The last check
  // is the reverse: an ordered cottage leaves no quarter free.
  EXPECT_EQ(check_placement(village, "home", {open}).key, "BUILD_ORDER_EXISTS");
  ASSERT_TRUE(place_order(village, "home", {tile(3, 15)}).ok);
  EXPECT_EQ(check_placement(village, "locker", {quarter(tile(3, 15), 1)}).key,
            "BUILD_ORDER_EXISTS");
}

TEST_F(PlacementTest, SourceCellsAndWallsRefuseEveryKind) {
  village.land.walls.push_back(tile(3, 13));
  for (const char* kind : {"home", "earth", "bridge", "fill", "warehouse"}) {
    // A bridge on dry (3, 13) normally gets BUILD_CHECK_GROUND. Getting BUILD_BLOCKED for it here
    // shows that walls are tested before the ground rules of a kind.
    for (const int cell : {Land::SOURCE, tile(5, 1), tile(3, 13)}) {
      EXPECT_EQ(check_placement(village, kind, {cell}).key, "BUILD_BLOCKED") << kind << cell;
    }
  }
  EXPECT_EQ(check_placement(village, "locker", {quarter(tile(3, 13), 2)}).key, "BUILD_BLOCKED");
}

TEST_F(PlacementTest, BridgeApproachCoversRailsAndSpanEnds) {
  EXPECT_TRUE(bridge_approach(village, tile(5, 7)));
  EXPECT_TRUE(bridge_approach(village, tile(8, 7)));
  EXPECT_FALSE(bridge_approach(village, tile(3, 13)));
  EXPECT_FALSE(bridge_approach(village, -1));
  // The anchor (7, 20) lies apart from the cells (9, 20) and (10, 20). The approaches found are
  // (8, 20) and (11, 20), so they follow from the cells, and a tile beside the span is none.
  village.orders.push_back({{"id", 90},
                            {"kind", "bridge"},
                            {"anchor", tile(7, 20)},
                            {"cells", {tile(9, 20), tile(10, 20)}}});
  EXPECT_TRUE(bridge_approach(village, tile(8, 20)));
  EXPECT_TRUE(bridge_approach(village, tile(11, 20)));
  EXPECT_FALSE(bridge_approach(village, tile(9, 21)));
}

TEST_F(PlacementTest, ADockWhoseWaterIsBridgedHasNoBerth) {
  // The dock's only water cell beside it at (8, 13)... is bridged over.
  const int dock = tile(9, 13);
  const Result before = check_placement(village, "market", {dock});
  // Other refusals would do no harm here; what matters is that water is not yet the reason, so the
  // later refusal must come from the bridges.
  ASSERT_NE(before.key, "BUILD_DOCK_WATER") << before.key;
  for (const int cell : {tile(8, 12), tile(8, 13), tile(8, 14), tile(9, 14), tile(9, 12)}) {
    village.land.bridges.push_back(cell);
  }
  village.land.refresh();
  EXPECT_EQ(check_placement(village, "market", {dock}).key, "BUILD_DOCK_WATER");
}

}  // namespace
}  // namespace vellmar
