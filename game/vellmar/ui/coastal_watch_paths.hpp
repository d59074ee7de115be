// The paths the watch's militia run along: cubic Bézier curves through points with incoming and
// outgoing handles, sampled at a distance along the curve.
#pragma once

#include <vector>

#include "engine/render/types.hpp"

namespace vellmar {

class BezierPath {
 public:
  // A point of the curve with its handles relative to it (zero where none is given).
  void add_point(engine::Vec3 at, engine::Vec3 in = {}, engine::Vec3 out = {});
  std::size_t point_count() const { return points_.size(); }
  // The curve's length (its polyline of fine samples).
  double length() const;
  // The point at a distance along the curve, clamped to its ends.
  engine::Vec3 sample(double distance) const;

 private:
  struct Point {
    engine::Vec3 at, in, out;
  };
  void bake() const;
  std::vector<Point> points_;
  mutable std::vector<engine::Vec3> baked_;
  mutable std::vector<double> lengths_;
  mutable bool dirty_ = true;
};

}  // namespace vellmar
