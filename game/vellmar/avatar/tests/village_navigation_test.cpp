// The village's walk surface and routes on fixture villages: legs into obstructions, the road
// rule, rebuilds when the village changes, the town path and the coast mouth, and a surface that
// never lets the avatar stand where it does not fit.
#include "game/vellmar/avatar/village_navigation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using testing::AvatarVillage;

// Builds the walk surface of fixture villages and of a large one, and holds its routes against the
// avatar's own _fits. route brings the surface up to date with the village, then returns the
// points to walk through, ending at the goal, or nothing when there is no way. The surface may be
// tighter than _fits but never looser, as a route through a spot that does not fit would leave the
// avatar stuck. The random tests use fixed seeds, so a failure comes back on each run.
double gap(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The fixture's open grass with speeds of our choosing: grass at `grass`, paving at `road`.
struct RoadVillage : AvatarVillage {
  VillageNavigation nav;
  // Replaces the whole speed table, so no speed from the configuration leaks into the timings.
  // Earth and stone share the road speed. The refresh comes last because the land works from
  // values derived from the table and the ground.
  RoadVillage(double grass = 1.0, double road = 1.5) {
    v.land.catalog.ground_speed = {{Land::GRASS, grass},
                                   {Land::WATER, 0.5},
                                   {Land::DRY, 0.75},
                                   {Land::EARTH, road},
                                   {Land::STONE, road}};
    v.land.refresh();
  }
  // Paves columns 16 to 30, which spans the start and goal columns of each walk in the road test.
  void pave_row(int y) {
    for (int x = 16; x <= 30; ++x) v.land.ground[Land::index({x, y})] = Land::STONE;
    v.land.refresh();
  }
  // Both bounds are included. The land is refreshed once, after all cells are set.
  void grass(int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) v.land.ground[Land::index({x, y})] = Land::GRASS;
    v.land.refresh();
  }
};

TEST(VillageNavigation, LegsIntoObstructionsAreEmptyUnlessTheirEndIsNear) {
  RoadVillage w;
  const int tile = Land::index({25, 30});
  FieldNodes::set_spot(tile, "tree");
  const MapPoint tree = FieldNodes::deposit_point(tile);
  const double r = FieldNodes::solid_radius("tree", tile);
  ASSERT_GT(r, 0.1);
  w.wall({25, 26});
  // _leg is called directly here, not through route, so the surface is built by hand, and only
  // after the tree and the wall are in place.
  w.nav.rebuild(w.avatar);
  struct Case {
    const char* name;
    MapPoint goal;
    bool reached;
  };
  // A goal slightly inside an obstruction's margin is still accepted; one deep inside is not. The
  // wall's cell ends at y = 26.5 and its margin reaches PAD further, so the last goal lies 0.02
  // inside the margin.
  const std::vector<Case> cases{
      {"the tree's centre", tree, false},
      {"just inside the tree's disk", {tree.x + r - 0.01, tree.y}, true},
      {"just outside it", {tree.x + r + 0.03, tree.y}, true},
      {"a wall cell", {25, 26}, false},
      {"a hair inside the wall's pad", {25, 26.5 + VillageNavigation::PAD - 0.02}, true},
  };
  for (const Case& c : cases) {
    const std::vector<MapPoint> leg = w.nav._leg({22, 30}, c.goal);
    EXPECT_EQ(!leg.empty(), c.reached) << c.name;
    if (!leg.empty()) {
      // Even when the goal lies a little off the surface, the leg ends at the goal asked for and
      // not at the nearest surface point.
      EXPECT_EQ(leg.back(), c.goal) << c.name;
    }
  }
}

TEST(VillageNavigation, RoadsAreTakenOnlyOnLongWalksThatTheyMakeFaster) {
  // Road along row 25; the walk runs along row 26, one cell off it.
  struct Case {
    const char* name;
    double grass, road, from, to;
    bool by_road;
  };
  // The first two cases share their speeds and differ by 0.2 cells, so length alone decides
  // between them. The last two share the length and differ in road speed, so there the gain
  // decides. In the third, 12 cells of grass take 12 s, while the road takes 8 s and at most 2 s
  // for getting on and off.
  const std::vector<Case> cases{
      {"2.9 cells, road three times as fast", 0.5, 1.5, 20, 22.9, false},
      {"3.1 cells, road three times as fast", 0.5, 1.5, 20, 23.1, true},
      {"12 cells, road half as fast again", 1.0, 1.5, 18, 30, true},
      {"12 cells, road 4.7 % faster", 1.0, 1.25, 18, 30, true},
      {"12 cells, road 1.1 % faster", 1.0, 1.2, 18, 30, false},
  };
  for (const Case& c : cases) {
    RoadVillage w(c.grass, c.road);
    w.pave_row(25);
    w.put({c.from, 26});
    const MapPoint goal{c.to, 26};
    const std::vector<MapPoint> route = w.nav.route(w.avatar, goal);
    ASSERT_FALSE(route.empty()) << c.name;
    EXPECT_EQ(route.back(), goal) << c.name;
    if (c.by_road) {
      // Onto the road, along it, and off to the goal.
      ASSERT_EQ(route.size(), 3u) << c.name;
      EXPECT_EQ(route[0], (MapPoint{c.from, 25})) << c.name;
      // The walk leaves the road at the centre of the goal's column: 23.1 rounds to 23.
      EXPECT_EQ(route[1], (MapPoint{std::round(c.to), 25})) << c.name;
    } else {
      EXPECT_EQ(route, std::vector<MapPoint>{goal}) << c.name;
    }
    // Without road preference the walk is always the straight one.
    EXPECT_EQ(w.nav.route(w.avatar, goal, false), std::vector<MapPoint>{goal}) << c.name;
  }
}

