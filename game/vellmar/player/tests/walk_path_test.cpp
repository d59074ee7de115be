// WalkPath: planning against walkability and speed hooks, the planner's tie order and sample
// cache, corners, and the follower's tolerance and stall rule.
#include "game/vellmar/player/walk_path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "game/vellmar/player/walk_lattice.hpp"

namespace vellmar {
namespace {

// A bounded room with optional walls (rectangles refused).
struct Room {
  double x0 = -5, y0 = -5, x1 = 5, y1 = 5;
  std::vector<MapRect> walls;
  bool operator()(MapPoint p) const {
    if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
    for (const MapRect& w : walls)
      if (p.x >= w.left() && p.x <= w.right() && p.y >= w.top() && p.y <= w.bottom()) return false;
    return true;
  }
};

double polyline(MapPoint start, const std::vector<MapPoint>& points) {
  double total = 0;
  for (const MapPoint p : points) {
    total += std::hypot(p.x - start.x, p.y - start.y);
    start = p;
  }
  return total;
}

TEST(WalkPath, RefusedGoalsAnswerFalseAndLeaveNoPoints) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Room room;
  // A closed box inside the room: walkable inside, but walled all round.
  Room boxed;
  boxed.walls = {{{1.5, 1.5}, {3, 0.3}},
                 {{1.5, 4.2}, {3, 0.3}},
                 {{1.5, 1.5}, {0.3, 3}},
                 {{4.2, 1.5}, {0.3, 3}}};
  struct Case {
    const char* name;
    const Room& room;
    MapPoint goal;
  };
  const std::vector<Case> cases{
      {"refused", room, {9, 0}},
      {"infinite", room, {inf, 0}},
      {"not a number", room, {0, nan}},
      {"walled in", boxed, {3, 3}},
  };
  for (const Case& c : cases) {
    WalkPath path;
    path.points = {{1, 1}};
    path.index = 1;
    EXPECT_FALSE(path.plan({-3, -3}, c.goal, c.room)) << c.name;
    EXPECT_TRUE(path.points.empty()) << c.name;
    EXPECT_EQ(path.index, 0u) << c.name;
    EXPECT_FALSE(path.active()) << c.name;
  }
}

TEST(WalkPath, ClearGoalsAreOneSegmentAndWallsAreWalkedRound) {
  const Room room;
  WalkPath path;
  // Within 1.42 steps of the start: the goal alone, off the grid.
  ASSERT_TRUE(path.plan({0, 0}, {0.5, 0.5}, room));
  EXPECT_EQ(path.points, (std::vector<MapPoint>{{0.5, 0.5}}));
  ASSERT_TRUE(path.plan({0.1, 0.1}, {0.6, -0.4}, room, {}, 1.0, 0.5));
  EXPECT_EQ(path.points, (std::vector<MapPoint>{{0.6, -0.4}}));
  // A long straight plan along the grid keeps only the goal.
  ASSERT_TRUE(path.plan({-4, 0}, {4, 0}, room));
  EXPECT_EQ(path.points, (std::vector<MapPoint>{{4, 0}}));
  ASSERT_TRUE(path.plan({-4, -4}, {4, 4}, room));
  EXPECT_EQ(path.points, (std::vector<MapPoint>{{4, 4}}));

  // A wall across the way: the waypoints go round it and every leg is clear.
  Room walled;
  walled.walls = {{{-0.2, -5}, {0.4, 8}}};
  ASSERT_TRUE(path.plan({-3, 0}, {3, 0}, walled));
  ASSERT_GE(path.points.size(), 2u);
  EXPECT_EQ(path.points.back(), (MapPoint{3, 0}));
  WalkPath::Samples samples;
  MapPoint from{-3, 0};
  for (const MapPoint p : path.points) {
    EXPECT_TRUE(std::isfinite(WalkPath::segment_cost(from, p, walled, {}, samples)));
    from = p;
  }
  // Round the wall's end at y = 3, no farther than the grid's diagonal steps make it.
  EXPECT_LT(polyline({-3, 0}, path.points), 10.0);
}

TEST(WalkPath, EqualEstimatesAreTakenOldestFirst) {
  // A wall straight across the way: round either end costs the same. Of the tied rows the older
  // ones lead round the end first tried (left, then up), which the plan keeps.
  struct Case {
    MapRect wall;
    MapPoint start, goal;
    std::vector<MapPoint> points;
  };
  const std::vector<Case> cases{
      {{{-1.7, -0.2}, {3.4, 0.4}}, {0, -2}, {0, 2}, {{-2, 0}, {0, 2}}},
      {{{-0.2, -1.7}, {0.4, 3.4}}, {-2, 0}, {2, 0}, {{0, -2}, {2, 0}}},
  };
  for (const Case& c : cases) {
    Room room;
    room.walls = {c.wall};
    WalkPath path;
    ASSERT_TRUE(path.plan(c.start, c.goal, room));
    EXPECT_EQ(path.points, c.points);
  }
}

TEST(WalkPath, OpenRowsComeOutSmallestEstimateFirstAndOldestAmongEquals) {
  // Rows go in and out in short runs, so the heap is taken from at small sizes again and again
  // and a row sinks to a parent of one, two or three children as often as to one of four; the
  // estimates repeat so that ties are common.
  walk::OpenRows open;
  std::vector<std::pair<double, std::int64_t>> waiting;  // estimate, insertion number
  std::int64_t inserted = 0;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  for (int round = 0; round < 400; ++round) {
    const int puts = 1 + static_cast<int>(next() % 12), takes = static_cast<int>(next() % 12);
    for (int k = 0; k < puts; ++k) {
      const double estimate = static_cast<double>(next() % 13) * 0.5;
      open.insert(estimate, estimate, inserted, 0);
      waiting.push_back({estimate, inserted++});
    }
    for (int k = 0; k < takes && !waiting.empty(); ++k) {
      const auto first = std::min_element(waiting.begin(), waiting.end());
      const walk::Row row = open.take();
      ASSERT_EQ(row.estimate, first->first) << "round " << round;
      ASSERT_EQ(row.i, first->second) << "round " << round;
      waiting.erase(first);
    }
  }
  while (!waiting.empty()) {
    const auto first = std::min_element(waiting.begin(), waiting.end());
    ASSERT_EQ(open.take().i, first->second);
    waiting.erase(first);
  }
  EXPECT_TRUE(open.empty());
}

TEST(WalkPath, SpeedHookAndSampleCache) {
  // A fast lane along y = 2: with it the walk leaves the straight line for the lane.
  const Room room;
  auto speed = [](MapPoint p) { return std::abs(p.y - 2.0) < 0.3 ? 3.0 : 1.0; };
  std::map<std::pair<double, double>, int> asked;
  auto counted = [&](MapPoint p) {
    ++asked[{p.x, p.y}];
    return room(p);
  };
  WalkPath path;
  ASSERT_TRUE(path.plan({-4, 0.5}, {4, 0.5}, counted, speed, 3.0));
  bool on_lane = false;
  for (const MapPoint p : path.points) on_lane = on_lane || std::abs(p.y - 2.0) < 0.3;
  EXPECT_TRUE(on_lane);
  // Every sample point is asked once per search (the goal also once before it).
  for (const auto& [p, n] : asked)
    EXPECT_EQ(n, (p == std::pair{4.0, 0.5} ? 2 : 1)) << p.first << ", " << p.second;
  // Without the hook the same walk stays straight.
  ASSERT_TRUE(path.plan({-4, 0.5}, {4, 0.5}, room));
  EXPECT_EQ(path.points, (std::vector<MapPoint>{{4, 0.5}}));

  WalkPath::Samples samples;
  EXPECT_NEAR(WalkPath::segment_cost({0, 0}, {1, 0}, room, {}, samples), 1.0, 1e-12);
  EXPECT_EQ(samples.size(), 8u);  // ceil(1 / 0.14) samples, the start not among them
  EXPECT_NEAR(WalkPath::segment_cost({0, 2}, {1, 2}, room, speed, samples), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(WalkPath::segment_cost(
                  {0, 0}, {1, 0}, room, [](MapPoint) { return 0.0; }, samples),
              1.0, 1e-12);  // cached rates stand for the whole search
  WalkPath::Samples fresh;
  EXPECT_NEAR(WalkPath::segment_cost(
                  {0, 0}, {1, 0}, room, [](MapPoint) { return 0.0; }, fresh),
              100.0, 1e-9);  // rates never below 0.01
  EXPECT_TRUE(std::isinf(WalkPath::segment_cost({4, 0}, {6, 0}, room, {}, fresh)));
}

TEST(WalkPath, EveryPointIsAskedOnceWithOrWithoutASpeedHook) {
  // A speed hook that answers 1 everywhere changes no cost, so the plan and the points it asks
  // must be the same as without one; and no point may be asked twice in one search. Floors with
  // walls to go round (so steps are walked both ways), odd starts and steps whose points round
  // off the lattice, long steps with many samples each, and goals on and off the lattice.
  struct Case {
    const char* name;
    Room room;
    MapPoint start, goal;
    double step;
  };
  Room walled{-1, -1, 11, 11, {{{-1, 4.8}, {9.5, 0.4}}, {{2.5, 7}, {0.3, 4}}}};
  Room pillars{-3.5, -2.5, 6, 7, {}};
  for (double x = -3; x < 6; x += 2)
    for (double y = -2; y < 7; y += 2) pillars.walls.push_back({{x, y}, {0.35, 0.35}});
  const std::vector<Case> cases{
      {"walled, half steps", walled, {1, 1}, {1, 9}, 0.5},
      {"walled, odd start", walled, {0.1, 0.37}, {1.05, 9.93}, 0.12},
      {"walled, goal off the lattice", walled, {0.3, 0.9}, {4.41, 10.2}, 0.4},
      {"walled, long steps", walled, {0, 0}, {0.5, 9}, 1.7},
      {"pillars, below zero", pillars, {-3.3, -2.1}, {5.6, 6.6}, 0.18},
      {"pillars, goal on the lattice", pillars, {-3, -2}, {4.5, 5.5}, 0.5},
  };
  for (const Case& c : cases) {
    std::map<std::pair<double, double>, int> asked[2];
    std::vector<MapPoint> points[2];
    for (int hooked = 0; hooked < 2; ++hooked) {
      auto counted = [&](MapPoint p) {
        ++asked[hooked][{p.x + 0.0, p.y + 0.0}];
        return c.room(p);
      };
      WalkPath path;
      ASSERT_TRUE(hooked ? path.plan(
                               c.start, c.goal, counted, [](MapPoint) { return 1.0; }, 1.0, c.step)
                         : path.plan(c.start, c.goal, counted, {}, 1.0, c.step))
          << c.name;
      points[hooked] = path.points;
      for (const auto& [p, n] : asked[hooked])
        EXPECT_EQ(n, (p == std::pair{c.goal.x, c.goal.y} ? 2 : 1))
            << c.name << (hooked ? " (hooked) " : " ") << p.first << ", " << p.second;
    }
    EXPECT_EQ(points[0], points[1]) << c.name;
    EXPECT_EQ(asked[0].size(), asked[1].size()) << c.name;
    EXPECT_TRUE(asked[0] == asked[1]) << c.name;
  }
}

TEST(WalkPath, CornersKeepTurningPointsAndTheGoal) {
  struct Case {
    std::vector<MapPoint> path, corners;
  };
  const std::vector<Case> cases{
      {{}, {}},
      {{{1, 0}, {2, 0}, {3, 0}}, {{3, 0}}},
      {{{1, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{2, 0}, {2, 2}}},
      {{{0.5, 0.5}, {1, 1}, {1.5, 1}, {2, 1}, {2.5, 1.5}}, {{1, 1}, {2, 1}, {2.5, 1.5}}},
      {{{0, 0}, {1, 0}}, {{1, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(WalkPath::corners({0, 0}, c.path), c.corners);
}

TEST(WalkPath, FollowingStepsOnAndDropsAHeldWalker) {
  WalkPath path;
  EXPECT_TRUE(path.final_step());
  EXPECT_FALSE(path.active());
  EXPECT_EQ(path.advance({0, 0}, 0.1), (MapPoint{0, 0}));

  path.points = {{1, 0}, {1, 1}};
  EXPECT_FALSE(path.final_step());
  // Within the tolerance of the first point: steer to the second.
  const MapPoint to_second = path.advance({0.95, 0}, 0.1);
  EXPECT_EQ(path.index, 1u);
  EXPECT_TRUE(path.final_step());
  EXPECT_NEAR(to_second.x, 0.05, 1e-12);
  EXPECT_NEAR(to_second.y, 1.0, 1e-12);
  // Held in place: still steering at 0.8 s, dropped past it.
  for (int k = 0; k < 8; ++k) EXPECT_NE(path.advance({0.95, 0}, 0.1), (MapPoint{0, 0})) << k;
  path.stalled = 0.8;
  EXPECT_EQ(path.advance({0.95, 0.01}, 0.0001), (MapPoint{0, 0}));
  EXPECT_FALSE(path.active());
  EXPECT_TRUE(path.points.empty());
  EXPECT_EQ(path.stalled, 0.0);
  EXPECT_EQ(path.advance({0.95, 0}, 0.1), (MapPoint{0, 0}));

  // A walker that keeps moving more than 0.015 is never dropped.
  path.points = {{10, 0}};
  for (int k = 0; k < 100; ++k) path.advance({k * 0.02, 0}, 0.5);
  EXPECT_TRUE(path.active());
  path.advance({10, 0.05}, 0.1, 0.08);
  EXPECT_FALSE(path.active());
  EXPECT_TRUE(path.final_step());
}

}  // namespace
}  // namespace vellmar
