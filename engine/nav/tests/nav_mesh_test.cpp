// The navigation surface: its area under overlapping and shared outlines, its agreement with the
// outlines point by point, and its corner paths, nearest points and unreachable goals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/nav/nav_mesh.hpp"

namespace engine::nav {
namespace {

// Counter-clockwise with y up, provided x0 < x1 and y0 < y1.
Outline rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Outline reversed(Outline o) {
  std::reverse(o.begin(), o.end());
  return o;
}

// The corners lie on the circle, so the polygon is slightly smaller than the true disk.
Outline disk(double cx, double cy, double r, int n) {
  Outline o;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * k / n;
    o.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return o;
}

double length(const std::vector<Point>& path) {
  double total = 0;
  for (std::size_t i = 1; i < path.size(); ++i)
    total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  return total;
}

// Even-odd inside test of one simple polygon.
bool inside(const Outline& o, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    // The half-open comparison counts a vertex shared by two edges once, and skips horizontal
    // edges, so the division never meets a zero height.
    if ((o[i].y > p.y) != (o[j].y > p.y) &&
        p.x < (o[j].x - o[i].x) * (p.y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
      in = !in;
  }
  return in;
}

TEST(NavMesh, AreaIsTheUnionOfTraversableMinusTheUnionOfObstructions) {
  struct Case {
    const char* name;
    std::vector<Outline> walk, block;
    double area;
  };
  // The areas follow by hand: overlapping walks give 100 + 100 - 25 = 175, overlapping holes 100 -
  // (16 + 16 - 4) = 72, and the tilted hole, with diagonals of 6, 100 - 18 = 82. The skipped
  // outlines are one with two points and one whose three points are in line.
  const std::vector<Case> cases{
      {"one square", {rect(0, 0, 10, 10)}, {}, 100},
      {"a hole", {rect(0, 0, 10, 10)}, {rect(2, 2, 4, 4)}, 96},
      {"clockwise outlines", {reversed(rect(0, 0, 10, 10))}, {reversed(rect(2, 2, 4, 4))}, 96},
      {"overlapping walks", {rect(0, 0, 10, 10), rect(5, 5, 15, 15)}, {}, 175},
      {"walks sharing an edge", {rect(0, 0, 10, 10), rect(10, 0, 20, 10)}, {}, 200},
      {"one walk inside another", {rect(0, 0, 10, 10), rect(2, 2, 8, 8)}, {}, 100},
      {"overlapping holes", {rect(0, 0, 10, 10)}, {rect(2, 2, 6, 6), rect(4, 4, 8, 8)}, 72},
      {"holes sharing an edge", {rect(0, 0, 10, 10)}, {rect(2, 2, 4, 4), rect(4, 2, 6, 4)}, 92},
      {"coincident holes", {rect(0, 0, 10, 10)}, {rect(2, 2, 4, 4), rect(2, 2, 4, 4)}, 96},
      {"hole over the rim", {rect(0, 0, 10, 10)}, {rect(-2, -2, 3, 3)}, 91},
      {"everything blocked", {rect(0, 0, 10, 10)}, {rect(-1, -1, 11, 11)}, 0},
      {"a tilted hole", {rect(0, 0, 10, 10)}, {{{5, 2}, {8, 5}, {5, 8}, {2, 5}}}, 82},
      {"degenerate outlines skipped", {rect(0, 0, 10, 10), {{1, 1}, {2, 2}}}, {{{3, 3}, {4, 4}, {5, 5}}}, 100},
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    mesh.bake(c.walk, c.block);
    EXPECT_NEAR(mesh.area(), c.area, 1e-9) << c.name;
    EXPECT_EQ(mesh.empty(), c.area == 0) << c.name;
  }
}

TEST(NavMesh, AgreesWithItsOutlinesAtScatteredPoints) {
  // Many grown rectangles and disks overlapping freely, as the village bakes them.
  std::vector<Outline> walk{rect(-0.5, -0.5, 31.5, 47.5), rect(-4.5, 6.5, -0.5, 8.5)};
  std::vector<Outline> block;
  // A fixed seed repeats the same scene on each run. Unsigned arithmetic wraps, and the top 24
  // bits divided by 2^24 give a value from 0 up to but not including 1.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  // Rows are 2 apart and each rectangle is 1.218 tall, so these never overlap one another. The
  // first and last rows straddle the lower and upper rims of the large walk.
  for (int y = -1; y < 48; y += 2) {
    const double x = std::floor(next() * 30);
    const double w = 1 + std::floor(next() * 4);
    block.push_back(rect(x - 0.5 - 0.109, y - 0.5 - 0.109, x - 0.5 + w + 0.109, y + 0.5 + 0.109));
  }
  for (int k = 0; k < 150; ++k) {
    const double cx = next() * 32;
    const double cy = next() * 48;
    block.push_back(disk(cx, cy, 0.2 + next() * 0.4, next() < 0.5 ? 16 : 32));
  }
  NavMesh mesh;
  mesh.bake(walk, block);
  int checked = 0;
  for (int k = 0; k < 4000; ++k) {
    // The range reaches past the walks on every side, so points off the surface are checked too.
    // Braces evaluate left to right, which fixes the order of the draws.
    const Point p{-5 + next() * 38, -2 + next() * 52};
    bool expected = false;
    // All walks are joined before any block is taken away; with the loops swapped, a walk would
    // fill the holes again.
    for (const Outline& o : walk) expected = expected || inside(o, p);
    for (const Outline& o : block) expected = expected && !inside(o, p);
    // Points within a hair of an outline may fall either way.
    bool borderline = false;
    // A point is dropped if a step of 1e-6 along either axis changes the answer. The mesh's own
    // eps_ is below 5e-8 at these coordinates, so its tolerance cannot decide a point that is
    // kept.
    for (const Point d : {Point{1e-6, 0}, Point{-1e-6, 0}, Point{0, 1e-6}, Point{0, -1e-6}}) {
      bool near = false;
      const Point q{p.x + d.x, p.y + d.y};
      for (const Outline& o : walk) near = near || inside(o, q);
      for (const Outline& o : block) near = near && !inside(o, q);
      borderline = borderline || near != expected;
    }
    if (borderline) continue;
    ++checked;
    EXPECT_EQ(mesh.contains(p), expected) << p.x << ", " << p.y;
  }
  // At most 99 of the 4000 points may be dropped as borderline, so the loop cannot pass by
  // skipping nearly everything.
  EXPECT_GT(checked, 3900);
  // Paths between free points stay on the surface.
  for (int k = 0; k < 40; ++k) {
    const Point a{next() * 31, next() * 47}, b{next() * 31, next() * 47};
    if (!mesh.contains(a) || !mesh.contains(b)) continue;
    const std::vector<Point> path = mesh.path(a, b);
    // The two points may lie in separate components; the path then ends short of b but still has
    // two points.
    ASSERT_GE(path.size(), 2u);
    for (std::size_t i = 1; i < path.size(); ++i) {
      for (int s = 1; s < 20; ++s) {
        const double t = s / 20.0;
        const Point q{path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                      path[i - 1].y + (path[i].y - path[i - 1].y) * t};
        // Legs run along obstruction edges, where rounding can put a sample just outside, so the
        // distance to the surface is measured instead of asking contains().
        const auto n = mesh.nearest(q);
        ASSERT_TRUE(n.has_value());
        EXPECT_LT(std::hypot(n->x - q.x, n->y - q.y), 1e-6) << "leg " << i << " of path " << k;
      }
    }
  }
}

TEST(NavMesh, PathsTurnAtTheCornersOfAWall) {
  // A wall standing on the floor of a room, then the same wall hanging from its ceiling; walked
  // both ways, so the funnel narrows from either side.
  struct Case {
    Outline wall;
    Point a, b;
    std::vector<Point> corners;
  };
  // The first and last cases have their corners on the walker's right, the middle two on the left,
  // so both branches of the funnel run. In the first, the gates at y 8 are x 0 to 4 going up and x
  // 6 to 10 coming down, and the path bends at their near ends, (4, 8) and (6, 8).
  const std::vector<Case> cases{
      {rect(4, 0, 6, 8), {2, 1}, {8, 1}, {{4, 8}, {6, 8}}},
      {rect(4, 0, 6, 8), {8, 1}, {2, 1}, {{6, 8}, {4, 8}}},
      {rect(4, 2, 6, 10), {2, 9}, {8, 9}, {{4, 2}, {6, 2}}},
      {rect(4, 2, 6, 10), {8, 9}, {2, 9}, {{6, 2}, {4, 2}}},
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    mesh.bake({rect(0, 0, 10, 10)}, {c.wall});
    const std::vector<Point> path = mesh.path(c.a, c.b);
    // Stops the test here on a wrong count, since the corners below are read by index.
    ASSERT_EQ(path.size(), 4u);
    // Exact equality holds because ends that already lie on the surface are passed through
    // unchanged.
    EXPECT_EQ(path.front(), c.a);
    EXPECT_EQ(path.back(), c.b);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(path[k + 1].x, c.corners[k].x, 1e-9);
      EXPECT_NEAR(path[k + 1].y, c.corners[k].y, 1e-9);
    }
  }
  // Nothing in the way: one straight leg.
  NavMesh open;
  // The leg from (1, 1) to (9, 2) is at y 1.5 below the disk, whose lowest point is at y 4. The
  // disk still cuts the room into many cells, so this shows that crossing portals adds no corners.
  open.bake({rect(0, 0, 10, 10)}, {disk(5, 5, 1, 16)});
  const std::vector<Point> straight = open.path({1, 1}, {9, 2});
  EXPECT_EQ(straight, (std::vector<Point>{{1, 1}, {9, 2}}));
  // Around a disk the path is barely longer than the arc.
  const std::vector<Point> around = open.path({1, 5}, {9, 5});
  // The straight line of 8 would run through the centre. Two tangents of about 3.87 and an arc of
  // about 0.51 make roughly 8.25, inside both bounds.
  EXPECT_GT(length(around), 8.0);
  EXPECT_LT(length(around), 2 * 4 + 0.6);
}

TEST(NavMesh, GoalsOffTheReachableSurfaceEndAtItsNearestPoint) {
  NavMesh mesh;
  // Two rooms with no way between them; a pillar in the first.
  mesh.bake({rect(0, 0, 10, 10), rect(12, 0, 20, 10)}, {rect(4, 4, 6, 6)});
  struct Case {
    const char* name;
    Point start, goal, end;
  };
  // From (4.5, 5) the pillar's left face is 0.5 away, nearer than the other three. The goal (14,
  // 5) is on the surface, but in a room that cannot be reached, so the path ends at the first
  // room's wall, x 10.
  const std::vector<Case> cases{
      {"inside the pillar", {1, 5}, {4.5, 5}, {4, 5}},
      {"outside the map", {5, 1}, {5, -3}, {5, 0}},
      {"in the other room", {5, 1}, {14, 5}, {10, 5}},
      {"from off the map", {-2, 1}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<Point> path = mesh.path(c.start, c.goal);
    // back() on an empty vector is undefined, so an empty path has to stop the test first.
    ASSERT_FALSE(path.empty()) << c.name;
    EXPECT_NEAR(path.back().x, c.end.x, 1e-9) << c.name;
    EXPECT_NEAR(path.back().y, c.end.y, 1e-9) << c.name;
  }
  // A start off the surface is replaced by its nearest point, so the path does not begin at the
  // point asked for.
  EXPECT_EQ(mesh.path({-2, 1}, {1, 1}).front(), (Point{0, 1}));
  NavMesh none;
  // Without edges bake returns before making any cell, and queries must cope with that state.
  none.bake({}, {});
  EXPECT_TRUE(none.path({0, 0}, {1, 1}).empty());
  EXPECT_FALSE(none.nearest({0, 0}).has_value());
}

}  // namespace
}  // namespace engine::nav
