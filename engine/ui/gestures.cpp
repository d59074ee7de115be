// The pinch gesture and the soft fan.
#include "engine/ui/gestures.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/steady_math.hpp"

namespace engine::ui {

// Turns raw touch events into zoom factors and builds the geometry of soft-edged circle sectors.
// The pinch side keeps the last position of each finger by index and compares the spread before
// and after a drag. The fan side works in two steps: sector_arc() makes the points and soft_fan()
// turns them into triangles for the canvas list.
float PinchGesture::_spread() const {
  if (points_.size() != 2) return 0.0f;
  const vec2 a = points_.begin()->second;
  const vec2 b = std::next(points_.begin())->second;
  return glm::length(b - a);
}

std::optional<float> PinchGesture::feed(const InputEvent& e) {
  if (e.type == InputType::SCREEN_TOUCH) {
    if (e.pressed)
      points_[e.index] = e.position;
    else
      points_.erase(e.index);
    return std::nullopt;
  }
  if (e.type != InputType::SCREEN_DRAG) return std::nullopt;
  auto it = points_.find(e.index);
  if (it == points_.end()) return std::nullopt;
  // The old spread must be measured before the stored point is overwritten. A spread going from
  // 100 to 120 answers 1.2.
  const float before = _spread();
  it->second = e.position;
  const float after = _spread();
  // With a third finger down the positions are still updated, so the factor starts from current
  // places once it lifts. The lower limit avoids dividing by almost nothing.
  if (points_.size() != 2 || before <= 1e-3f) return std::nullopt;
  return after / before;
}

std::vector<vec2> sector_arc(vec2 centre, float radius, float from, float to) {
  // A quarter turn gives 18 steps and 19 points. An empty or reversed range gives n of 1 or less;
  // the later max with 2 keeps both end points and a divisor of at least 1.
  const int n = int(std::ceil(72.0f * (to - from))) + 1;
  std::vector<vec2> arc;
  arc.reserve(std::size_t(std::max(n, 2)));
  for (int i = 0; i < std::max(n, 2); ++i) {
    const float f = from + (to - from) * float(i) / float(std::max(n, 2) - 1);
    const double a = 2.0 * std::numbers::pi * double(f);
    // Clockwise from the top with y pointing down.
    arc.push_back(centre +
                  radius * vec2(float(engine::steady_sin(a)), float(-engine::steady_cos(a))));
  }
  return arc;
}

void soft_fan(Canvas& canvas, vec2 centre, const std::vector<vec2>& arc, Color color) {
  if (arc.size() < 2 || color.a <= 0.0f) return;
  const vec2 o = canvas.origin();
  Color clear = color;
  // Only alpha drops to zero; keeping the same red, green and blue makes the feather fade without
  // shifting its hue.
  clear.a = 0.0f;
  std::vector<Vec2> pts;
  std::vector<Color> cols;
  auto put = [&](vec2 p, Color c) {
    pts.push_back({p.x + o.x, p.y + o.y});
    cols.push_back(c);
  };
  for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
    const vec2 a = arc[i], b = arc[i + 1];
    put(centre, color);
    put(a, color);
    put(b, color);
    // The feather: half a pixel inside to a pixel outside the arc.
    auto out = [&](vec2 p) {
      const vec2 d = p - centre;
      // A point lying on the centre has no direction to move in, so it stays put instead of being
      // divided by zero.
      const float l = glm::length(d);
      return l > 1e-4f ? p + d / l : p;
    };
    const vec2 ao = out(a), bo = out(b);
    put(a, color);
    put(ao, clear);
    put(bo, clear);
    put(a, color);
    put(bo, clear);
    put(b, color);
  }
  canvas.list().add_triangles(std::move(pts), std::move(cols));
}

}  // namespace engine::ui
