// Plane vector arithmetic on map points, shared by the floor's combat and its enemies.
#pragma once

#include <cmath>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar::range_vectors {

inline MapPoint plus(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
inline MapPoint minus(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }
inline MapPoint times(MapPoint a, double k) { return {a.x * k, a.y * k}; }
inline double dot(MapPoint a, MapPoint b) { return a.x * b.x + a.y * b.y; }
inline double length(MapPoint a) { return std::hypot(a.x, a.y); }
inline double distance(MapPoint a, MapPoint b) { return length(minus(a, b)); }
// The direction of `a`, or nothing for a vector too short to have one.
inline MapPoint unit(MapPoint a) {
  const double l = length(a);
  return l > 1e-9 ? MapPoint{a.x / l, a.y / l} : MapPoint{0.0, 0.0};
}

}  // namespace vellmar::range_vectors
