// Merchant ships on the village's river: when a ship is sent, how it sails, turns, waits and
// moors, when it leaves, and how it is held and re-routed when the land changes under it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;
using testing::tile;

bool logged(const Village& v, const char* key) {
  for (const json& entry : v.reports) {
    if (entry.is_object() && entry.value("key", "") == key) return true;
  }
  return false;
}

json points(const std::vector<MapPoint>& ps) {
  json out = json::array();
  for (const MapPoint p : ps) out.push_back(json::array({p.x, p.y}));
  return out;
}

MapPoint point(const json& p) { return {p[0].get<double>(), p[1].get<double>()}; }

Cell cell_of(const json& p) {
  return {static_cast<int>(std::round(p[0].get<double>())),
          static_cast<int>(std::round(p[1].get<double>()))};
}

// The shipped village's river with a dock at (9, 13), whose berth is the water at (9, 14), on
// day 3, a ship day of the shipped schedule (every fourth day from day 3).
class HarborSailing : public testing::ConstructionTest {
 protected:
  HarborSailing() {
    village.add_house(dock, "market");
    village.day = 3;
    village.clock = 0.5;
    village.fleet = json::array();
  }

  // A ship of today on the given path, its passage already checked against today's land.
  json ship(const std::vector<MapPoint>& path, const char* phase, double distance = 0.0) const {
    return {{"site", dock},
            {"mooring", berth},
            {"voyage_day", 3},
            {"phase", phase},
            {"delay", 0.0},
            {"path", points(path)},
            {"distance", distance},
            {"yaw", 0.0},
            {"held", false},
            {"revision", village.land.revision},
            {"last_distance", distance},
            {"last_yaw", 0.0}};
  }
  // A ship lying at the berth, come down column 8.
  json moored_ship() const { return ship({{8, 11}, {8, 12}, {8, 13}, {9, 14}}, "moored", 3.0); }
  void set_ground(const std::vector<Cell>& cells, int kind) {
    for (const Cell c : cells) village.land.ground[tile(c.x, c.y)] = kind;
    village.land.refresh();
  }
  // Every water cell of a row of the river, west of the creek from the eastern spring.
  std::vector<Cell> river_row(int y) const {
    std::vector<Cell> row;
    for (int x = 0; x < Land::EAST_SPRING.x - 4; ++x) {
      if (village.land.ground[tile(x, y)] == Land::WATER) row.push_back({x, y});
    }
    return row;
  }
  bool on_water(const json& path, std::size_t from = 0) const {
    for (std::size_t i = from; i < path.size(); ++i) {
      const Cell c = cell_of(path[i]);
      const int at = Land::index(c);
      const int kind = at >= 0 ? village.land.ground[at] : Land::base_ground(c);
      if (kind != Land::WATER) return false;
    }
    return true;
  }

  const int dock = tile(9, 13);
  const int berth = tile(9, 14);
};

