// The rectangle tests of the village overlays' screen-space avoidance.
#pragma once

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

}  // namespace vellmar::overlay
