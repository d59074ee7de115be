// WalkSurface: bakes outlines into the navigation mesh and turns its paths into world-unit legs.
#include "game/vellmar/player/walk_surface.hpp"

#include <cmath>

namespace vellmar {
namespace {

// Points closer than this to the start or the goal are the same point.
constexpr double SAME = 0.001;

double length(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

engine::nav::Outline WalkSurface::box(MapRect rect) {
  return {{rect.left() * SCALE, rect.top() * SCALE},
          {rect.right() * SCALE, rect.top() * SCALE},
          {rect.right() * SCALE, rect.bottom() * SCALE},
          {rect.left() * SCALE, rect.bottom() * SCALE}};
}

void WalkSurface::bake(const SourceGeometry& source) {
  mesh_.bake(source.traversable, source.obstructions);
}

std::vector<MapPoint> WalkSurface::_leg(MapPoint start, MapPoint goal) const {
  const std::vector<engine::nav::Point> scaled =
      mesh_.path({start.x * SCALE, start.y * SCALE}, {goal.x * SCALE, goal.y * SCALE});
  if (scaled.empty()) return {};
  const engine::nav::Point end = scaled.back();
  if (std::hypot(end.x - goal.x * SCALE, end.y - goal.y * SCALE) > REACH * SCALE) return {};
  std::vector<MapPoint> out;
  for (const engine::nav::Point p : scaled) {
    const MapPoint q{p.x / SCALE, p.y / SCALE};
    if (length(q, start) <= SAME) continue;
    out.push_back(q);
  }
  if (out.empty() || length(out.back(), goal) > SAME) out.push_back(goal);
  return out;
}

}  // namespace vellmar
