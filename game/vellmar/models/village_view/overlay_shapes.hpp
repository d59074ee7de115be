// Small drawing and rectangle helpers the village overlays share: filled triangles and discs on
// the canvas, and the overlap tests of screen-space avoidance.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"

namespace vellmar::overlay {

using engine::ui::Rect2;
using engine::ui::vec2;

// Interiors meet (touching edges do not count).
inline bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

// `outer` holds `inner` whole.
inline bool encloses(const Rect2& outer, const Rect2& inner) {
  return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
         inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

// A disc: a fully rounded square, smoothed at its edge like every rounded box.
inline void disc(engine::ui::Canvas& canvas, vec2 centre, float radius, engine::Color color) {
  engine::RectStyle style;
  style.fill = color;
  style.corner_radius = radius;
  canvas.rect({centre - vec2(radius), vec2(2.0f * radius)}, style);
}

// A filled triangle as one-unit rows, each spanning the triangle across the row's middle; the
// rows' ends are smoothed by the box shading, which keeps the slanted edges soft at overlay
// sizes.
inline void triangle(engine::ui::Canvas& canvas, vec2 a, vec2 b, vec2 c, engine::Color color) {
  const float top = std::floor(std::min({a.y, b.y, c.y}));
  const float bottom = std::ceil(std::max({a.y, b.y, c.y}));
  const vec2 points[3] = {a, b, c};
  for (float y = top; y < bottom; y += 1.0f) {
    const float mid = y + 0.5f;
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < 3; ++i) {
      const vec2 p = points[i], q = points[(i + 1) % 3];
      if ((p.y <= mid && q.y > mid) || (q.y <= mid && p.y > mid)) {
        const float x = p.x + (mid - p.y) / (q.y - p.y) * (q.x - p.x);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right > left) canvas.rect({{left, y}, {right - left, 1.0f}}, color);
  }
}

}  // namespace vellmar::overlay
