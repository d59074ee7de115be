// Routes over the land: bridges, buildings and their doors, rails, wading and the way to the bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/land_fixtures.hpp"

namespace vellmar {
namespace {

using testing::at;
using testing::expect_walkable;
using testing::fixture_catalog;

bool contains(const std::vector<Cell>& path, Cell c) {
  return std::find(path.begin(), path.end(), c) != path.end();
}

bool wades(const Land& land, const std::vector<Cell>& path) {
  return std::any_of(path.begin(), path.end(), [&](Cell c) { return land.footpaths.is_solid(c); });
}

TEST(LandGraphs, WhatStopsAWalker) {
  Land land(fixture_catalog());
  land.walls = {at(20, 5)};
  land.blocked = {at(21, 5)};
  land.ground[at(10, 34)] = Land::DRY;
  land.register_lots({{std::to_string(at(24, 5)), {{"kind", "house"}}}});
  struct Case {
    Cell c;
    bool nav_solid, foot_solid;
  };
  const Case cases[] = {
      {{3, 20}, false, false},  // grass
      {{9, 20}, false, true},   // the river can be waded
      {{10, 34}, false, true},  // so can a dry channel
      {{6, 7}, false, false},   // a bridge
      {{20, 5}, true, true},    // a wall
      {{21, 5}, true, true},    // a work site
      {{25, 7}, true, true},    // a building
      {{24, 8}, false, false},  // its front door
  };
  for (const Case& k : cases) {
    EXPECT_EQ(land.nav.is_solid(k.c), k.nav_solid) << k.c.x << "," << k.c.y;
    EXPECT_EQ(land.footpaths.is_solid(k.c), k.foot_solid) << k.c.x << "," << k.c.y;
  }
}

TEST(LandRoutes, TheMainPathCrossesOnTheBridges) {
  Land land(fixture_catalog());
  const auto path = land.route_on(land.footpaths, at(3, 7), at(10, 7));
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), (Cell{3, 7}));
  EXPECT_EQ(path.back(), (Cell{10, 7}));
  EXPECT_TRUE(contains(path, {6, 7}) && contains(path, {7, 7}));
  expect_walkable(land.footpaths, path);
  EXPECT_EQ(land.route(at(3, 7), at(10, 7)), path);
  // Without the bridges there is no dry way across: a wader wades, a shore walker stays.
  land.bridges.clear();
  land.refresh();
  EXPECT_TRUE(land.route_on(land.footpaths, at(3, 7), at(10, 7)).empty());
  const auto wading = land.route(at(3, 7), at(10, 7));
  ASSERT_FALSE(wading.empty());
  EXPECT_TRUE(wades(land, wading));
  expect_walkable(land.nav, wading);
  EXPECT_TRUE(land.route(at(3, 7), at(10, 7), true).empty());
}

TEST(LandRoutes, BadEndsGiveNoPath) {
  Land land;
  land.walls = {at(20, 20)};
  land.refresh();
  EXPECT_TRUE(land.route(-1, at(3, 3)).empty());
  EXPECT_TRUE(land.route(at(3, 3), -1).empty());
  EXPECT_TRUE(land.route(at(20, 20), at(3, 3)).empty());  // inside a wall
  EXPECT_TRUE(land.route(at(3, 3), at(20, 20)).empty());
  EXPECT_EQ(land.route(at(3, 3), at(3, 3)), (std::vector<Cell>{{3, 3}}));
  // A quarter lot stands for its tile.
  EXPECT_EQ(land.route(at(3, 3), at(4, 3) + 3 * Land::CELL_COUNT).back(), (Cell{4, 3}));
}

