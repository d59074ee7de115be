// The road drag: L-shaped traces, skipped road cells, the river stop and the bill.
#include "game/vellmar/construction/road_plan.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using testing::ConstructionTest;
using testing::tile;

// Drives RoadPlan::preview with a start cell and an end cell, then reads the plan's fields. The
// trace argument receives the whole path in walking order, while plan.cells keeps just the cells
// still to be paved, and the bill is priced from that shorter list. One plan object is reused
// between calls, so start and reverse_bend carry over until a test changes them.
std::vector<int> cells_of(std::initializer_list<Cell> list) {
  std::vector<int> out;
  for (const Cell c : list) out.push_back(tile(c.x, c.y));
  return out;
}

TEST_F(ConstructionTest, RoadTracesBendAlongXFirstOrAlongYFirst) {
  RoadPlan plan;
  std::vector<int> trace;
  plan.start = tile(2, 10);
  EXPECT_TRUE(plan.preview(village, "earth", tile(5, 13), trace));
  // Three steps along x and three along y give seven cells, because the corner (5, 10) is listed
  // once.
  EXPECT_EQ(trace, cells_of({{2, 10}, {3, 10}, {4, 10}, {5, 10}, {5, 11}, {5, 12}, {5, 13}}));
  EXPECT_TRUE(plan.has_bend);
  EXPECT_EQ(plan.cells, trace);
  ASSERT_TRUE(plan.bill.has_value());
  EXPECT_EQ(*plan.bill, construction_quote(village, "earth", 7));
  EXPECT_EQ(plan.error, "");

  plan.reverse_bend = true;
  EXPECT_TRUE(plan.preview(village, "earth", tile(5, 13), trace));
  EXPECT_EQ(trace, cells_of({{2, 10}, {2, 11}, {2, 12}, {2, 13}, {3, 13}, {4, 13}, {5, 13}}));
  EXPECT_TRUE(plan.has_bend);

  // A straight run has no bend, and the flip changes nothing.
  std::vector<int> flipped;
  EXPECT_TRUE(plan.preview(village, "earth", tile(2, 14), flipped));
  EXPECT_FALSE(plan.has_bend);
  plan.reverse_bend = false;
  EXPECT_TRUE(plan.preview(village, "earth", tile(2, 14), trace));
  EXPECT_EQ(trace, flipped);

  plan.clear();
  EXPECT_EQ(plan.start, -1);
  EXPECT_FALSE(plan.bill.has_value());
  // With start at -1 no drag has begun, so the plan covers just the cell passed in.
  EXPECT_TRUE(plan.preview(village, "earth", tile(3, 12), trace));
  EXPECT_EQ(plan.cells, cells_of({{3, 12}}));
}

TEST_F(ConstructionTest, RoadPlanSkipsBuiltRoadAndStopsAtTheRiver) {
  RoadPlan plan;
  std::vector<int> trace;
  carry("rock", 5);
  // Writing the ground directly paves the middle three of the five cells without spending
  // anything.
  for (const int x : {3, 4, 5}) village.land.ground[tile(x, 14)] = Land::STONE;
  plan.start = tile(2, 14);
  EXPECT_TRUE(plan.preview(village, "stone", tile(6, 14), trace));
  EXPECT_EQ(trace.size(), 5u);
  EXPECT_EQ(plan.cells, cells_of({{2, 14}, {6, 14}}));
  EXPECT_EQ(*plan.bill, construction_quote(village, "stone", 2));

  plan.start = tile(3, 14);
  // Earth laid over stone counts as already built too, so nothing is left to price.
  EXPECT_FALSE(plan.preview(village, "earth", tile(5, 14), trace));
  EXPECT_EQ(plan.error, "This stretch of road is already built.");
  EXPECT_TRUE(plan.cells.empty());
  EXPECT_FALSE(plan.bill.has_value());

  // Eastward along row 14 the river begins at x = 8.
  plan.start = tile(6, 14);
  EXPECT_FALSE(plan.preview(village, "earth", tile(11, 14), trace));
  EXPECT_EQ(plan.blocked, tile(8, 14));
  EXPECT_EQ(plan.error, Result(false, "BUILD_CHECK_GROUND").message());
  // The cells before the obstacle stay in the plan, yet no bill is made for this partial run.
  EXPECT_EQ(plan.cells, cells_of({{6, 14}, {7, 14}}));
  EXPECT_FALSE(plan.bill.has_value());

  plan.start = -1;
  // CELL_COUNT is one past the last valid index.
  EXPECT_FALSE(plan.preview(village, "earth", Land::CELL_COUNT, trace));
  EXPECT_EQ(plan.error, Result(false, "BUILD_INVALID").message());
}

TEST_F(ConstructionTest, RoadPlanBillIsCheckedAgainstTheCash) {
  RoadPlan plan;
  std::vector<int> trace;
  village.copper = 2;
  plan.start = tile(2, 14);
  EXPECT_FALSE(plan.preview(village, "earth", tile(6, 14), trace));
  // The bill survives a failed payment check, so the price can still be shown; blocked stays -1
  // because no cell is at fault.
  ASSERT_TRUE(plan.bill.has_value());
  EXPECT_EQ(plan.bill->cost, 5);
  EXPECT_EQ(plan.error, "Not enough copper: 5 needed.");
  EXPECT_EQ(plan.blocked, -1);
}

}  // namespace
}  // namespace vellmar