TEST_F(HarborSailing, OneStepMovesTurnsAndWaits) {
  constexpr double PI = std::numbers::pi;
  const std::vector<MapPoint> west = {{12, 20}, {11, 20}, {10, 20}, {9, 20}};
  const std::vector<MapPoint> south = {{20, 10}, {20, 11}, {20, 12}, {20, 13}};
  struct Case {
    const char* name;
    std::vector<MapPoint> path;
    const char* phase;
    double distance, yaw, delay;
    double dt;
    int steps;
    double want_distance, want_yaw;  // yaw compared modulo a full turn
    const char* want_phase;          // nullptr: the ship has left the fleet
  };
  const double speed = Harbor::SAIL_SPEED;
  const Case cases[] = {
      {"turns the shorter way up across pi", west, "inbound", 0.5, 3.0, 0.0, 0.02, 1,
       0.5 + 0.02 * speed, 3.0 + 3.4 * 0.02, "inbound"},
      {"turns the shorter way down across -pi", west, "inbound", 0.5, -3.0, 0.0, 0.02, 1,
       0.5 + 0.02 * speed, -3.0 - 3.4 * 0.02, "inbound"},
      {"settles on its heading without overshooting", west, "inbound", 0.5, 3.1, 0.0, 0.05, 1,
       0.5 + 0.05 * speed, PI, "inbound"},
      {"turns at most 3.4 rad/s toward the heading", south, "inbound", 0.5, 0.0, 0.0, 0.1, 1,
       0.5 + 0.1 * speed, -0.34, "inbound"},
      {"the distance stops at the path's end, where it moors", south, "inbound", 2.9, -PI / 2, 0.0,
       1.0, 1, 3.0, -PI / 2, "moored"},
      {"an outbound ship at its path's end leaves", south, "outbound", 2.9, -PI / 2, 0.0, 1.0, 1,
       0.0, 0.0, nullptr},
      {"a delay of 2 s holds it for 2 s", south, "inbound", 0.5, -PI / 2, 2.0, 0.25, 8, 0.5,
       -PI / 2, "inbound"},
      {"and then it moves", south, "inbound", 0.5, -PI / 2, 2.0, 0.25, 9, 0.5 + 0.25 * speed,
       -PI / 2, "inbound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json s = ship(c.path, c.phase, c.distance);
    s["yaw"] = c.yaw;
    s["delay"] = c.delay;
    village.fleet = json::array({s});
    for (int i = 0; i < c.steps; ++i) Harbor::sail(village, c.dt);
    if (c.want_phase == nullptr) {
      EXPECT_TRUE(village.fleet.empty());
      continue;
    }
    ASSERT_EQ(village.fleet.size(), 1U);
    const json& after = village.fleet[0];
    EXPECT_EQ(after["phase"], c.want_phase);
    EXPECT_NEAR(after["distance"].get<double>(), c.want_distance, 1e-9);
    const double yaw = after["yaw"].get<double>();
    EXPECT_NEAR(std::remainder(yaw - c.want_yaw, 2.0 * PI), 0.0, 1e-9) << yaw;
    EXPECT_GT(yaw, -PI - 1e-12) << "kept within a turn";
    EXPECT_LE(yaw, PI + 1e-12);
    EXPECT_NEAR(after["delay"].get<double>(), std::max(0.0, c.delay - c.dt * c.steps), 1e-12);
  }
  // The view's interpolation starts from where the step began.
  village.fleet = json::array({ship(south, "inbound", 0.5)});
  Harbor::sail(village, 0.1);
  EXPECT_DOUBLE_EQ(village.fleet[0]["last_distance"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(village.fleet[0]["last_yaw"].get<double>(), 0.0);
}

TEST_F(HarborSailing, ShipsLeavingTheFleetDoNotDisturbTheOthersStep) {
  const std::vector<MapPoint> south = {{20, 10}, {20, 11}, {20, 12}, {20, 13}};
  village.fleet = json::array({ship(south, "outbound", 2.95), ship(south, "outbound", 2.99),
                               ship(south, "inbound", 0.0), ship(south, "outbound", 2.9)});
  Harbor::sail(village, 0.1);
  ASSERT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.fleet[0]["phase"], "inbound");
  EXPECT_NEAR(village.fleet[0]["distance"].get<double>(), 0.1 * Harbor::SAIL_SPEED, 1e-9);
}

TEST_F(HarborSailing, AMooredShipStaysUntilItsDayOrTheHarboursHoursAreOver) {
  const double minute = 1.0 / (24.0 * 60.0);
  struct Case {
    const char* name;
    double clock;
    std::int64_t voyage_day;
    bool moored_before;  // Harbor::moored before the step
    bool stays;
  };
  const Case cases[] = {
      {"at noon", 0.5, 3, true, true},
      {"at 21:59", Harbor::CLOSE - minute, 3, true, true},
      {"at 22:00", Harbor::CLOSE, 3, false, false},
      {"in the small hours", Harbor::DAWN - minute, 3, true, false},
      {"a voyage of yesterday", 0.5, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    village.clock = c.clock;
    json s = moored_ship();
    s["voyage_day"] = c.voyage_day;
    village.fleet = json::array({s});
    EXPECT_EQ(Harbor::moored(village, village.fleet[0]), c.moored_before);
    Harbor::sail(village, 0.05);
    ASSERT_EQ(village.fleet.size(), 1U);
    const json& after = village.fleet[0];
    if (c.stays) {
      EXPECT_EQ(after["phase"], "moored");
      EXPECT_EQ(after["path"], s["path"]);
      continue;
    }
    // Outbound from the berth, past the grid's last row and down the river beyond it.
    EXPECT_EQ(after["phase"], "outbound");
    EXPECT_FALSE(after["held"].get<bool>());
    EXPECT_EQ(after["path"][0], json::array({9, 14}));
    EXPECT_EQ(after["path"].back()[1], Land::H - 1 + Harbor::SCENIC_REACH);
    EXPECT_TRUE(on_water(after["path"]));
    EXPECT_NEAR(after["distance"].get<double>(), 0.05 * Harbor::SAIL_SPEED, 1e-9);
    EXPECT_DOUBLE_EQ(after["last_distance"].get<double>(), 0.0);
    EXPECT_EQ(after["revision"], village.land.revision);
  }
}

TEST_F(HarborSailing, AFilledMooringHoldsTheShipAtClosingUntilTheLandChanges) {
  village.fleet = json::array({moored_ship()});
  set_ground({{9, 14}}, Land::GRASS);
  EXPECT_FALSE(Harbor::moored(village, village.fleet[0]));
  Harbor::sail(village, 0.05);
  EXPECT_EQ(village.fleet[0]["phase"], "moored") << "it stays until closing";
  EXPECT_FALSE(village.fleet[0]["held"].get<bool>());

  village.clock = Harbor::CLOSE;
  for (int i = 0; i < 5; ++i) Harbor::sail(village, 0.05);
  ASSERT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.fleet[0]["phase"], "outbound");
  EXPECT_TRUE(village.fleet[0]["held"].get<bool>()) << "no water under it to leave by";
  EXPECT_DOUBLE_EQ(village.fleet[0]["distance"].get<double>(), 0.0);
  // A change elsewhere checks it again, to no avail.
  set_ground({{20, 20}}, Land::EARTH);
  Harbor::sail(village, 0.05);
  EXPECT_TRUE(village.fleet[0]["held"].get<bool>());
  // The mooring dug out again frees it.
  set_ground({{9, 14}}, Land::WATER);
  Harbor::sail(village, 0.05);
  EXPECT_FALSE(village.fleet[0]["held"].get<bool>());
  EXPECT_GT(village.fleet[0]["distance"].get<double>(), 0.0);
}

TEST_F(HarborSailing, AShipIsSentAtTheFirstStepOfAShipDaysHarbourHours) {
  village.clock = Harbor::DAWN - 0.05 / Calendar::DAY;
  Harbor::advance(village, 0.05);
  EXPECT_TRUE(village.fleet.empty()) << "before dawn";
  village.clock = Harbor::DAWN;
  Harbor::advance(village, 0.05);
  ASSERT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.merchant_day, 3);
  EXPECT_TRUE(logged(village, "DOCK_INBOUND"));
  const json& s = village.fleet[0];
  EXPECT_EQ(s["site"], dock);
  EXPECT_EQ(s["mooring"], berth);
  EXPECT_EQ(s["voyage_day"], 3);
  EXPECT_EQ(s["phase"], "inbound");
  EXPECT_FALSE(s["held"].get<bool>());
  // From 26 points up the river beyond the grid, by the source, down to the berth.
  const json& path = s["path"];
  ASSERT_GT(path.size(), 27U);
  EXPECT_EQ(path[0][1], -Harbor::SCENIC_REACH);
  EXPECT_EQ(path[25][1], -1);
  EXPECT_EQ(path[26], json::array({5, 0}));
  EXPECT_EQ(path.back(), json::array({9, 14}));
  EXPECT_TRUE(on_water(path));
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Cell a = cell_of(path[i - 1]), b = cell_of(path[i]);
    EXPECT_LE(std::abs(a.x - b.x) + std::abs(a.y - b.y), 2) << "point " << i;
  }
  // It is already under way, facing down the river.
  EXPECT_NEAR(s["distance"].get<double>(), 0.05 * Harbor::SAIL_SPEED, 1e-9);
  EXPECT_LT(s["yaw"].get<double>(), 0.0);

  // No second ship that day, not even once the river is empty again or after a reload, which
  // forgets the last try.
  village.fleet = json::array();
  Harbor::advance(village, 0.05);
  village.harbor_revision = -1;
  village.harbor_attempt_day = 0;
  Harbor::advance(village, 0.05);
  EXPECT_TRUE(village.fleet.empty());
  // Nor on a day that is no ship day.
  village.day = 4;
  Harbor::advance(village, 0.05);
  EXPECT_TRUE(village.fleet.empty());
  village.day = 7;
  Harbor::advance(village, 0.05);
  EXPECT_EQ(village.fleet.size(), 1U);
}

