// The harbour's schedule and its river: which days bring a ship, how a dock faces the water and
// where it berths, the order in which the river search reaches cells, and the river beyond the
// grid's edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using testing::tile;

// The harbour's settings back as the configuration gives them when the case ends.
struct SettingsGuard {
  ~SettingsGuard() { Harbor::init(); }
};

TEST(HarborSchedule, VisitDaysOfASchedule) {
  struct Case {
    std::int64_t day, first, interval, next;
  };
  const Case cases[] = {
      {1, 1, 1, 1},   {2, 1, 1, 2},   {9, 1, 1, 9},  // every day
      {1, 3, 2, 3},   {3, 3, 2, 3},   {4, 3, 2, 5},  // from day 4 the next is 5
      {5, 3, 2, 5},   {6, 3, 2, 7},   {7, 3, 2, 7},  // 3, 5, 7 ...
      {11, 5, 3, 11}, {12, 5, 3, 14}, {0, 4, 4, 4},  // before the first day: the first
      {8, 3, 0, 8},                                  // an interval below 1 counts as 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Harbor::next_visit(c.day, c.first, c.interval), c.next)
        << "day " << c.day << " first " << c.first << " every " << c.interval;
  }
}

TEST(HarborSchedule, SettingsFromTheConfigurationAndTheirDefaults) {
  SettingsGuard guard;
  Harbor::reset();
  EXPECT_EQ(Harbor::WATER_FIRST, 1);
  EXPECT_EQ(Harbor::WATER_INTERVAL, 1);
  EXPECT_EQ(Harbor::LAND_FIRST, 4);
  EXPECT_EQ(Harbor::LAND_INTERVAL, 4);
  EXPECT_DOUBLE_EQ(Harbor::SAIL_SPEED, 2.1);
  for (std::int64_t day = 1; day <= 5; ++day) EXPECT_TRUE(Harbor::ship_day(day)) << day;

  VlGlobalConfig cfg = ConfigDB::cfg();
  cfg.water_first_day = 3;
  cfg.water_interval_days = 2;
  cfg.land_first_day = 6;
  cfg.land_interval_days = 0;  // read as 1
  cfg.sail_speed = 1.5;
  Harbor::init(cfg);
  EXPECT_EQ(Harbor::LAND_FIRST, 6);
  EXPECT_EQ(Harbor::LAND_INTERVAL, 1);
  EXPECT_DOUBLE_EQ(Harbor::SAIL_SPEED, 1.5);
  std::vector<std::int64_t> days;
  for (std::int64_t day = 1; day <= 8; ++day) {
    if (Harbor::ship_day(day)) days.push_back(day);
  }
  EXPECT_EQ(days, (std::vector<std::int64_t>{3, 5, 7}));
  cfg.sail_speed = 0.0;  // a ship that never moves would hold the river for good
  Harbor::init(cfg);
  EXPECT_DOUBLE_EQ(Harbor::SAIL_SPEED, 2.1);
}

// Hand-made grids: dry land everywhere, with the water cells a case digs.
class HandMadeRiver : public testing::ConstructionTest {
 protected:
  HandMadeRiver() {
    village.land.ground.fill(Land::GRASS);
    village.land.bridges.clear();
  }
  void dig(int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) village.land.ground[tile(x, y)] = Land::WATER;
  }
  void fill(int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) village.land.ground[tile(x, y)] = Land::GRASS;
  }
  std::vector<Cell> cells(const std::vector<int>& indices) const {
    std::vector<Cell> out;
    for (const int i : indices) out.push_back(Land::cell(i));
    return out;
  }
};

// A straight river two cells wide down columns 5 and 6.
TEST_F(HandMadeRiver, AStraightRiverIsSearchedInTheOrderOfTheDirections) {
  dig(5, 6, 0, 20);
  const Harbor::RiverRoutes routes = Harbor::river_routes(village.land);
  ASSERT_EQ(routes.order.size(), 42U);
  // +x first, then +y: across the river before down it.
  const std::vector<int> head(routes.order.begin(), routes.order.begin() + 6);
  EXPECT_EQ(cells(head), (std::vector<Cell>{{5, 0}, {6, 0}, {5, 1}, {6, 1}, {5, 2}, {6, 2}}));
  EXPECT_EQ(routes.from[tile(5, 0)], -1);
  EXPECT_EQ(routes.from[tile(6, 1)], tile(6, 0)) << "the first cell that reached it is kept";
  EXPECT_EQ(cells(routes.chain(tile(5, 3))), (std::vector<Cell>{{5, 0}, {5, 1}, {5, 2}, {5, 3}}));
  EXPECT_TRUE(routes.chain(tile(7, 3)).empty());
  // A search from a dry start finds nothing.
  EXPECT_TRUE(Harbor::river_routes(village.land, tile(9, 9)).empty());
  EXPECT_TRUE(Harbor::river_routes(village.land, -1).empty());

  // A dock on the east bank at (7, 10) faces west, its lot turned down the bank, and berths at
  // the water beside its first cell.
  const int dock = tile(7, 10);
  EXPECT_EQ(Harbor::dock_turn(village.land, dock), 3);
  EXPECT_EQ(Harbor::berth(village, dock), tile(6, 10));
  // One on the west bank at (3, 10) has no facing whose front is water (the river lies beside
  // its second cell, (4, 10)): facing 0, and the berth is the first water beside a lot cell.
  EXPECT_EQ(Harbor::dock_turn(village.land, tile(3, 10)), 0);
  EXPECT_EQ(Harbor::berth(village, tile(3, 10)), tile(5, 10));
  // Far from the river no facing fronts water: 0, and no berth.
  EXPECT_EQ(Harbor::dock_turn(village.land, tile(20, 10)), 0);
  EXPECT_EQ(Harbor::berth(village, tile(20, 10)), -1);
}