TEST(VillageNavigation, TheSurfaceFollowsTheVillageAtTheNextQuery) {
  // An obstacle appears on (or leaves) the straight way from (22, 30) to (28, 30).
  const int tile = Land::index({25, 30});
  // Site numbers count the cells several times over; the remainder by CELL_COUNT is the cell, here
  // the same one the tree and the wall use.
  const int locker_site = 2 * Land::CELL_COUNT + tile;
  struct Case {
    const char* name;
    std::function<void(RoadVillage&)> before, change;
    bool straight_after;
  };
  auto plant = [tile](RoadVillage&) { FieldNodes::set_spot(tile, "tree"); };
  const std::vector<Case> cases{
      {"a tree felled", plant,
       [tile](RoadVillage& w) {
         w.v.player["nodes"][std::to_string(tile)] = 0;
         // The surface does not look at the nodes themselves. This counter is what tells it that a
         // resource has changed, so code that changes a node must raise it too.
         ++w.v.player_resource_revision;
       },
       true},
      {"a wall raised", nullptr,
       [](RoadVillage& w) {
         w.wall({25, 30});
       },
       false},
      {"a chest set down", nullptr,
       [locker_site](RoadVillage& w) {
         // Written straight into the houses with no counter raised here, and the surface still has
         // to notice.
         w.v.houses[std::to_string(locker_site)] = engine::Value{{"kind", "locker"}};
       },
       false},
  };
  for (const Case& c : cases) {
    RoadVillage w;
    if (c.before) c.before(w);
    w.put({22, 30});
    const MapPoint goal{28, 30};
    // This query also builds the surface in its old state. Without it, the second query would
    // build from scratch and show nothing about rebuilding.
    const bool straight_before = w.nav.route(w.avatar, goal, false).size() == 1;
    EXPECT_NE(straight_before, c.straight_after) << c.name;
    c.change(w);
    const std::vector<MapPoint> after = w.nav.route(w.avatar, goal, false);
    ASSERT_FALSE(after.empty()) << c.name;
    EXPECT_EQ(after.size() == 1, c.straight_after) << c.name;
    // revision keeps the key the surface was built for, so equality means it matches the village
    // as it now stands.
    EXPECT_EQ(w.nav.revision, VillageNavigation::key_of(w.avatar)) << c.name;
  }
  // A spot changed without the revision is not seen: the surface is never rebuilt per query.
  RoadVillage w;
  FieldNodes::set_spot(tile, "tree");
  w.put({22, 30});
  ASSERT_GT(w.nav.route(w.avatar, {28, 30}, false).size(), 1u);
  w.v.player["nodes"][std::to_string(tile)] = 0;
  // The tree is felled, yet the route still bends around it, because the key has not changed.
  EXPECT_GT(w.nav.route(w.avatar, {28, 30}, false).size(), 1u);
}

TEST(VillageNavigation, TheTownPathAndTheCoastMouthAreReached) {
  RoadVillage w;
  // Opens the ground on the map side of both exits, so that a route can lead from the start to
  // cells beyond the edge.
  w.grass(0, 6, 5, 10);
  w.grass(1, 6, 42, 47);
  struct Case {
    const char* name;
    MapPoint from, goal;
  };
  const std::vector<Case> cases{
      {"the town path", {2, 7.5}, {-3.5, 7.6}},
      {"the coast mouth", {4, 44}, {3.5, 49.6}},
  };
  for (const Case& c : cases) {
    w.put(c.from);
    // Makes sure the goal itself is a place to stand, so that an empty route would be the
    // navigation's doing.
    ASSERT_TRUE(w.avatar._fits(c.goal)) << c.name;
    const std::vector<MapPoint> route = w.nav.route(w.avatar, c.goal);
    ASSERT_FALSE(route.empty()) << c.name;
    EXPECT_EQ(route.back(), c.goal) << c.name;
  }
  // A goal where the avatar does not fit has no route.
  w.put({22, 30});
  EXPECT_TRUE(w.nav.route(w.avatar, {-8, 7.5}).empty());
}