TEST_F(HarborSailing, AChannelDugLaterOnAShipDayBringsThatDaysShip) {
  const std::vector<Cell> row = river_row(10);
  ASSERT_FALSE(row.empty());
  set_ground(row, Land::GRASS);
  village.clock = Harbor::DAWN;
  Harbor::advance(village, 0.05);
  EXPECT_TRUE(village.fleet.empty()) << "the river is cut above the dock";
  EXPECT_EQ(village.harbor_attempt_day, 3);
  EXPECT_EQ(village.harbor_revision, village.land.revision);
  village.clock = 0.5;
  Harbor::advance(village, 0.05);
  EXPECT_TRUE(village.fleet.empty());
  set_ground(row, Land::WATER);
  Harbor::advance(village, 0.05);
  ASSERT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.fleet[0]["voyage_day"], 3);
}

TEST_F(HarborSailing, OnlyThePrimaryDockIsServed) {
  const int second = tile(11, 19);
  ASSERT_GE(Harbor::berth(village, second), 0);
  village.add_house(second, "market", false, Harbor::dock_turn(village.land, second));
  ASSERT_EQ(village.MARKET, dock);
  village.clock = Harbor::DAWN;
  Harbor::advance(village, 0.05);
  ASSERT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.fleet[0]["site"], dock);
  EXPECT_EQ(village.fleet[0]["mooring"], berth);
  // A village whose primary dock is gone, or has no water in front of it, gets no ship.
  Village bare(2);
  bare.day = 3;
  bare.clock = 0.5;
  Harbor::advance(bare, 0.05);
  EXPECT_TRUE(bare.fleet.empty());
  bare.add_house(tile(20, 5), "market");
  ASSERT_EQ(Harbor::berth(bare, bare.MARKET), -1);
  Harbor::advance(bare, 0.05);
  EXPECT_TRUE(bare.fleet.empty());
}