// The river turns east along row 10 and down again at column 15.
TEST_F(HandMadeRiver, ABendIsFollowedCellByCell) {
  dig(5, 5, 0, 10);
  dig(5, 15, 10, 10);
  dig(15, 15, 10, 20);
  const Harbor::RiverRoutes routes = Harbor::river_routes(village.land);
  const std::vector<int> chain = routes.chain(tile(15, 20));
  ASSERT_EQ(chain.size(), 11U + 10U + 10U);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Cell a = Land::cell(chain[i - 1]), b = Land::cell(chain[i]);
    EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1) << "step " << i;
  }
  EXPECT_EQ(Land::cell(chain[10]), (Cell{5, 10}));
  EXPECT_EQ(Land::cell(chain[20]), (Cell{15, 10}));
  // A dock below the eastward stretch faces up (-y) toward it.
  const int dock = tile(8, 11);
  EXPECT_EQ(Harbor::dock_turn(village.land, dock), 2);
  EXPECT_EQ(Harbor::berth(village, dock), tile(8, 10));
}

TEST_F(HandMadeRiver, AFillAcrossTheRiverCutsItsLowerReach) {
  dig(5, 6, 0, 20);
  fill(5, 6, 8, 8);
  const Harbor::RiverRoutes routes = Harbor::river_routes(village.land);
  EXPECT_EQ(routes.order.size(), 16U);
  EXPECT_TRUE(routes.reached(tile(6, 7)));
  EXPECT_FALSE(routes.reached(tile(5, 9)));
  // A dock below the fill has its berth, but no ship can reach it.
  village.add_house(tile(7, 12), "market", false, Harbor::dock_turn(village.land, tile(7, 12)));
  village.day = 1;
  village.clock = 0.4;
  EXPECT_GE(Harbor::berth(village, village.MARKET), 0);
  EXPECT_FALSE(Harbor::arrival(village));
  EXPECT_TRUE(village.fleet.empty());
  // Digging the fill out again lets the ship through.
  dig(5, 6, 8, 8);
  EXPECT_TRUE(Harbor::arrival(village));
  ASSERT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.fleet[0]["mooring"], tile(6, 12));
}

TEST_F(HandMadeRiver, ABridgeBeforeTheBerthIsSailedUnderButNeverMooredAt) {
  dig(5, 6, 0, 20);
  village.land.bridges = {tile(5, 4), tile(6, 4), tile(6, 10)};
  // The dock's first cell fronts the bridge: it berths beside its second cell instead.
  const int dock = tile(7, 10);
  EXPECT_EQ(Harbor::dock_turn(village.land, dock), 3);
  EXPECT_EQ(Harbor::berth(village, dock), tile(6, 11));
  // The bridge across the river at row 4 does not stop the search.
  const Harbor::RiverRoutes routes = Harbor::river_routes(village.land);
  EXPECT_TRUE(routes.reached(tile(6, 11)));
  EXPECT_EQ(routes.chain(tile(6, 11)).size(), 13U);
  // With both of its cells' water bridged no facing fronts open water.
  village.land.bridges.push_back(tile(6, 11));
  EXPECT_EQ(Harbor::dock_turn(village.land, dock), 0);
  EXPECT_EQ(Harbor::berth(village, dock), -1);
}

TEST(HarborReach, TheRiverBeyondTheGridFollowsTheGeneratedWater) {
  struct Case {
    const char* name;
    Cell start;
    int direction;
    std::size_t points;
  };
  const Case cases[] = {
      {"upstream from the source", Land::cell(Land::SOURCE), -1, 26},
      {"downstream from the river's last cell", {14, Land::H - 1}, 1, 26},
      {"downstream from its other last cell", {15, Land::H - 1}, 1, 26},
      {"downstream from the dry west edge", {0, Land::H - 1}, 1, 0},
      {"upstream from dry land", {20, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Cell> reach = Harbor::outer_reach(c.start, c.direction);
    EXPECT_EQ(reach.size(), c.points);
    EXPECT_LE(reach.size(), std::size_t(Harbor::SCENIC_REACH));
    Cell at = c.start;
    for (const Cell p : reach) {
      EXPECT_EQ(Land::base_ground(p), Land::WATER) << p.x << "," << p.y;
      EXPECT_EQ(p.y - at.y, c.direction) << "one row further each try";
      EXPECT_LE(std::abs(p.x - at.x), 1);
      at = p;
    }
  }
}

}  // namespace
}  // namespace vellmar
