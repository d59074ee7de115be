// Drawing helpers that place a control's local coordinates onto the frame's draw list.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/ui/geometry.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {

class Canvas {
 public:
  explicit Canvas(DrawList& list) : list_(list) {}
  DrawList& list() { return list_; }
  // The canvas position of the current local origin.
  vec2 origin() const { return origin_; }
  void push_origin(vec2 origin) {
    stack_.push_back(origin_);
    origin_ = origin;
  }
  void pop_origin() {
    origin_ = stack_.back();
    stack_.pop_back();
  }

  void rect(const Rect2& r, Color fill) { list_.add_rect(r.moved(origin_).to_rect(), fill); }
  void rect(const Rect2& r, const RectStyle& style) {
    list_.add_rect(r.moved(origin_).to_rect(), style);
  }
  // A ring whose stroke is centred on `radius`, `width` wide: a fully rounded, unfilled rect.
  void ring(vec2 centre, float radius, float width, Color color) {
    const float half = radius + width * 0.5f;
    RectStyle style;
    style.fill = TRANSPARENT;
    style.corner_radius = half;
    style.border_width = width;
    style.border_color = color;
    rect({centre - vec2(half), vec2(2.0f * half)}, style);
  }
  // A filled simple polygon (convex or not, either winding), corners in order.
  void polygon(const std::vector<vec2>& points, Color fill);
  // A stroke `width` wide through the points, closed back to the first when `closed`, with
  // round joins and a one-pixel soft edge so it reads smooth at any slant.
  void polyline(const std::vector<vec2>& points, Color color, float width, bool closed = false);
  // A filled circle with a soft edge.
  void disc(vec2 centre, float radius, Color fill);
  void triangle(vec2 a, vec2 b, vec2 c, Color fill);
  // A stroke along the circle about `centre` from angle `from` to `to` (radians, y down), as a
  // polyline of `segments` straight pieces; a full turn or more closes the ring.
  void arc(vec2 centre, float radius, float from, float to, int segments, Color color, float width);

  void style(const StyleBox& box, const Rect2& r) { box.draw(list_, r.moved(origin_)); }
  void text(vec2 top_left, std::string_view utf8, const TextStyle& style) {
    const vec2 p = top_left + origin_;
    list_.add_text({p.x, p.y}, utf8, style);
  }
  void texture(const Rect2& r, TextureId id, const Rect& uv = {0, 0, 1, 1}, Color tint = WHITE) {
    list_.add_texture(r.moved(origin_).to_rect(), id, uv, tint);
  }
  // Through a 2D post-process material (plainly when it is null).
  void texture(const Rect2& r, TextureId id, std::shared_ptr<const Material> post,
               const Rect& uv = {0, 0, 1, 1}, Color tint = WHITE) {
    if (!post) return texture(r, id, uv, tint);
    list_.add_texture(r.moved(origin_).to_rect(), id, std::move(post), uv, tint);
  }
  void push_clip(const Rect2& r) { list_.push_clip(r.moved(origin_).to_rect()); }
  void pop_clip() { list_.pop_clip(); }
  void push_modulate(Color c) { list_.push_modulate(c); }
  void pop_modulate() { list_.pop_modulate(); }

 private:
  // One soft-edged segment into the pending triangles.
  void segment(vec2 a, vec2 b, float half, Color color);
  void flush();

  std::vector<Vec2> points_;
  std::vector<Color> colors_;
  DrawList& list_;
  vec2 origin_{0.0f};
  std::vector<vec2> stack_;
};

}  // namespace engine::ui
