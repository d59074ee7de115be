// Paths of cubic Bézier segments through a list of points, each point with an incoming and an
// outgoing handle relative to it, measured along the curve and sampled at a distance.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/types.hpp"

namespace engine {

class CurvePath {
 public:
  struct Point {
    Vec3 at;
    Vec3 in;   // the incoming handle, relative to `at`
    Vec3 out;  // the outgoing handle, relative to `at`
  };

  // Each segment is measured on this many straight pieces; sampling runs along them.
  static constexpr int PIECES = 64;

  void add(Vec3 at, Vec3 in = {}, Vec3 out = {});
  void clear();
  std::size_t size() const { return points_.size(); }
  const std::vector<Point>& points() const { return points_; }

  // The curve's length (0 for fewer than two points).
  float length() const;
  // The point `distance` along the curve, clamped to its ends; the origin for an empty path.
  Vec3 sample(float distance) const;
  // The point of segment `segment` (from point segment to segment + 1) at parameter t in 0..1.
  Vec3 point_at(std::size_t segment, float t) const;

 private:
  void measure() const;
  std::vector<Point> points_;
  // Cumulative lengths of the pieces and their end points, made on first use after a change.
  mutable std::vector<float> lengths_;
  mutable std::vector<Vec3> marks_;
  mutable bool measured_ = false;
};

}  // namespace engine
