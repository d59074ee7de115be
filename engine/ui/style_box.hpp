// Style boxes: how a panel or a button face is filled, bordered, rounded and shadowed.
#pragma once

#include <array>
#include <memory>

#include "engine/render/types.hpp"
#include "engine/ui/geometry.hpp"

namespace engine {
class DrawList;
}

namespace engine::ui {

// A flat box (colour, border, corner radius, drop shadow) or, with a texture, a nine-patch.
struct StyleBox {
  Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
  bool draw_center = true;
  float border_width = 0.0f;
  Color border_color{0.0f, 0.0f, 0.0f, 0.0f};
  // Borders of single sides (left, top, right, bottom) in the border colour, used when
  // border_width is 0: a bar along one edge that follows the rounded corners.
  std::array<float, 4> side_borders{0.0f, 0.0f, 0.0f, 0.0f};
  float corner_radius = 0.0f;
  Color shadow_color{0.0f, 0.0f, 0.0f, 0.0f};
  float shadow_size = 0.0f;  // soft edge width; 0 for none
  vec2 shadow_offset{0.0f};
  // Space between the box's edge and its content: left, top, right, bottom.
  std::array<float, 4> content_margin{0.0f, 0.0f, 0.0f, 0.0f};
  // Nine-patch: a texture and the widths of its unstretched borders in texture pixels.
  TextureId texture = 0;
  vec2 texture_size{0.0f};
  std::array<float, 4> patch_margin{0.0f, 0.0f, 0.0f, 0.0f};
  Color texture_modulate = WHITE;

  float margin_left() const { return content_margin[0]; }
  float margin_top() const { return content_margin[1]; }
  vec2 minimum_size() const {
    return {content_margin[0] + content_margin[2], content_margin[1] + content_margin[3]};
  }
  Rect2 content_rect(const Rect2& r) const {
    return r.grown(-content_margin[0], -content_margin[1], -content_margin[2], -content_margin[3]);
  }
  void set_content_margins(float all) { content_margin = {all, all, all, all}; }
  void set_content_margins(float h, float v) { content_margin = {h, v, h, v}; }

  // Draws into `list` over `rect` (design units).
  void draw(DrawList& list, const Rect2& rect) const;
};

using StyleBoxRef = std::shared_ptr<const StyleBox>;

// An empty box: draws nothing, no margins.
StyleBoxRef empty_style();
StyleBoxRef make_style(const StyleBox& box);

}  // namespace engine::ui
