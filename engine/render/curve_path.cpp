// Measuring a Bézier path once on fixed pieces, then sampling it by distance along them.
#include "engine/render/curve_path.hpp"

#include <algorithm>

#include "engine/render/math3d.hpp"

namespace engine {

// Only marks the tables stale; measure() rebuilds them at the next length() or sample(), so adding
// many points costs one measurement.
void CurvePath::add(Vec3 at, Vec3 in, Vec3 out) {
  points_.push_back({at, in, out});
  measured_ = false;
}

void CurvePath::clear() {
  points_.clear();
  measured_ = false;
}

Vec3 CurvePath::point_at(std::size_t segment, float t) const {
  if (points_.empty()) return {};
  // The last point starts no segment, so it and any larger index give the path's end, whatever t
  // is.
  if (segment + 1 >= points_.size()) return points_.back().at;
  const Point& a = points_[segment];
  const Point& b = points_[segment + 1];
  const Vec3 p0 = a.at, p1 = a.at + a.out, p2 = b.at + b.in, p3 = b.at;
  const float u = 1.0f - t;
  // The Bernstein weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
  return p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
}

void CurvePath::measure() const {
  if (measured_) return;
  measured_ = true;
  lengths_.clear();
  marks_.clear();
  if (points_.empty()) return;
  marks_.push_back(points_.front().at);
  lengths_.push_back(0.0f);
  // Neighbouring segments share their joint, stored once: three points give 1 + 2 * 64 = 129
  // marks.
  for (std::size_t s = 0; s + 1 < points_.size(); ++s)
    for (int k = 1; k <= PIECES; ++k) {
      const Vec3 p = point_at(s, float(k) / float(PIECES));
      lengths_.push_back(lengths_.back() + engine::length(p - marks_.back()));
      marks_.push_back(p);
    }
}

float CurvePath::length() const {
  measure();
  return lengths_.empty() ? 0.0f : lengths_.back();
}

Vec3 CurvePath::sample(float distance) const {
  measure();
  if (marks_.empty()) return {};
  if (!(distance > 0.0f)) return marks_.front();  // also NaN
  if (distance >= lengths_.back()) return marks_.back();
  // The returns above leave 0 < distance < total, so i is at least 1 and within the table. With
  // lengths 0, 2, 5 and distance 3, i is 2 and f is 1/3.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  const std::size_t i = std::size_t(it - lengths_.begin());  // lengths_[i - 1] <= d < lengths_[i]
  const float span = lengths_[i] - lengths_[i - 1];
  const float f = span > 0.0f ? (distance - lengths_[i - 1]) / span : 0.0f;
  return marks_[i - 1] + (marks_[i] - marks_[i - 1]) * f;
}

}  // namespace engine
