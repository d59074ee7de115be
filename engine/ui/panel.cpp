// Drawing of panels, colour rectangles and texture rectangles.
#include "engine/ui/panel.hpp"

#include <algorithm>

#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

// Draws the plain controls by recording a style box, a coloured rectangle or a textured one on the
// canvas. A TextureRect keeps a TextureInfo, whose size drives layout and whose uv picks the part
// shown; its stretch mode is resolved at each draw into a destination and a uv. The two free
// functions build such a TextureInfo from a render target, either live or as a copy.
void Panel::_draw(Canvas& canvas) { canvas.style(*theme_stylebox("panel"), {{0, 0}, size()}); }

void ColorRect::_draw(Canvas& canvas) { canvas.rect({{0, 0}, size()}, color_); }

void TextureRect::set_texture(TextureInfo t) {
  texture_ = t;
  invalidate_minimum_size();
}

void TextureRect::set_ignore_texture_size(bool on) {
  ignore_size_ = on;
  invalidate_minimum_size();
}

vec2 TextureRect::_minimum_size() const { return ignore_size_ ? vec2(0.0f) : texture_.size; }

void TextureRect::_draw(Canvas& canvas) {
  if (!texture_) return;
  const vec2 box = size();
  // At least one pixel a side, so the divisions below never meet a zero size.
  const vec2 tex = glm::max(texture_.size, vec2(1.0f));
  Rect2 dst{{0, 0}, box};
  Rect uv = texture_.uv;
  switch (stretch_) {
    case StretchMode::SCALE:
      break;
    case StretchMode::KEEP:
      dst.size = tex;
      break;
    case StretchMode::KEEP_CENTERED:
      dst = {(box - tex) * 0.5f, tex};
      break;
    case StretchMode::KEEP_ASPECT:
    case StretchMode::KEEP_ASPECT_CENTERED: {
      // The smaller ratio fits the whole picture: 50x50 in a 200x100 box gives k = 2 and a 100x100
      // picture, moved to x = 50 when centred.
      const float k = std::min(box.x / tex.x, box.y / tex.y);
      dst.size = tex * k;
      if (stretch_ == StretchMode::KEEP_ASPECT_CENTERED) dst.position = (box - dst.size) * 0.5f;
      break;
    }
    case StretchMode::COVER: {
      const float k = std::max(box.x / tex.x, box.y / tex.y);
      const vec2 shown = box / (tex * k);  // fraction of the texture that is visible
      // Crops evenly on both sides. A 100x100 texture in a 200x100 box has k = 2 and shown = (1,
      // 0.5), so v runs from 0.25 to 0.75. A negative uv.h works too: the flipped range runs from
      // 0.75 to 0.25.
      uv = {uv.x + uv.w * (1 - shown.x) / 2, uv.y + uv.h * (1 - shown.y) / 2, uv.w * shown.x,
            uv.h * shown.y};
      break;
    }
  }
  canvas.texture(dst, texture_.id, material_, uv);
}

TextureInfo render_target_picture(const Renderer& renderer, RenderTargetId target) {
  const RenderTargetSettings* s = renderer.render_target(target);
  if (!s) return {};
  TextureInfo t;
  t.id = renderer.render_target_texture(target);
  t.size = {static_cast<float>(s->width), static_cast<float>(s->height)};
  // A target keeps its rows bottom first, as the 3D pass wrote them; shown top first, the
  // picture is read from its last row up.
  t.uv = {0.0f, 1.0f, 1.0f, -1.0f};
  return t;
}

TextureInfo copy_render_target_picture(Renderer& renderer, RenderTargetId target) {
  TextureInfo t = render_target_picture(renderer, target);
  if (!t) return {};
  // Only the id changes; size and flipped uv still fit the copy.
  t.id = renderer.copy_render_target(target);
  if (!t) return {};
  return t;
}

}  // namespace engine::ui
