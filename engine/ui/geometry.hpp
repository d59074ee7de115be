// Rectangles of the interface, in design units with y growing downwards.
#pragma once

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/types.hpp"

namespace engine::ui {

using glm::vec2;

// A plain position-and-size rectangle whose helpers return new values and leave the original
// alone, so layout, drawing and hit tests can chain them; size is never checked, and a negative
// grown() amount shrinks it without a floor.
struct Rect2 {
  vec2 position{0.0f};
  vec2 size{0.0f};

  constexpr vec2 end() const { return position + size; }
  constexpr vec2 center() const { return position + size * 0.5f; }
  // Inclusive of the top-left edge, exclusive of the bottom-right one.
  constexpr bool has_point(vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  constexpr Rect2 grown(float left, float top, float right, float bottom) const {
    return {{position.x - left, position.y - top}, {size.x + left + right, size.y + top + bottom}};
  }
  constexpr Rect2 grown(float by) const { return grown(by, by, by, by); }
  constexpr Rect2 moved(vec2 by) const { return {position + by, size}; }
  // The overlap runs from the larger of the two starts to the smaller of the two ends. Spans 0 to
  // 10 and 20 to 30 give start 20 and end 10, so the size is held at 0, not -10, and has_point()
  // then fails everywhere.
  Rect2 intersection(const Rect2& o) const {
    const vec2 a =
        glm::vec2(std::max(position.x, o.position.x), std::max(position.y, o.position.y));
    const vec2 b = glm::vec2(std::min(end().x, o.end().x), std::min(end().y, o.end().y));
    return {a, glm::vec2(std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y))};
  }
  constexpr Rect to_rect() const { return {position.x, position.y, size.x, size.y}; }
  constexpr bool operator==(const Rect2&) const = default;
};

}  // namespace engine::ui