TEST_F(HarborSailing, AnInboundShipBlockedAheadIsHeldAndReRoutedAroundADetour) {
  const std::vector<MapPoint> column = {{8, 9},  {8, 10}, {8, 11}, {8, 12},
                                        {8, 13}, {8, 14}, {9, 14}};
  village.fleet = json::array({ship(column, "inbound", 1.25)});
  ASSERT_TRUE(on_water(village.fleet[0]["path"]));
  const std::vector<Cell> row = river_row(12);
  ASSERT_EQ(row, (std::vector<Cell>{{7, 12}, {8, 12}}));
  set_ground(row, Land::GRASS);
  for (int i = 0; i < 4; ++i) Harbor::sail(village, 0.05);
  EXPECT_TRUE(village.fleet[0]["held"].get<bool>()) << "no way to the mooring";
  EXPECT_DOUBLE_EQ(village.fleet[0]["distance"].get<double>(), 1.25);

  // A detour west of the river, round the fill.
  set_ground({{6, 11}, {6, 12}, {6, 13}}, Land::WATER);
  const MapPoint at = Harbor::position_at(village.fleet[0], 1.25);
  Harbor::sail(village, 0.05);
  const json& s = village.fleet[0];
  EXPECT_FALSE(s["held"].get<bool>());
  const json& path = s["path"];
  // The ship goes on from exactly where it was, a fractional point, then its cell.
  ASSERT_GE(path.size(), 3U);
  EXPECT_NEAR(point(path[0]).x, at.x, 1e-12);
  EXPECT_NEAR(point(path[0]).y, at.y, 1e-12);
  EXPECT_NE(point(path[0]).y, std::round(point(path[0]).y));
  EXPECT_EQ(path[1], json::array({8, 10}));
  EXPECT_EQ(path.back(), json::array({9, 14}));
  EXPECT_TRUE(on_water(path, 1));
  bool detour = false;
  for (std::size_t i = 1; i < path.size(); ++i) detour |= cell_of(path[i]) == Cell{6, 12};
  EXPECT_TRUE(detour);
  EXPECT_NEAR(s["distance"].get<double>(), 0.05 * Harbor::SAIL_SPEED, 1e-9);
  // On it sails to its mooring.
  for (int i = 0; i < 400 && s["phase"] == "inbound"; ++i) Harbor::sail(village, 0.05);
  EXPECT_EQ(village.fleet[0]["phase"], "moored");
}

