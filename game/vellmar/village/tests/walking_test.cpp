// Walking: the route memo, detours around standing spots, pace factors and the walking step.
#include "game/vellmar/village/walking.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;
using testing::StockTest;

// Walks over bare land (cleared before the village is made), so a route's shape is the cells'
// alone.
class WalkingTest : private testing::NoSpots, public StockTest {};

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from c to the segment a-b.
double segment_distance(MapPoint a, MapPoint b, MapPoint c) {
  const double dx = b.x - a.x, dy = b.y - a.y, span = dx * dx + dy * dy;
  const double t =
      span > 0 ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / span, 0.0, 1.0) : 0.0;
  return distance({a.x + t * dx, a.y + t * dy}, c);
}

SpotLookup spot_at(int cell, StandingSpot spot) {
  return [=](int i) { return i == cell ? std::optional(spot) : std::nullopt; };
}

TEST(WalkingPoints, BendAroundAStandingSpotOnAPolygonThatClearsIt) {
  const std::vector<Cell> route{{2, 20}, {3, 20}, {4, 20}};
  struct Case {
    double radius;
    std::size_t corners;  // polygon corners passed on a straight crossing: half the sides + 1
  };
  for (const Case c : {Case{0.32, 5}, Case{0.4, 9}, Case{0.46, 17}}) {
    const MapPoint tree{3.02, 19.97};
    const auto points =
        walking_points(route, {2.0, 20.0}, {}, spot_at(at(3, 20), {tree, c.radius}));
    // The entry midpoint, the corners, the exit midpoint and the end of the walk.
    ASSERT_EQ(points.size(), c.corners + 3) << c.radius;
    EXPECT_EQ(points.front(), (MapPoint{2.5, 20.0}));
    EXPECT_EQ(points[points.size() - 2], (MapPoint{3.5, 20.0}));
    EXPECT_EQ(points.back(), (MapPoint{4.0, 20.0}));
    MapPoint from{2.0, 20.0};
    for (MapPoint p : points) {
      EXPECT_GE(segment_distance(from, p, tree), c.radius) << c.radius;
      from = p;
    }
  }
}

TEST(WalkingPoints, OpenCellsAreWalkedStraight) {
  const std::vector<Cell> route{{2, 20}, {3, 20}, {4, 20}};
  // On the line toward the next cell the first centre is skipped; off it, it is walked to.
  EXPECT_EQ(walking_points(route, {2.0, 20.0}, {}, {}),
            (std::vector<MapPoint>{{3.0, 20.0}, {4.0, 20.0}}));
  EXPECT_EQ(walking_points(route, {1.8, 20.3}, {}, {}),
            (std::vector<MapPoint>{{2.0, 20.0}, {3.0, 20.0}, {4.0, 20.0}}));
  // A felled spot (no radius) is walked through.
  EXPECT_EQ(walking_points(route, {2.0, 20.0}, {}, spot_at(at(3, 20), {{3.0, 20.0}, 0.0})),
            (std::vector<MapPoint>{{3.0, 20.0}, {4.0, 20.0}}));
  // An end offset into the next cell adds that cell.
  EXPECT_EQ(walking_points(route, {2.0, 20.0}, {0.7, 0.0}, {}),
            (std::vector<MapPoint>{{3.0, 20.0}, {4.0, 20.0}, {4.7, 20.0}}));
  EXPECT_TRUE(walking_points({}, {2.0, 20.0}, {}, {}).empty());
}

TEST(WalkingPoints, AnEndInsideTheSpotIsPushedOut) {
  const std::vector<Cell> route{{2, 20}, {3, 20}};
  const auto points =
      walking_points(route, {2.0, 20.0}, {0.1, 0.0}, spot_at(at(3, 20), {{3.0, 20.0}, 0.32}));
  ASSERT_FALSE(points.empty());
  const double corner = 0.321 / std::cos(3.14159265358979323846 / 8);
  EXPECT_NEAR(points.back().x, 3.0 + corner, 1e-9);
  EXPECT_NEAR(points.back().y, 20.0, 1e-9);
}

TEST_F(WalkingTest, PaceFactors) {
  build(0, 30, "warehouse");
  struct Case {
    double hp;
    const char* trait;
    const char* cargo;
    bool freight_yard;
    double pace;
  };
  const double base = Village::WALK_CELLS_PER_SECOND;
  const Case cases[] = {
      {100, "", "", false, base},
      {50, "hauling", "", false, base * 0.64 * 1.22},
      {60, "farming", "wood", false, base},
      {59.9, "", "wood", true, base * 0.64 * 1.4},
      {100, "hauling", "", true, base * 1.22},
  };
  for (const Case& c : cases) {
    if (c.freight_yard && village.sites("freight").empty()) build(4, 30, "freight");
    ResidentRecord p = village.actor(11, "p", at(2, 20));
    p["hp"] = c.hp;
    p["trait"] = c.trait;
    p["cargo"] = c.cargo;
    EXPECT_DOUBLE_EQ(pace(village, p), c.pace) << c.hp << " " << c.trait << " " << c.cargo;
  }
}