TEST(VillageNavigation, DisksEncloseTheirCircleWithRoomToSpare) {
  struct Case {
    double radius;
    std::size_t vertices;
  };
  // Up to 0.45 the disc has 16 sides, from 0.46 it has 32. More sides keep the corners close to
  // the circle: at 0.49 they reach about 0.494 with 32 sides, where 16 would take them to 0.502,
  // past half a cell.
  for (const Case c : {Case{0.25, 16}, Case{0.45, 16}, Case{0.46, 32}, Case{0.49, 32}}) {
    const engine::nav::Outline d = VillageNavigation::disk({3, 4}, c.radius);
    ASSERT_EQ(d.size(), c.vertices);
    for (std::size_t k = 0; k < d.size(); ++k) {
      const engine::nav::Point a = d[k], b = d[(k + 1) % d.size()];
      const MapPoint mid{(a.x + b.x) / 2 / WalkSurface::SCALE,
                         (a.y + b.y) / 2 / WalkSurface::SCALE};
      // The middle of a side is the polygon's nearest point to the centre. With that 0.002 outside
      // the radius the whole circle lies within, so the surface cut around it never touches the
      // real disc.
      EXPECT_NEAR(gap(mid, {3, 4}), c.radius + 0.002, 1e-9) << c.radius;
    }
  }
  // A box is given by its corner and its size, not by two corners: x runs from 1 to 1 + 3, y from
  // 2 to 2 + 4, each times 1000.
  EXPECT_EQ(WalkSurface::box({{1, 2}, {3, 4}}),
            (engine::nav::Outline{{1000, 2000}, {4000, 2000}, {4000, 6000}, {1000, 6000}}));
}

TEST(VillageNavigation, TheAvatarFitsEverywhereOnTheLargeVillagesSurface) {
  // Declared before the village, so it is destroyed after it and the configuration stays in force
  // for the village's whole life.
  testing::VillageScope config;
  Village v{5};
  testing::build_large_village(v);
  Pioneer avatar;
  avatar.start(v, nullptr);
  VillageNavigation nav;
  nav.rebuild(avatar);
  ASSERT_FALSE(nav.mesh().empty());
  ASSERT_FALSE(nav.roads.empty());
  std::uint32_t seed = 99;
  int on_surface = 0;
  for (int k = 0; k < 6000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1. The shift by
    // half a cell covers the outer cells fully, as their centres lie on whole coordinates.
    const double x = -0.5 + (seed >> 8) / double(1 << 24) * Land::W;
    seed = seed * 1664525u + 1013904223u;
    const double y = -0.5 + (seed >> 8) / double(1 << 24) * Land::H;
    // Points off the surface are skipped even where the avatar would fit, since the surface is
    // allowed to leave out room but not to add any.
    if (!nav.mesh().contains({x * WalkSurface::SCALE, y * WalkSurface::SCALE})) continue;
    ++on_surface;
    EXPECT_TRUE(avatar._fits({x, y})) << x << ", " << y;
  }
  // Guards against passing on an almost empty surface, where hardly any point would have been
  // tested.
  EXPECT_GT(on_surface, 1000);
}

TEST(VillageNavigation, EveryLegOfRoutesOnTheLargeVillageIsPassable) {
  testing::VillageScope config;
  Village v{5};
  testing::build_large_village(v);
  Pioneer avatar;
  avatar.start(v, nullptr);
  VillageNavigation nav;
  std::uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  auto random_fit = [&] {
    for (;;) {
      // Values in braces are evaluated from left to right, so x always takes the first draw and
      // the sequence of points stays the same.
      const MapPoint p{-0.5 + next() * Land::W, -0.5 + next() * Land::H};
      if (avatar._fits(p)) return p;
    }
  };
  int routes = 0, legs = 0;
  for (int k = 0; k < 120; ++k) {
    const MapPoint from = random_fit(), goal = random_fit();
    // The route starts from the player's stored position, so writing it here places the avatar
    // without walking it there.
    v.player["x"] = from.x;
    v.player["y"] = from.y;
    const std::vector<MapPoint> route = nav.route(avatar, goal);
    // Two places that fit need not be connected, so no route is a valid answer; the count after
    // the loop makes sure that most pairs have one.
    if (route.empty()) continue;
    ++routes;
    MapPoint at = from;
    for (const MapPoint leg : route) {
      ++legs;
      // Checks the leg at steps of at most 0.05 cells: a leg of 1 cell gets 20 points, a very
      // short one still 2. The starting point is left out, as it was tested as the end of the leg
      // before.
      const int n = std::max(2, int(std::ceil(gap(at, leg) / 0.05)));
      for (int i = 1; i <= n; ++i) {
        const double f = double(i) / n;
        const MapPoint p{at.x + (leg.x - at.x) * f, at.y + (leg.y - at.y) * f};
        ASSERT_TRUE(avatar._fits(p)) << "leg " << at.x << "," << at.y << " -> " << leg.x << ","
                                     << leg.y << " blocked at " << p.x << "," << p.y;
      }
      at = leg;
    }
  }
  EXPECT_GT(routes, 60);
  // Holds only if some route has more than one leg, so that turns around obstructions are tested
  // as well as straight walks.
  EXPECT_GT(legs, routes);
}

}  // namespace
}  // namespace vellmar
