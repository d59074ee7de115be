// Convex hulls and the point-in-polygon test the interface's hit areas use.
#include <gtest/gtest.h>

#include "engine/ui/polygon.hpp"

namespace engine::ui {
namespace {

TEST(Polygon, HullDropsInnerAndCollinearPointsAndStaysConvex) {
  const std::vector<vec2> points = {{0, 0}, {4, 0}, {2, 0}, {4, 3}, {0, 3}, {2, 1}, {1, 2},
                                    {4, 3}, {2, 3}};
  const std::vector<vec2> hull = convex_hull(points);
  ASSERT_EQ(hull.size(), 4u);
  EXPECT_EQ(hull[0], vec2(0, 0));
  for (std::size_t i = 0; i < hull.size(); ++i) {  // every turn the same way
    const vec2 a = hull[i], b = hull[(i + 1) % hull.size()], c = hull[(i + 2) % hull.size()];
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
  }
  EXPECT_EQ(convex_hull({{1, 1}, {1, 1}, {2, 2}}).size(), 2u);
  EXPECT_TRUE(convex_hull({}).empty());
}

TEST(Polygon, PointInsideConcaveAndConvexShapes) {
  // An L shape: the notch at the top right is outside.
  const std::vector<vec2> l = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  struct Case {
    vec2 p;
    bool inside;
  };
  const Case cases[] = {{{1, 1}, true}, {{3, 1}, true}, {{1, 3}, true},
                        {{3, 3}, false}, {{-1, 1}, false}, {{5, 1}, false}};
  for (const Case& c : cases) EXPECT_EQ(polygon_has_point(l, c.p), c.inside) << c.p.x << "," << c.p.y;
  std::vector<vec2> reversed(l.rbegin(), l.rend());
  EXPECT_TRUE(polygon_has_point(reversed, {1, 1}));
  EXPECT_FALSE(polygon_has_point({{0, 0}, {1, 1}}, {0.5f, 0.5f}));
  const Rect2 r = bounding_rect(l);
  EXPECT_EQ(r.position, vec2(0, 0));
  EXPECT_EQ(r.size, vec2(4, 4));
}

}  // namespace
}  // namespace engine::ui
