// The town's navigation: the street mesh from row runs of impassable cells and padded bodies,
// landmark goals, and the indoor mesh with its wings and bedroom doors, baked only when the
// closed doors change.
#include "game/vellmar/town/town_navigation.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {
namespace {

bool on_mesh(const TownNavigation& nav, MapPoint p) {
  return nav.mesh().contains({p.x * WalkSurface::SCALE, p.y * WalkSurface::SCALE});
}

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct TownStreets : ::testing::Test {
  static const TownLayout& layout() {
    static const TownLayout l;
    return l;
  }
  // A row whose two westmost cells can be walked, so that the grid's west edge is open ground.
  static int open_west_row() {
    for (int y = 0; y < TownLayout::SIZE.y; ++y) {
      if (layout().passable({0, y}) && layout().passable({1, y}) && layout().passable({2, y}))
        return y;
    }
    return -1;
  }
};

TEST_F(TownStreets, ImpassableCellsComeInRowRunsAndBodiesArePaddedToWholeHundredths) {
  const std::vector<MapRect> bodies = {{{40.003, 20.5}, {1.0, 0.25}}};
  const auto source = TownNavigation::street_geometry(layout(), bodies);
  // Count the impassable cells and where their row runs begin, independently of the bake.
  int cells = 0, runs = 0;
  for (int y = TownLayout::MINE_CLEARING.position.y; y < TownLayout::SIZE.y; ++y) {
    for (int x = 0; x < TownLayout::SIZE.x; ++x) {
      if (layout().passable({x, y})) continue;
      ++cells;
      if (x == 0 || layout().passable({x - 1, y})) ++runs;
    }
  }
  ASSERT_EQ(source.traversable.size(), 1u);
  EXPECT_EQ(int(source.obstructions.size()), runs + 1);
  EXPECT_LT(runs * 4, cells) << "runs, not cells";
  // The body: grown by the clearance, its origin rounded down and far corner up to 0.01.
  const engine::nav::Outline& body = source.obstructions.back();
  EXPECT_NEAR(body[0].x, 39.87 * 1000.0, 1e-6);
  EXPECT_NEAR(body[0].y, 20.36 * 1000.0, 1e-6);
  EXPECT_NEAR(body[2].x, 41.14 * 1000.0, 1e-6);
  EXPECT_NEAR(body[2].y, 20.89 * 1000.0, 1e-6);
  // The outline, shrunk by the sliver.
  EXPECT_NEAR(source.traversable[0][0].x, -0.492 * 1000.0, 1e-6);
  EXPECT_NEAR(source.traversable[0][2].y, 63.492 * 1000.0, 1e-6);
}

TEST_F(TownStreets, TheMeshPadsBodiesButNotCells) {
  // A body on open ground: three passable cells in a row with passable rows around them.
  Cell open{-1, -1};
  for (int y = 1; y < TownLayout::SIZE.y - 1 && open.x < 0; ++y) {
    for (int x = 1; x < TownLayout::SIZE.x - 3 && open.x < 0; ++x) {
      bool all = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = 0; dx < 3; ++dx) all = all && layout().passable({x + dx, y + dy});
      }
      if (all) open = {x, y};
    }
  }
  ASSERT_GE(open.x, 0);
  const double bx = open.x + 1.0, by = open.y;
  TownNavigation nav;
  const MapRect body{{bx, by - 0.5}, {1.0, 1.0}};
  nav.build_streets(layout(), {body});
  EXPECT_EQ(nav.bakes, 1);
  EXPECT_EQ(nav.latches, -1);
  EXPECT_FALSE(on_mesh(nav, {bx - 0.12, by})) << "within the body's clearance";
  EXPECT_TRUE(on_mesh(nav, {bx - 0.15, by}));
  // A walkable cell beside an impassable one is open to its very edge (but the sliver).
  const int y = open_west_row();
  ASSERT_GE(y, 0);
  EXPECT_TRUE(on_mesh(nav, {-0.48, double(y)}));
  EXPECT_FALSE(on_mesh(nav, {-0.495, double(y)}));
  for (int x = 1; x < TownLayout::SIZE.x; ++x) {
    if (layout().passable({x - 1, 30}) && !layout().passable({x, 30})) {
      EXPECT_TRUE(on_mesh(nav, {x - 0.5 - 0.01, 30.0})) << x;
      EXPECT_FALSE(on_mesh(nav, {x - 0.5 + 0.01, 30.0})) << x;
      break;
    }
  }
}

