// DrawList recording: clip and modulate stacks are folded into each command as it is added.
#include "engine/render/draw_list.hpp"

#include <algorithm>

namespace engine {

// Each add_ method appends one self-contained command through push(), which stamps the kind, layer
// and clip; the method then fills its own fields and multiplies its colours by the top of the
// modulate stack. Both stacks hold running results, not raw arguments, so reading the top entry is
// enough. Later changes to the stacks or the layer leave recorded commands as they are. clear()
// resets commands, stacks and layer together, so an unmatched push cannot carry over into the next
// recording.
void DrawList::clear() {
  commands_.clear();
  clips_.clear();
  modulates_.clear();
  layer_ = 0;
}

// The returned reference points into commands_, so it is good only until the next command is
// added, which may move the vector's storage.
DrawCommand& DrawList::push(DrawKind kind) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = kind;
  c.layer = layer_;
  if (!clips_.empty()) {
    c.clipped = true;
    c.clip = clips_.back();
  }
  return c;
}

void DrawList::add_rect(const Rect& rect, Color fill) {
  RectStyle style;
  style.fill = fill;
  add_rect(rect, style);
}

void DrawList::add_rect(const Rect& rect, const RectStyle& style) {
  DrawCommand& c = push(DrawKind::RECT);
  c.rect = rect;
  c.style = style;
  if (!modulates_.empty()) {
    c.style.fill = c.style.fill * modulates_.back();
    c.style.border_color = c.style.border_color * modulates_.back();
  }
}

void DrawList::add_texture(const Rect& rect, TextureId texture, const Rect& uv, Color tint) {
  DrawCommand& c = push(DrawKind::TEXTURE);
  c.rect = rect;
  c.texture = texture;
  c.uv = uv;
  c.tint = modulates_.empty() ? tint : tint * modulates_.back();
}

void DrawList::add_texture(const Rect& rect, TextureId texture,
                           std::shared_ptr<const Material> post, const Rect& uv, Color tint) {
  add_texture(rect, texture, uv, tint);
  commands_.back().post_material = std::move(post);
}

void DrawList::add_backdrop_blur(const Rect& rect, float radius, Color tint, Color fallback) {
  DrawCommand& c = push(DrawKind::BACKDROP_BLUR);
  c.rect = rect;
  c.blur_radius = radius;
  c.style.fill = fallback;
  c.tint = tint;
  if (!modulates_.empty()) {
    // The modulate's alpha goes to blur_opacity and the wash keeps its own: tint alpha 0.5 under
    // modulate alpha 0.25 leaves 0.5 in tint and 0.25 in blur_opacity.
    const Color m = modulates_.back();
    c.style.fill = fallback * m;
    c.tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a};
    c.blur_opacity = m.a;
  }
}

void DrawList::add_shader_rect(const Rect& rect, ShaderId shader, std::vector<UiShaderParam> params,
                               Color fallback) {
  DrawCommand& c = push(DrawKind::SHADER_RECT);
  c.rect = rect;
  c.shader = shader;
  c.shader_params = std::move(params);
  c.style.fill = modulates_.empty() ? fallback : fallback * modulates_.back();
}

void DrawList::add_triangles(std::vector<Vec2> points, std::vector<Color> colors) {
  // Keeps whole triangles that have both points and colours: 8 points with 7 colours give 7 / 3 *
  // 3 = 6.
  const std::size_t n = std::min(points.size(), colors.size()) / 3 * 3;
  if (n == 0) return;
  points.resize(n);
  colors.resize(n);
  if (!modulates_.empty()) {
    for (Color& c : colors) c = c * modulates_.back();
  }
  DrawCommand& c = push(DrawKind::TRIANGLES);
  c.points = std::move(points);
  c.point_colors = std::move(colors);
}

void DrawList::add_text(Vec2 top_left, std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return;
  DrawCommand& c = push(DrawKind::TEXT);
  c.rect = {top_left.x, top_left.y, 0.0f, 0.0f};
  c.text_style = style;
  c.text.assign(utf8);
  if (!modulates_.empty()) {
    c.text_style.color = c.text_style.color * modulates_.back();
    c.text_style.outline_color = c.text_style.outline_color * modulates_.back();
  }
}

void DrawList::push_clip(const Rect& rect) {
  // Storing the intersection lets pop_clip restore the outer clip by just dropping the top.
  clips_.push_back(clips_.empty() ? rect : clips_.back().intersect(rect));
}

void DrawList::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

void DrawList::push_modulate(Color color) {
  modulates_.push_back(modulates_.empty() ? color : modulates_.back() * color);
}

void DrawList::pop_modulate() {
  if (!modulates_.empty()) modulates_.pop_back();
}

}  // namespace engine