TEST(LandRoutes, BuildingsAreEnteredAndLeftByTheirDoors) {
  Land land(fixture_catalog());
  land.register_lots({{std::to_string(at(20, 20)), {{"kind", "house"}}}});  // 2 by 3
  const auto& doors = *land.entrances.at(at(20, 20));
  // To a building: the first door that can be reached, so the south front.
  const auto in = land.route(at(15, 21), at(21, 22));
  ASSERT_FALSE(in.empty());
  EXPECT_EQ(in.back(), (Cell{20, 23}));
  expect_walkable(land.footpaths, in);
  // From inside: the building's cell, then a door.
  const auto out = land.route(at(21, 21), at(15, 21));
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], (Cell{21, 21}));
  EXPECT_EQ(out[1], (Cell{20, 23}));
  expect_walkable(land.footpaths, out, 1);
  // A walled front door sends walkers to the next door in order.
  land.walls = {at(20, 23)};
  land.refresh();
  EXPECT_EQ(land.route(at(15, 21), at(20, 20)).back(), (Cell{21, 23}));
  // Between two doors of the same building.
  const auto round = land.route(at(20, 20), at(20, 20));
  ASSERT_FALSE(round.empty());
  EXPECT_EQ(round.front(), (Cell{20, 20}));
  EXPECT_TRUE(std::find(doors.begin(), doors.end(), at(round.back().x, round.back().y)) !=
              doors.end());
}

TEST(LandRoutes, NoDiagonalBetweenAWallAndABuilding) {
  Land land(fixture_catalog());
  land.walls = {at(10, 10)};
  land.register_lots({{std::to_string(at(11, 11)), {{"kind", "shed"}}}});
  for (const auto* graph : {&land.nav, &land.footpaths}) {
    const auto path = land.route_on(*graph, at(10, 11), at(11, 10));
    ASSERT_GT(path.size(), 2u);
    expect_walkable(*graph, path);
  }
}

TEST(LandRails, RailsOfTheMainBridge) {
  Land land;
  land.register_rails({{118, 119}}, {});
  ASSERT_TRUE(land.nav.rail_edges);
  EXPECT_EQ(land.nav.rail_edges, land.footpaths.rail_edges);
  // Across the rails, in both directions and diagonally; along the deck nothing is closed.
  for (int x = 4; x <= 9; ++x) {
    EXPECT_TRUE(land.nav.is_rail_edge({x, 6}, {x, 7})) << x;
    EXPECT_TRUE(land.nav.is_rail_edge({x, 7}, {x, 6})) << x;
    EXPECT_TRUE(land.nav.is_rail_edge({x, 8}, {x, 7})) << x;
  }
  EXPECT_TRUE(land.nav.is_rail_edge({5, 6}, {6, 7}));
  EXPECT_TRUE(land.nav.is_rail_edge({7, 8}, {6, 7}));
  EXPECT_FALSE(land.nav.is_rail_edge({3, 6}, {3, 7}));  // past the ramp
  EXPECT_FALSE(land.nav.is_rail_edge({10, 6}, {10, 7}));
  EXPECT_FALSE(land.nav.is_rail_edge({3, 7}, {4, 7}));  // onto the deck
  EXPECT_FALSE(land.nav.is_rail_edge({6, 7}, {7, 7}));
  EXPECT_FALSE(land.nav.is_rail_edge({5, 5}, {5, 6}));
  // The deck still carries the main path.
  const auto path = land.route(at(3, 7), at(10, 7));
  EXPECT_TRUE(contains(path, {6, 7}) && contains(path, {7, 7}));
  expect_walkable(land.footpaths, path);
  // Rails are listed for the cells around them, one cell past their ends.
  EXPECT_EQ(land.rail_boxes.at({6, 7}).size(), 2u);
  EXPECT_TRUE(land.rail_boxes.count({2, 5}));
  EXPECT_FALSE(land.rail_boxes.count({1, 7}));
  // Registering no bridges clears every rail.
  land.register_rails({}, {});
  EXPECT_FALSE(land.nav.is_rail_edge({5, 6}, {5, 7}));
  EXPECT_TRUE(land.rail_boxes.empty());
}

TEST(LandRails, PathsNeverStepThroughARail) {
  Land land;
  land.register_rails({{118, 119}}, {});
  const std::pair<Cell, Cell> cases[] = {
      {{5, 6}, {5, 8}}, {{6, 6}, {6, 8}}, {{8, 8}, {4, 6}}, {{4, 8}, {8, 6}}, {{5, 5}, {7, 9}}};
  for (const auto& [a, b] : cases) {
    const auto path = land.route(at(a.x, a.y), at(b.x, b.y));
    ASSERT_FALSE(path.empty()) << a.x << "," << a.y;
    expect_walkable(land.nav, path);
    // No point of any step lies on a rail.
    for (std::size_t i = 1; i < path.size(); ++i) {
      for (int s = 0; s <= 100; ++s) {
        const double t = s / 100.0;
        const MapPoint p{path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                         path[i - 1].y + (path[i].y - path[i - 1].y) * t};
        ASSERT_FALSE(land.hits_rail(p, 0.0)) << p.x << "," << p.y;
      }
    }
  }
}