TEST_F(TownStreets, LandmarkGoalsSnapWithinReachAndClicksDoNot) {
  TownNavigation nav;
  nav.build_streets(layout(), {});
  const int y = open_west_row();
  ASSERT_GE(y, 0);
  const MapPoint start{2.0, double(y)};
  struct Case {
    const char* what;
    MapPoint goal;
    bool landmark;
    bool found;
  };
  const Case cases[] = {
      {"on the ground", {1.0, double(y)}, false, true},
      {"on the ground, as a landmark", {1.0, double(y)}, true, true},
      {"1.5 beyond the edge, as a landmark", {-1.992, double(y)}, true, true},
      {"1.5 beyond the edge, clicked", {-1.992, double(y)}, false, false},
      {"1.9 beyond the edge, as a landmark", {-2.392, double(y)}, true, false},
  };
  for (const Case& c : cases) {
    const std::vector<MapPoint> path = nav.path(start, c.goal, c.landmark);
    EXPECT_EQ(!path.empty(), c.found) << c.what;
    if (path.empty()) continue;
    EXPECT_GT(distance(path.front(), start), 0.001) << c.what << ": the start is left out";
    if (c.landmark && c.goal.x < 0.0) {
      EXPECT_NEAR(path.back().x, -0.492, 1e-3) << c.what << ": the goal moved onto the mesh";
    } else {
      EXPECT_NEAR(distance(path.back(), c.goal), 0.0, 1e-9) << c.what;
    }
  }
}

// A hall 6 wide and 4 deep with one wing in front at its low-x corner, a table in the hall and
// two bedroom doors on a partition line.
IndoorPlan small_room() {
  IndoorPlan room;
  room.floor_parts = {{{-3.0, -2.0}, {6.0, 4.0}}, {{-3.0, 2.0}, {1.5, 1.2}}};
  // The table, and the partition along y = -1 with the two door openings left in it.
  room.furniture = {{{1.0, 0.5}, {0.8, 0.5}},
                    {{-3.0, -1.035}, {1.11, 0.07}},
                    {{-1.11, -1.035}, {2.22, 0.07}},
                    {{1.89, -1.035}, {1.11, 0.07}}};
  room.doors = {{{-1.5, -1.0}, false}, {{1.5, -1.0}, false}};
  return room;
}

TEST(TownIndoors, WingsJoinTheHallAndFurnitureKeepsItsClearance) {
  TownNavigation nav;
  nav.indoors(small_room());
  // The wing's floor reaches the hall's across the two clearances.
  EXPECT_TRUE(on_mesh(nav, {-2.25, 2.0}));
  EXPECT_FALSE(on_mesh(nav, {-1.0, 2.0})) << "the hall's front edge beside the wing";
  const std::vector<MapPoint> into_wing = nav.path({-2.25, 0.5}, {-2.25, 2.9}, false);
  ASSERT_FALSE(into_wing.empty());
  EXPECT_NEAR(distance(into_wing.back(), {-2.25, 2.9}), 0.0, 1e-9);
  // Furniture by the clearance, floor edges by the clearance.
  EXPECT_FALSE(on_mesh(nav, {0.9, 0.75}));
  EXPECT_TRUE(on_mesh(nav, {0.86, 0.75}));
  EXPECT_FALSE(on_mesh(nav, {2.9, 0.0}));
  EXPECT_TRUE(on_mesh(nav, {2.86, 0.0}));
}

TEST(TownIndoors, ClosedDoorsBlockTheirOpeningAndRebakeOnlyWhenTheyChange) {
  IndoorPlan room = small_room();
  TownNavigation nav;
  nav.indoors(room);
  nav.indoors(room);
  EXPECT_EQ(nav.bakes, 1) << "unchanged doors bake once";
  EXPECT_EQ(nav.latches, 0b11);
  EXPECT_FALSE(on_mesh(nav, {-1.5, -1.0}));
  EXPECT_FALSE(on_mesh(nav, {-1.5, -1.16}));
  EXPECT_TRUE(on_mesh(nav, {-1.5, -1.2}));
  EXPECT_TRUE(nav.path({-1.5, 1.0}, {-1.5, -1.7}, false).empty()) << "behind a closed door";
  room.doors[0].open = true;
  nav.indoors(room);
  EXPECT_EQ(nav.bakes, 2);
  EXPECT_EQ(nav.latches, 0b10);
  EXPECT_TRUE(on_mesh(nav, {-1.5, -1.0}));
  EXPECT_FALSE(nav.path({-1.5, 1.0}, {-1.5, -1.7}, false).empty());
  EXPECT_FALSE(on_mesh(nav, {1.5, -1.0})) << "the other door stays shut";
}

}  // namespace
}  // namespace vellmar
