// Drawing of flat and nine-patch style boxes.
#include "engine/ui/style_box.hpp"

#include <algorithm>

#include "engine/render/draw_list.hpp"

namespace engine::ui {

// Records a style box into a draw list, back to front: the shadow first, then one of three faces.
// A texture takes precedence and is drawn as a nine-patch; otherwise single-side borders apply
// when there is no uniform border, and a plain rounded rectangle is the last case. The functions
// at the end hand out shared, immutable boxes.
void StyleBox::draw(DrawList& list, const Rect2& rect) const {
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  if (shadow_color.a > 0.0f && (shadow_size > 0.0f || shadow_offset != vec2(0.0f))) {
    // A soft shadow as a few widening, fading rounded rectangles.
    const int steps = shadow_size > 0.0f ? 4 : 1;
    // Largest and faintest first, so the overlapping layers add up towards the box. A size of 8
    // and alpha 0.4 give layers grown by 8, 6, 4 and 2 with alphas 0.1, 0.1, 0.1 and 0.16.
    for (int i = steps; i >= 1; --i) {
      const float grow = shadow_size * float(i) / float(steps);
      Color c = shadow_color;
      c.a = shadow_color.a / float(steps) * (i == 1 ? 1.6f : 1.0f);
      RectStyle s;
      s.fill = c;
      s.corner_radius = corner_radius + grow;
      list.add_rect(rect.moved(shadow_offset).grown(grow).to_rect(), s);
    }
  }
  if (texture) {
    const float tw = texture_size.x > 0 ? texture_size.x : 1.0f;
    const float th = texture_size.y > 0 ? texture_size.y : 1.0f;
    // A box smaller than its picture's borders shrinks the borders rather than overlapping them.
    const float kx = std::min(1.0f, rect.size.x / std::max(patch_margin[0] + patch_margin[2], 1e-3f));
    const float ky = std::min(1.0f, rect.size.y / std::max(patch_margin[1] + patch_margin[3], 1e-3f));
    const float xs[4] = {rect.position.x, rect.position.x + patch_margin[0] * kx,
                         rect.end().x - patch_margin[2] * kx, rect.end().x};
    const float ys[4] = {rect.position.y, rect.position.y + patch_margin[1] * ky,
                         rect.end().y - patch_margin[3] * ky, rect.end().y};
    // Taken from the unscaled margins, so shrunken borders still show their whole part of the
    // picture. A texture 48 wide with margins of 12 is cut at 0.25 and 0.75.
    const float us[4] = {0.0f, patch_margin[0] / tw, 1.0f - patch_margin[2] / tw, 1.0f};
    const float vs[4] = {0.0f, patch_margin[1] / th, 1.0f - patch_margin[3] / th, 1.0f};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        if (row == 1 && col == 1 && !draw_center) continue;
        const Rect dst{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
        if (dst.w <= 0.0f || dst.h <= 0.0f) continue;
        list.add_texture(dst, texture,
                         {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]},
                         texture_modulate);
      }
    // Fill colour, borders and corner radius play no part in a textured box.
    return;
  }
  const bool sides = border_width <= 0.0f && (side_borders[0] > 0.0f || side_borders[1] > 0.0f ||
                                               side_borders[2] > 0.0f || side_borders[3] > 0.0f);
  if (sides) {
    // The whole rounded shape in the border colour under each side's strip, the fill elsewhere.
    RectStyle edge;
    edge.fill = border_color;
    edge.corner_radius = corner_radius;
    const Rect whole = rect.to_rect();
    const float l = side_borders[0], t = side_borders[1], r = side_borders[2], b = side_borders[3];
    const Rect strips[4] = {{whole.x, whole.y, l, whole.h},
                            {whole.x, whole.y, whole.w, t},
                            {whole.right() - r, whole.y, r, whole.h},
                            {whole.x, whole.bottom() - b, whole.w, b}};
    if (draw_center) {
      RectStyle fill;
      fill.fill = bg_color;
      fill.corner_radius = corner_radius;
      // Clipping the full shape, rather than drawing a smaller one, keeps the box's own rounded
      // corners. With only a left border of 4 on a 100x40 box, the fill covers the right 96 and
      // the strip the left 4.
      list.push_clip({whole.x + l, whole.y + t, whole.w - l - r, whole.h - t - b});
      list.add_rect(whole, fill);
      list.pop_clip();
    }
    for (int i = 0; i < 4; ++i) {
      if (side_borders[i] <= 0.0f) continue;
      list.push_clip(strips[i]);
      list.add_rect(whole, edge);
      list.pop_clip();
    }
    return;
  }
  if (!draw_center && border_width <= 0.0f) return;
  RectStyle s;
  // A box without a centre still draws its border, around a transparent fill.
  s.fill = draw_center ? bg_color : TRANSPARENT;
  s.corner_radius = corner_radius;
  s.border_width = border_width;
  s.border_color = border_color;
  list.add_rect(rect.to_rect(), s);
}

StyleBoxRef empty_style() {
  // Built once on first use; every caller shares the same box.
  static const StyleBoxRef box = [] {
    StyleBox b;
    // Needed because the default bg_color is an opaque grey that would otherwise be painted.
    b.draw_center = false;
    return std::make_shared<const StyleBox>(b);
  }();
  return box;
}

// Copies the box, so later changes to the argument do not reach the shared style.
StyleBoxRef make_style(const StyleBox& box) { return std::make_shared<const StyleBox>(box); }

}  // namespace engine::ui