TEST(LandRails, SpansAlongYAndHits) {
  Land land;
  const int head = at(20, 30);
  land.register_rails({{head, at(20, 31)}}, {{std::to_string(head), "y"}});
  EXPECT_TRUE(land.nav.is_rail_edge({19, 30}, {20, 30}));
  EXPECT_TRUE(land.nav.is_rail_edge({21, 31}, {20, 31}));
  EXPECT_FALSE(land.nav.is_rail_edge({20, 29}, {20, 30}));
  EXPECT_FALSE(land.nav.is_rail_edge({20, 30}, {20, 31}));
  struct Case {
    MapPoint p;
    double radius;
    bool hit;
  };
  const Case cases[] = {
      {{19.65, 30.5}, 0.0, true},    // on the west rail
      {{20.0, 30.5}, 0.105, false},  // mid-deck, a walker's width from both rails
      {{20.0, 30.5}, 0.33, true},
      {{20.4, 28.2}, 0.05, true},  // the east rail reaches past the ramp end
      {{20.4, 27.5}, 0.05, false},
      {{25.0, 30.5}, 1.0, false},  // no rails listed there
  };
  for (const Case& k : cases)
    EXPECT_EQ(land.hits_rail(k.p, k.radius), k.hit) << k.p.x << "," << k.p.y;
}

TEST(LandRoutes, AShoreWalkerWadesOutToTheNearestUsefulBank) {
  Land land(fixture_catalog());
  struct Case {
    Cell start, finish, first_step;
  };
  const Case cases[] = {
      {{9, 20}, {3, 20}, {8, 20}},     // the west bank is one step away
      {{10, 20}, {3, 20}, {11, 20}},   // the east bank is nearer; the bridge leads on
      {{22, 12}, {20, 12}, {21, 12}},  // west and north are both one step: west comes first
      {{23, 12}, {20, 12}, {24, 12}},  // east comes before everything
  };
  for (const Case& k : cases) {
    const auto path = land.route(at(k.start.x, k.start.y), at(k.finish.x, k.finish.y), true);
    ASSERT_GE(path.size(), 2u) << k.start.x << "," << k.start.y;
    EXPECT_EQ(path.front(), k.start);
    EXPECT_EQ(path[1], k.first_step);
    EXPECT_EQ(path.back(), k.finish);
    expect_walkable(land.footpaths, path, 1);
  }
  // A bank cell with no dry way on is passed over; wading goes on by side steps only.
  land.walls = {at(7, 19), at(7, 20), at(7, 21), at(8, 19), at(8, 21)};
  land.refresh();
  const auto path = land.route(at(9, 20), at(3, 20), true);
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path[1], (Cell{10, 20}));
  EXPECT_EQ(path[2], (Cell{11, 20}));
  expect_walkable(land.footpaths, path, 2);
  expect_walkable(land.nav, path);
  // A walker that may wade walks straight through instead.
  const auto wading = land.route(at(9, 20), at(3, 20));
  ASSERT_FALSE(wading.empty());
  EXPECT_LT(wading.size(), 12u);
  // A shore walker on dry land with no dry way gets nothing.
  land.bridges.clear();
  land.refresh();
  EXPECT_TRUE(land.route(at(3, 20), at(20, 20), true).empty());
}

TEST(LandRoutes, WalksToOrFromTheDockNeverWade) {
  Land land(fixture_catalog());
  land.bridges.clear();
  land.register_lots({{std::to_string(at(24, 40)), {{"kind", "market"}}}});
  ASSERT_TRUE(land.dock_tiles.count(at(25, 42)));
  EXPECT_TRUE(land.route(at(3, 20), at(25, 42)).empty());
  EXPECT_TRUE(land.route(at(25, 42), at(3, 20)).empty());
  EXPECT_FALSE(land.route(at(3, 20), at(24, 43 + 1)).empty());  // elsewhere a walker wades
  // From the water, a walk to the dock first wades out.
  const auto out = land.route(at(16, 41), at(25, 42));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), (Cell{25, 42}));
  expect_walkable(land.nav, out);
}

}  // namespace
}  // namespace vellmar
