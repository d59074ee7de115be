// Ear clipping with hole bridges: each hole is joined to its outline by a cut from its rightmost
// point to a visible outline point, and the single ring that results is cut into ears.
#include "game/vellmar/models/kit/glyph_triangulation.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace vellmar {

namespace {

using Ring = std::vector<glm::dvec2>;

double cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inside_ring(const Ring& ring, glm::dvec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const glm::dvec2 a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

// Drops repeated points and points on a straight run between their neighbours.
Ring clean(const std::vector<glm::vec2>& contour, double eps) {
  Ring ring;
  for (const glm::vec2 p : contour) {
    const glm::dvec2 q(p);
    if (ring.empty() || glm::length(q - ring.back()) > eps) ring.push_back(q);
  }
  while (ring.size() > 1 && glm::length(ring.front() - ring.back()) <= eps) ring.pop_back();
  bool changed = true;
  while (changed && ring.size() >= 3) {
    changed = false;
    Ring kept;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const glm::dvec2 a = kept.empty() ? ring[(i + n - 1) % n] : kept.back();
      if (std::abs(cross(a, ring[i], ring[(i + 1) % n])) > eps * eps) {
        kept.push_back(ring[i]);
      } else {
        changed = true;
      }
    }
    ring.swap(kept);
  }
  return ring;
}

// Joins `hole` (clockwise) into `outer` (counter-clockwise) through a cut from the hole's
// rightmost point to an outer point it can see.
void bridge(Ring& outer, const Ring& hole) {
  std::size_t m = 0;
  for (std::size_t i = 1; i < hole.size(); ++i) {
    if (hole[i].x > hole[m].x) m = i;
  }
  const glm::dvec2 M = hole[m];
  // The nearest outer edge to the right of M along the ray +x.
  double best_x = std::numeric_limits<double>::infinity();
  std::size_t p = outer.size();
  const std::size_t n = outer.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::dvec2 a = outer[i], b = outer[(i + 1) % n];
    // Level edges are left to their neighbours, which share their ends.
    if (a.y == b.y || std::min(a.y, b.y) > M.y || std::max(a.y, b.y) < M.y) continue;
    const double x = a.y == M.y   ? a.x
                     : b.y == M.y ? b.x
                                  : a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x < M.x || x >= best_x) continue;
    best_x = x;
    if (a.y == M.y) {
      p = i;
    } else if (b.y == M.y) {
      p = (i + 1) % n;
    } else {
      p = a.x > b.x ? i : (i + 1) % n;
    }
  }
  if (p == outer.size()) return;  // not inside after all: leave the hole out
  const glm::dvec2 I(best_x, M.y);
  // A reflex outer point inside the triangle M, I, P hides P: take the one closest in angle.
  if (outer[p] != I) {
    const glm::dvec2 P = outer[p];
    double best_angle = std::numeric_limits<double>::infinity(), best_dist = best_angle;
    std::size_t chosen = p;
    for (std::size_t i = 0; i < n; ++i) {
      const glm::dvec2 r = outer[i];
      if (r == P || r.x < M.x) continue;
      const glm::dvec2 prev = outer[(i + n - 1) % n], next = outer[(i + 1) % n];
      if (cross(prev, r, next) > 0.0) continue;  // convex
      const double s1 = cross(M, I, r), s2 = cross(I, P, r), s3 = cross(P, M, r);
      const bool in = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
      if (!in) continue;
      const glm::dvec2 d = r - M;
      const double angle = std::atan2(std::abs(d.y), d.x), dist = glm::length(d);
      if (angle < best_angle || (angle == best_angle && dist < best_dist)) {
        best_angle = angle;
        best_dist = dist;
        chosen = i;
      }
    }
    p = chosen;
  }
  Ring merged;
  merged.reserve(outer.size() + hole.size() + 2);
  merged.insert(merged.end(), outer.begin(), outer.begin() + std::ptrdiff_t(p) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
  merged.insert(merged.end(), outer.begin() + std::ptrdiff_t(p), outer.end());
  outer.swap(merged);
}