TEST_F(WalkingTest, StepsCoverThePaceTimesTheGroundSpeed) {
  ResidentRecord p = village.actor(11, "p", at(2, 20));
  p["hp"] = 50.0;
  p["trait"] = "hauling";
  EXPECT_FALSE(step_to(village, p, at(2, 26), 1.0));
  EXPECT_NEAR(engine::get_real(p, "y"), 20.0 + 0.88 * 0.64 * 1.22, 1e-9);
  EXPECT_EQ(engine::get_real(p, "x"), 2.0);
  EXPECT_TRUE(engine::get_bool(p, "moving"));
  EXPECT_EQ(engine::get_int(p, "goal"), at(2, 26));
  // Going down the map is going left and down the screen: facing left, seen from the front.
  EXPECT_EQ(engine::get_int(p, "face"), 1);
  EXPECT_FALSE(engine::get_bool(p, "rear"));

  // Arriving leaves the rest of the step on site.
  EXPECT_TRUE(step_to(village, p, at(2, 26), 100.0));
  EXPECT_EQ(engine::get_real(p, "y"), 26.0);
  const double spare = engine::get_real(village.journeys.at(11), "on_site_time");
  EXPECT_GT(spare, 90.0);
  EXPECT_TRUE(step_to(village, p, at(2, 26), 0.05));
  EXPECT_FALSE(engine::get_bool(p, "moving"));
  EXPECT_DOUBLE_EQ(engine::get_real(village.journeys.at(11), "on_site_time"), 0.05);

  // Going up the map: right and up the screen, seen from behind.
  EXPECT_FALSE(step_to(village, p, at(2, 22), 0.5));
  EXPECT_EQ(engine::get_int(p, "face"), -1);
  EXPECT_TRUE(engine::get_bool(p, "rear"));
}

TEST_F(WalkingTest, JourneysArePlannedAgainWhenWhatTheyDependOnChanges) {
  ResidentRecord p = village.actor(11, "p", at(2, 20));
  const auto planned_next = [&] { return engine::get_int(village.journeys.at(11), "next"); };
  ASSERT_FALSE(step_to(village, p, at(2, 26), 1.5));
  ASSERT_EQ(planned_next(), 1);
  ASSERT_FALSE(step_to(village, p, at(2, 26), 0.1));
  EXPECT_EQ(planned_next(), 1);  // undisturbed: the same plan goes on

  village.player_resource_revision += 1;  // a spot was felled
  ASSERT_FALSE(step_to(village, p, at(2, 26), 0.1));
  EXPECT_EQ(planned_next(), 0);
  EXPECT_EQ(engine::get_int(village.journeys.at(11), "resources"),
            village.player_resource_revision);
  ASSERT_FALSE(step_to(village, p, at(2, 26), 1.5));

  p["x"] = 2.2;  // nudged by another rule
  ASSERT_FALSE(step_to(village, p, at(2, 26), 0.1));
  EXPECT_EQ(planned_next(), 0);
  ASSERT_FALSE(step_to(village, p, at(2, 26), 1.5));

  ASSERT_FALSE(step_to(village, p, at(2, 26), 0.1, false, {0.2, 0.0}));  // another end point
  EXPECT_EQ(planned_next(), 0);
  ASSERT_FALSE(step_to(village, p, at(2, 26), 1.5, false, {0.2, 0.0}));

  village.land.refresh();  // the land changed: every plan and route is dropped
  EXPECT_EQ(village.routes.empty(), false);
  ASSERT_FALSE(step_to(village, p, at(2, 26), 0.1, false, {0.2, 0.0}));
  EXPECT_EQ(planned_next(), 0);
  EXPECT_EQ(village.nav_version, village.land.revision);
  EXPECT_EQ(village.routes.size(), 1u);
}

TEST_F(WalkingTest, NoRouteLeavesTheActorWhereItIs) {
  ResidentRecord p = village.actor(11, "p", at(2, 20));
  village.land.blocked = {at(2, 26)};
  village.land.refresh();
  EXPECT_FALSE(step_to(village, p, at(2, 26), 1.0));
  EXPECT_EQ(engine::get_real(p, "y"), 20.0);
  EXPECT_FALSE(engine::get_bool(p, "moving"));
  EXPECT_EQ(village.journeys.count(11), 0u);
  p["x"] = -3.0;  // off the map
  EXPECT_FALSE(step_to(village, p, at(2, 22), 1.0));
  EXPECT_EQ(current(village, p), -1);
  EXPECT_EQ(engine::get_real(p, "x"), -3.0);
}

TEST_F(WalkingTest, CurrentCellRoundsHalvesAwayFromZero) {
  ResidentRecord p = village.actor(11, "p", at(2, 20));
  struct Case {
    double x, y;
    int cell;
  };
  for (const Case c :
       {Case{2.5, 20.49, at(3, 20)}, Case{2.49, 19.5, at(2, 20)}, Case{-0.5, 3.0, -1},
        Case{-0.49, 3.0, at(0, 3)}, Case{31.49, 47.49, at(31, 47)}, Case{31.5, 3.0, -1}}) {
    p["x"] = c.x;
    p["y"] = c.y;
    EXPECT_EQ(current(village, p), c.cell) << c.x << "," << c.y;
  }
}

TEST_F(WalkingTest, RoutesAreSearchedOncePerKeyAndLandRevision) {
  const std::vector<Cell>& first = cached_route(village, at(2, 20), at(2, 26), true);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(&cached_route(village, at(2, 20), at(2, 26), true), &first);
  EXPECT_EQ(village.routes.size(), 1u);
  cached_route(village, at(2, 20), at(2, 26), false);
  EXPECT_EQ(village.routes.size(), 2u);
  village.journeys[5] = Value::object();
  village.land.refresh();
  cached_route(village, at(2, 20), at(2, 26), true);
  EXPECT_EQ(village.routes.size(), 1u);
  EXPECT_TRUE(village.journeys.empty());
}

}  // namespace
}  // namespace vellmar