TEST_F(HarborSailing, AnOutboundShipTakesTheFirstWayOutWithTheWholeReachBeyond) {
  // A dead-end channel down column 10 to the last row, reached before the river's own exit:
  // no river runs on below it, so the ship passes it by.
  std::vector<Cell> channel;
  for (int y = 15; y < Land::H; ++y) channel.push_back({10, y});
  set_ground(channel, Land::WATER);
  const Harbor::RiverRoutes routes = Harbor::river_routes(village.land, berth);
  int first_last_row = -1;
  for (const int c : routes.order) {
    if (Land::cell(c).y == Land::H - 1) {
      first_last_row = c;
      break;
    }
  }
  ASSERT_EQ(first_last_row, tile(10, Land::H - 1));
  village.fleet = json::array({moored_ship()});
  village.clock = Harbor::CLOSE;
  Harbor::sail(village, 0.05);
  const json& path = village.fleet[0]["path"];
  ASSERT_GT(path.size(), std::size_t(Harbor::SCENIC_REACH));
  const json& exit = path[path.size() - 1 - Harbor::SCENIC_REACH];
  EXPECT_EQ(exit[1], Land::H - 1);
  EXPECT_NE(exit[0], 10);
  EXPECT_EQ(path.back()[1], Land::H - 1 + Harbor::SCENIC_REACH);
  EXPECT_TRUE(on_water(path));
  // It sails out and leaves the fleet.
  for (int i = 0; i < 2000 && !village.fleet.empty(); ++i) Harbor::sail(village, 0.05);
  EXPECT_TRUE(village.fleet.empty());
}

TEST_F(HarborSailing, AShipHeldOutsideTheGridWaitsForTheLandToClearItsWay) {
  village.clock = Harbor::DAWN;
  ASSERT_TRUE(Harbor::arrival(village));
  const json path = village.fleet[0]["path"];
  const Cell ahead = cell_of(path[30]);  // inside the grid, a few cells below the source
  ASSERT_GE(Land::index(ahead), 0);
  set_ground({ahead}, Land::GRASS);
  for (int i = 0; i < 10; ++i) Harbor::sail(village, 0.05);
  EXPECT_TRUE(village.fleet[0]["held"].get<bool>());
  EXPECT_DOUBLE_EQ(village.fleet[0]["distance"].get<double>(), 0.0) << "still out of sight";
  EXPECT_EQ(village.fleet[0]["path"], path) << "no route is sought from outside the grid";
  set_ground({ahead}, Land::WATER);
  Harbor::sail(village, 0.05);
  EXPECT_FALSE(village.fleet[0]["held"].get<bool>());
  EXPECT_EQ(village.fleet[0]["path"], path);
  EXPECT_NEAR(village.fleet[0]["distance"].get<double>(), 0.05 * Harbor::SAIL_SPEED, 1e-9);
}

}  // namespace
}  // namespace vellmar