// Cuts a counter-clockwise ring (holes already bridged in) into ears.
void clip(const Ring& ring, std::vector<glm::vec2>& out, double eps) {
  const std::size_t n = ring.size();
  if (n < 3) return;
  std::vector<std::size_t> prev(n), next(n);
  for (std::size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto is_ear = [&](std::size_t i) {
    const glm::dvec2 a = ring[prev[i]], b = ring[i], c = ring[next[i]];
    if (cross(a, b, c) <= eps) return false;
    const double lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
    const double ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
    for (std::size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
      const glm::dvec2 p = ring[j];
      if (p.x < lx || p.x > hx || p.y < ly || p.y > hy) continue;
      if (p == a || p == b || p == c) continue;
      if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) return false;
    }
    return true;
  };
  std::size_t left = n, i = 0, stalled = 0;
  while (left > 3) {
    const glm::dvec2 a = ring[prev[i]], b = ring[i], c = ring[next[i]];
    const double area = cross(a, b, c);
    const bool flat = std::abs(area) <= eps;
    // A point with nothing to cut goes without a triangle. After a full round without an ear
    // (rounding on a ring that touches itself) the next convex point is cut anyway, and after
    // two any point, so that every ring ends.
    if (flat || is_ear(i) || (stalled > left && area > 0.0) || stalled > 2 * left) {
      if (!flat && area > 0.0) {
        for (const glm::dvec2 q : {a, b, c}) out.emplace_back(float(q.x), float(q.y));
      }
      next[prev[i]] = next[i];
      prev[next[i]] = prev[i];
      const std::size_t back = prev[i];
      --left;
      stalled = 0;
      i = back;
      continue;
    }
    i = next[i];
    ++stalled;
  }
  const glm::dvec2 a = ring[prev[i]], b = ring[i], c = ring[next[i]];
  if (cross(a, b, c) > eps) {
    for (const glm::dvec2 q : {a, b, c}) out.emplace_back(float(q.x), float(q.y));
  }
}

}  // namespace

double contour_area(const std::vector<glm::dvec2>& ring) {
  double a = 0.0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    a += (ring[j].x * ring[i].y - ring[i].x * ring[j].y);
  }
  return a / 2.0;
}

std::vector<glm::vec2> triangulate_outline(const std::vector<std::vector<glm::vec2>>& contours) {
  // Tolerances follow the outline's size, so that any unit works.
  double extent = 0.0;
  for (const auto& c : contours) {
    for (const glm::vec2 p : c)
      extent = std::max({extent, double(std::abs(p.x)), double(std::abs(p.y))});
  }
  const double eps = std::max(1e-9, extent * 1e-6);
  std::vector<Ring> rings;
  std::vector<double> areas;
  for (const auto& c : contours) {
    Ring r = clean(c, eps);
    if (r.size() < 3) continue;
    const double a = contour_area(r);
    if (std::abs(a) <= eps * eps) continue;
    rings.push_back(std::move(r));
    areas.push_back(a);
  }
  std::vector<glm::vec2> out;
  if (rings.empty()) return out;
  std::size_t largest = 0;
  for (std::size_t i = 1; i < rings.size(); ++i) {
    if (std::abs(areas[i]) > std::abs(areas[largest])) largest = i;
  }
  const bool outer_positive = areas[largest] > 0.0;
  std::vector<std::size_t> outers;
  std::vector<std::vector<std::size_t>> holes_of(rings.size());
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if ((areas[i] > 0.0) == outer_positive) outers.push_back(i);
  }
  for (std::size_t h = 0; h < rings.size(); ++h) {
    if ((areas[h] > 0.0) == outer_positive) continue;
    std::size_t owner = rings.size();
    for (const std::size_t o : outers) {
      if (std::abs(areas[o]) <= std::abs(areas[h]) || !inside_ring(rings[o], rings[h][0])) continue;
      if (owner == rings.size() || std::abs(areas[o]) < std::abs(areas[owner])) owner = o;
    }
    if (owner < rings.size()) holes_of[owner].push_back(h);
  }
  for (const std::size_t o : outers) {
    Ring ring = rings[o];
    if (contour_area(ring) < 0.0) std::reverse(ring.begin(), ring.end());
    std::vector<Ring> holes;
    for (const std::size_t h : holes_of[o]) {
      Ring hole = rings[h];
      if (contour_area(hole) > 0.0) std::reverse(hole.begin(), hole.end());
      holes.push_back(std::move(hole));
    }
    auto max_x = [](const Ring& r) {
      double x = -std::numeric_limits<double>::infinity();
      for (const glm::dvec2 p : r) x = std::max(x, p.x);
      return x;
    };
    std::sort(holes.begin(), holes.end(),
              [&](const Ring& a, const Ring& b) { return max_x(a) > max_x(b); });
    for (const Ring& hole : holes) bridge(ring, hole);
    clip(ring, out, eps * eps);
  }
  return out;
}

}  // namespace vellmar
