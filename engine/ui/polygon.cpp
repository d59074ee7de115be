// Convex hull (Andrew's monotone chain) and the even-odd point-in-polygon test.
#include "engine/ui/polygon.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

// Builds convex hulls, tests points against polygons and finds bounding rectangles, each from
// plain point lists with no shared state. The hull relies on this cross product: positive when o,
// a, b turn left in a y-up plane, zero when they are collinear.
float cross(vec2 o, vec2 a, vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

std::vector<vec2> convex_hull(std::vector<vec2> points) {
  // Both chains need this order, and it puts equal points side by side for unique to remove.
  std::sort(points.begin(), points.end(),
            [](vec2 a, vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<vec2> hull(points.size() * 2);
  std::size_t k = 0;
  for (const vec2 p : points) {  // lower chain
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // Keeps the upper chain from popping the lower chain's points.
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {  // upper chain
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);  // the last point repeats the first
  return hull;
}

bool polygon_has_point(const std::vector<vec2>& polygon, vec2 p) {
  if (polygon.size() < 3) return false;
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const vec2 a = polygon[i], b = polygon[j];
    // The uneven comparison counts a corner at p's height once, not twice, and skips horizontal
    // edges, so the division never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

Rect2 bounding_rect(const std::vector<vec2>& points) {
  if (points.empty()) return {};
  vec2 lo = points[0], hi = points[0];
  for (const vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

}  // namespace engine::ui
