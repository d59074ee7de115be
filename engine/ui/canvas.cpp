// The canvas's vector shapes: polygons, strokes, discs and triangles as coloured triangles.
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {

namespace {

// The soft edge: coverage falls from full to none over this many units outside a shape.
constexpr float FEATHER = 1.0f;

Color clear_of(Color c) { return {c.r, c.g, c.b, 0.0f}; }

}  // namespace

void Canvas::flush() {
  if (points_.empty()) return;
  list_.add_triangles(std::move(points_), std::move(colors_));
  points_.clear();
  colors_.clear();
}

void Canvas::triangle(vec2 a, vec2 b, vec2 c, Color fill) {
  for (vec2 p : {a, b, c}) {
    points_.push_back({p.x + origin_.x, p.y + origin_.y});
    colors_.push_back(fill);
  }
  flush();
}

namespace {

float cross(vec2 o, vec2 a, vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Whether every turn goes the same way (straight runs allowed): a fan from any corner covers it.
bool is_convex(const std::vector<vec2>& p) {
  int sign = 0;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float c = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    if (std::abs(c) <= 1e-6f) continue;
    const int s = c > 0.0f ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Whether p lies inside or on triangle abc, whose turn has the sign of `turn`.
bool in_triangle(vec2 p, vec2 a, vec2 b, vec2 c, float turn) {
  return cross(a, b, p) * turn >= 0.0f && cross(b, c, p) * turn >= 0.0f &&
         cross(c, a, p) * turn >= 0.0f;
}

// Ear clipping: cuts off, again and again, a corner that turns the polygon's way and holds no
// other corner, so an outline with valleys (a ridge, a pennant) fills only its inside. A
// self-crossing outline that leaves no ear is fanned as it stands.
std::vector<vec2> ear_triangles(std::vector<vec2> p) {
  std::vector<vec2> out;
  float area = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const vec2 a = p[i], b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  const float turn = area >= 0.0f ? 1.0f : -1.0f;
  std::vector<std::size_t> ring(p.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  std::size_t at = 0, tries = 0;
  while (ring.size() > 3 && tries < ring.size()) {
    const std::size_t n = ring.size();
    const std::size_t ia = ring[(at + n - 1) % n], ib = ring[at % n], ic = ring[(at + 1) % n];
    const vec2 a = p[ia], b = p[ib], c = p[ic];
    const float c_turn = cross(a, b, c) * turn;
    bool ear = c_turn > 0.0f;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const std::size_t j = ring[k];
      if (j == ia || j == ib || j == ic) continue;
      if (p[j] == a || p[j] == b || p[j] == c) continue;
      if (in_triangle(p[j], a, b, c, turn)) ear = false;
    }
    if (c_turn == 0.0f) {
      // A corner on a straight run adds nothing: drop it.
      ring.erase(ring.begin() + std::ptrdiff_t(at % n));
      tries = 0;
    } else if (ear) {
      out.insert(out.end(), {a, b, c});
      ring.erase(ring.begin() + std::ptrdiff_t(at % n));
      tries = 0;
    } else {
      ++at;
      ++tries;
    }
    if (!ring.empty()) at %= ring.size();
  }
  for (std::size_t i = 1; i + 1 < ring.size(); ++i)
    out.insert(out.end(), {p[ring[0]], p[ring[i]], p[ring[i + 1]]});
  return out;
}

}  // namespace

void Canvas::polygon(const std::vector<vec2>& points, Color fill) {
  if (points.size() < 3 || fill.a <= 0.0f) return;
  auto put = [&](vec2 p) {
    points_.push_back({p.x + origin_.x, p.y + origin_.y});
    colors_.push_back(fill);
  };
  if (is_convex(points)) {
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
      for (vec2 p : {points[0], points[i], points[i + 1]}) put(p);
  } else {
    for (vec2 p : ear_triangles(points)) put(p);
  }
  flush();
}

void Canvas::segment(vec2 a, vec2 b, float half, Color color) {
  const vec2 d = b - a;
  const float len = glm::length(d);
  if (len <= 1e-6f) return;
  const vec2 n{-d.y / len, d.x / len};
  const Color edge = clear_of(color);
  // Core band, then a feather strip on each side fading to nothing.
  const vec2 o = origin_;
  auto quad = [&](vec2 p0, vec2 p1, vec2 p2, vec2 p3, Color c0, Color c1) {
    // p0-p1 along one edge (colour c0), p3-p2 along the other (colour c1).
    for (auto [p, c] : {std::pair{p0, c0}, std::pair{p1, c0}, std::pair{p2, c1}, std::pair{p0, c0},
                        std::pair{p2, c1}, std::pair{p3, c1}}) {
      points_.push_back({p.x + o.x, p.y + o.y});
      colors_.push_back(c);
    }
  };
  const vec2 in = n * half, out = n * (half + FEATHER);
  quad(a - in, b - in, b + in, a + in, color, color);
  quad(a + in, b + in, b + out, a + out, color, edge);
  quad(a - in, b - in, b - out, a - out, color, edge);
}

void Canvas::polyline(const std::vector<vec2>& points, Color color, float width, bool closed) {
  if (points.size() < 2 || width <= 0.0f || color.a <= 0.0f) return;
  // Thin strokes are drawn a little wider and fainter, which reads as the same weight.
  float half = (width - FEATHER) * 0.5f;
  Color c = color;
  if (half < 0.25f) {
    c.a *= std::max(0.1f, width / (FEATHER + 0.5f));
    half = 0.25f;
  }
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) segment(points[i], points[i + 1], half, c);
  if (closed && n > 2) segment(points[n - 1], points[0], half, c);
  flush();
  // Round joins fill the wedges between segments.
  if (width > 2.0f) {
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
      disc(points[i], width * 0.5f, color);
    }
  }
}

void Canvas::disc(vec2 centre, float radius, Color fill) {
  if (radius <= 0.0f || fill.a <= 0.0f) return;
  const int sides = std::clamp(int(std::ceil(radius * 1.6f)), 12, 64);
  const float core = std::max(0.0f, radius - FEATHER * 0.5f), rim = radius + FEATHER * 0.5f;
  const Color edge = clear_of(fill);
  const vec2 c = centre + origin_;
  auto at = [&](int k, float r) {
    const float a = float(k) * 2.0f * std::numbers::pi_v<float> / float(sides);
    return Vec2{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
  };
  for (int k = 0; k < sides; ++k) {
    const Vec2 i0 = at(k, core), i1 = at(k + 1, core), o0 = at(k, rim), o1 = at(k + 1, rim);
    for (auto [p, col] : {std::pair{Vec2{c.x, c.y}, fill}, std::pair{i0, fill}, std::pair{i1, fill},
                          std::pair{i0, fill}, std::pair{o0, edge}, std::pair{o1, edge},
                          std::pair{i0, fill}, std::pair{o1, edge}, std::pair{i1, fill}}) {
      points_.push_back(p);
      colors_.push_back(col);
    }
  }
  flush();
}

void Canvas::arc(vec2 centre, float radius, float from, float to, int segments, Color color,
                 float width) {
  if (segments < 1 || radius <= 0.0f) return;
  const bool full = std::abs(to - from) >= 2.0f * std::numbers::pi_v<float> - 1e-5f;
  std::vector<vec2> points;
  const int n = full ? segments : segments + 1;
  points.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const float a = from + (to - from) * float(i) / float(segments);
    points.push_back(centre + vec2(std::cos(a), std::sin(a)) * radius);
  }
  polyline(points, color, width, full);
}

}  // namespace engine::ui
