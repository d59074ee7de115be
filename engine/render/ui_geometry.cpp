// DrawList to batched quads: layer order, clipping on the CPU, text layout onto atlas glyphs.
#include "engine/render/ui_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"

namespace engine {

namespace {

std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void pack(std::uint8_t out[4], Color c) {
  out[0] = channel(c.r), out[1] = channel(c.g), out[2] = channel(c.b), out[3] = channel(c.a);
}

struct QuadParams {
  Rect uv{0.0f, 0.0f, 0.0f, 0.0f};
  Color color = WHITE;
  float mode = UI_MODE_RECT;
  // RECT shading
  float radius = 0.0f, border = 0.0f;
  Color border_color = TRANSPARENT;
};

class Builder {
 public:
  Builder(const DrawTransform& t, FontLibrary& fonts, UiGeometry& out)
      : t_(t), fonts_(fonts), out_(out) {}

  void command(const DrawCommand& c) {
    clip_ = c.clipped ? to_pixels(c.clip) : Rect{-1e9f, -1e9f, 2e9f, 2e9f};
    switch (c.kind) {
      case DrawKind::RECT:
        rect(c);
        break;
      case DrawKind::TEXTURE:
        texture(c);
        break;
      case DrawKind::TEXT:
        text(c);
        break;
      case DrawKind::BACKDROP_BLUR:
        backdrop(c);
        break;
      case DrawKind::SHADER_RECT:
        shader_rect(c);
        break;
      case DrawKind::TRIANGLES:
        triangles(c);
        break;
      case DrawKind::LINE:
        line(c);
        break;
    }
  }

  // Glyph coordinates were recorded in atlas pixels; the atlas may have grown while building.
  void normalise_glyph_uvs() {
    const float w = static_cast<float>(fonts_.atlas().width());
    const float h = static_cast<float>(fonts_.atlas().height());
    for (UiVertex& v : out_.vertices) {
      if (v.mode == UI_MODE_GLYPH) v.u /= w, v.v /= h;
    }
  }

 private:
  Rect to_pixels(const Rect& r) const {
    return {r.x * t_.scale + t_.offset.x, r.y * t_.scale + t_.offset.y, r.w * t_.scale,
            r.h * t_.scale};
  }

  void use_texture(TextureId texture) {
    if (out_.batches.empty() || out_.batches.back().backdrop || out_.batches.back().shader ||
        out_.batches.back().post ||
        (texture != 0 && out_.batches.back().texture != 0 &&
         out_.batches.back().texture != texture)) {
      UiBatch b;
      b.texture = texture;
      b.first_index = static_cast<std::uint32_t>(out_.indices.size());
      out_.batches.push_back(b);
    } else if (texture != 0) {
      out_.batches.back().texture = texture;
    }
  }

  // A quad covering `shape` (pixels), cut to the clip; uv and the local coordinates follow the
  // cut linearly, so a clipped quad looks exactly like the part of the whole one it shows.
  void quad(const Rect& shape, const QuadParams& p) {
    const Rect visible = shape.intersect(clip_);
    if (visible.empty()) return;
    const float cx = shape.x + shape.w * 0.5f, cy = shape.y + shape.h * 0.5f;
    const std::uint32_t base = static_cast<std::uint32_t>(out_.vertices.size());
    const float xs[2] = {visible.x, visible.right()};
    const float ys[2] = {visible.y, visible.bottom()};
    for (int corner = 0; corner < 4; ++corner) {
      const float x = xs[corner == 1 || corner == 2], y = ys[corner >= 2];
      UiVertex v{};
      v.x = x, v.y = y;
      v.u = p.uv.x + (x - shape.x) / shape.w * p.uv.w;
      v.v = p.uv.y + (y - shape.y) / shape.h * p.uv.h;
      pack(v.color, p.color);
      v.local_x = x - cx, v.local_y = y - cy;
      v.half_w = shape.w * 0.5f, v.half_h = shape.h * 0.5f;
      v.radius = p.radius, v.border = p.border;
      pack(v.border_color, p.border_color);
      v.mode = p.mode;
      out_.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out_.indices.push_back(base + i);
    out_.batches.back().index_count += 6;
  }

  void rect(const DrawCommand& c) {
    const Rect px = to_pixels(c.rect);
    if (px.empty()) return;
    use_texture(0);
    QuadParams p;
    p.color = c.style.fill;
    p.radius = std::clamp(c.style.corner_radius * t_.scale, 0.0f, std::min(px.w, px.h) * 0.5f);
    p.border = std::max(0.0f, c.style.border_width * t_.scale);
    p.border_color = c.style.border_color;
    quad(px, p);
  }

  // A rotated rectangle along the segment, shaded like any rectangle from its local coordinates
  // (so its long edges are smooth). The clip cuts the centre line; the few pixels of width a cut
  // end may show past the clip are not worth a polygon clipper.
  void line(const DrawCommand& c) {
    float x0 = c.rect.x * t_.scale + t_.offset.x, y0 = c.rect.y * t_.scale + t_.offset.y;
    float dx = c.rect.w * t_.scale, dy = c.rect.h * t_.scale;
    // Liang-Barsky against the clip rectangle.
    float lo = 0.0f, hi = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0 - clip_.x, clip_.right() - x0, y0 - clip_.y, clip_.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0.0f) {
        if (q[i] < 0.0f) return;
        continue;
      }
      const float r = q[i] / p[i];
      if (p[i] < 0.0f)
        lo = std::max(lo, r);
      else
        hi = std::min(hi, r);
    }
    if (lo >= hi) return;
    const float ax = x0 + dx * lo, ay = y0 + dy * lo;
    dx *= hi - lo, dy *= hi - lo;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) return;
    const float half_w = length * 0.5f,
                half_h = std::max(0.5f, c.style.border_width * t_.scale * 0.5f);
    const float ux = dx / length, uy = dy / length;  // along
    const float nx = -uy, ny = ux;                   // across
    const float cx = ax + dx * 0.5f, cy = ay + dy * 0.5f;
    use_texture(0);
    const std::uint32_t base = static_cast<std::uint32_t>(out_.vertices.size());
    const float along[4] = {-half_w, half_w, half_w, -half_w};
    const float across[4] = {-half_h, -half_h, half_h, half_h};
    for (int k = 0; k < 4; ++k) {
      UiVertex v{};
      v.x = cx + ux * along[k] + nx * across[k];
      v.y = cy + uy * along[k] + ny * across[k];
      pack(v.color, c.style.fill);
      v.local_x = along[k], v.local_y = across[k];
      v.half_w = half_w, v.half_h = half_h;
      pack(v.border_color, TRANSPARENT);
      v.mode = UI_MODE_RECT;
      out_.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out_.indices.push_back(base + i);
    out_.batches.back().index_count += 6;
  }

  // A batch of its own: the renderer reads back what the earlier batches drew before it.
  void backdrop(const DrawCommand& c) {
    const Rect px = to_pixels(c.rect);
    if (px.empty()) return;
    UiBatch b;
    b.first_index = static_cast<std::uint32_t>(out_.indices.size());
    b.backdrop = true;
    b.blur_radius = c.blur_radius * t_.scale;
    b.tint = c.tint;
    b.opacity = c.blur_opacity;
    out_.batches.push_back(b);
    QuadParams p;
    p.color = c.style.fill;
    quad(px, p);
  }

  // A batch of its own too: it is drawn with another program.
  void shader_rect(const DrawCommand& c) {
    const Rect px = to_pixels(c.rect);
    if (px.empty()) return;
    UiBatch b;
    b.first_index = static_cast<std::uint32_t>(out_.indices.size());
    b.shader = c.shader;
    b.command = &c;
    out_.batches.push_back(b);
    QuadParams p;
    p.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    p.color = c.style.fill;
    quad(px, p);
  }

  // Triangles shade as plain rectangle fill: a vertex deep inside a huge box is fully covered,
  // so each corner's colour shows as it is and blends across. The clip cuts each triangle to a
  // polygon of its own (Sutherland-Hodgman), which keeps the colours linear over what remains.
  struct Corner {
    float x, y;
    Color c;
  };
  void triangles(const DrawCommand& c) {
    use_texture(0);
    std::vector<Corner> poly, next;
    for (std::size_t i = 0; i + 2 < c.points.size(); i += 3) {
      poly.clear();
      for (std::size_t k = 0; k < 3; ++k) {
        const Vec2 p = c.points[i + k];
        poly.push_back(
            {p.x * t_.scale + t_.offset.x, p.y * t_.scale + t_.offset.y, c.point_colors[i + k]});
      }
      const float edges[4] = {clip_.x, clip_.y, clip_.right(), clip_.bottom()};
      for (int e = 0; e < 4 && !poly.empty(); ++e) {
        next.clear();
        auto inside = [&](const Corner& q) {
          return e == 0   ? q.x >= edges[0]
                 : e == 1 ? q.y >= edges[1]
                 : e == 2 ? q.x <= edges[2]
                          : q.y <= edges[3];
        };
        auto along = [&](const Corner& q) { return e % 2 == 0 ? q.x : q.y; };
        for (std::size_t k = 0; k < poly.size(); ++k) {
          const Corner& a = poly[k];
          const Corner& b = poly[(k + 1) % poly.size()];
          const bool ia = inside(a), ib = inside(b);
          if (ia) next.push_back(a);
          if (ia != ib) {
            const float t = (edges[e] - along(a)) / (along(b) - along(a));
            next.push_back({a.x + (b.x - a.x) * t,
                            a.y + (b.y - a.y) * t,
                            {a.c.r + (b.c.r - a.c.r) * t, a.c.g + (b.c.g - a.c.g) * t,
                             a.c.b + (b.c.b - a.c.b) * t, a.c.a + (b.c.a - a.c.a) * t}});
          }
        }
        poly.swap(next);
      }
      if (poly.size() < 3) continue;
      const std::uint32_t base = static_cast<std::uint32_t>(out_.vertices.size());
      for (const Corner& q : poly) {
        UiVertex v{};
        v.x = q.x, v.y = q.y;
        pack(v.color, q.c);
        v.half_w = v.half_h = 1e6f;
        v.mode = UI_MODE_RECT;
        out_.vertices.push_back(v);
      }
      for (std::uint32_t k = 1; k + 1 < poly.size(); ++k) {
        for (std::uint32_t idx : {0u, k, k + 1}) out_.indices.push_back(base + idx);
        out_.batches.back().index_count += 3;
      }
    }
  }

  void texture(const DrawCommand& c) {
    const Rect px = to_pixels(c.rect);
    if (px.empty() || c.texture == 0) return;
    if (c.post_material) {
      UiBatch b;
      b.texture = c.texture;
      b.first_index = static_cast<std::uint32_t>(out_.indices.size());
      b.post = c.post_material.get();
      out_.batches.push_back(b);
    } else {
      use_texture(c.texture);
    }
    QuadParams p;
    p.uv = c.uv;
    p.color = c.tint;
    p.mode = UI_MODE_TEXTURE;
    quad(px, p);
  }

  void text(const DrawCommand& c) {
    const TextStyle& s = c.text_style;
    Font* font = fonts_.font(s.face, s.size * t_.scale);
    if (!font) return;
    use_texture(0);
    const float outline = s.outline_width * t_.scale;
    const bool outlined = outline > 0.0f && s.outline_color.a > 0.0f;
    // Pen positions first, so the outlines of the whole run go under all of its fills.
    pens_.clear();
    const float left = c.rect.x * t_.scale + t_.offset.x;
    float baseline = std::round(c.rect.y * t_.scale + t_.offset.y + font->ascent());
    float pen = left;
    char32_t previous = 0;
    // Scaled down, a space is a pixel or two and the rounding of each glyph's pen can swallow
    // it, so words run together. The ink after a run of spaces keeps at least the run's own
    // width (and two pixels) clear of the ink before it.
    float ink_right = -1e9f;  // right edge of the last inked glyph of the line
    float spaces = 0.0f;      // advance of the spaces since that glyph
    for (std::size_t pos = 0; pos < c.text.size();) {
      const char32_t cp = decode_utf8(c.text, pos);
      if (cp == U'\n') {
        pen = left;
        baseline += std::round(font->line_height());
        previous = 0;
        ink_right = -1e9f;
        spaces = 0.0f;
        continue;
      }
      if (previous) pen += font->kerning(previous, cp);
      const float advance = font->advance(cp);
      if (cp == U' ' || cp == 0x3000) {
        spaces += advance;
      } else if (const AtlasGlyph g = font->atlas_glyph(cp, 0.0f); g.w > 0 && g.h > 0) {
        if (spaces > 0.0f) {
          const float clear = std::max(2.0f, std::round(spaces));
          const float ink_left = std::round(pen) + float(g.offset_x);
          if (ink_left - ink_right < clear) pen += clear - (ink_left - ink_right);
        }
        ink_right = std::round(pen) + float(g.offset_x + g.w);
        spaces = 0.0f;
      }
      pens_.push_back({cp, std::round(pen), baseline});
      pen += advance;
      previous = cp;
    }
    if (outlined) glyphs(*font, outline, s.outline_color);
    glyphs(*font, 0.0f, s.color);
  }

  void glyphs(Font& font, float outline, Color color) {
    QuadParams p;
    p.color = color;
    p.mode = UI_MODE_GLYPH;
    for (const Pen& pen : pens_) {
      const AtlasGlyph g = font.atlas_glyph(pen.cp, outline);
      if (g.w == 0 || g.h == 0) continue;
      p.uv = {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.w),
              static_cast<float>(g.h)};
      quad({pen.x + g.offset_x, pen.baseline + g.offset_y, static_cast<float>(g.w),
            static_cast<float>(g.h)},
           p);
    }
  }

  struct Pen {
    char32_t cp;
    float x, baseline;
  };
  const DrawTransform& t_;
  FontLibrary& fonts_;
  UiGeometry& out_;
  Rect clip_;
  std::vector<Pen> pens_;
};

void build_once(const DrawList& list, const DrawTransform& transform, FontLibrary& fonts,
                UiGeometry& out) {
  out.clear();
  const auto& commands = list.commands();
  std::vector<std::size_t> order(commands.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return commands[a].layer < commands[b].layer;
  });
  Builder builder(transform, fonts, out);
  for (std::size_t i : order) builder.command(commands[i]);
  builder.normalise_glyph_uvs();
  // A batch that received nothing (everything clipped away) is no draw call.
  std::erase_if(out.batches, [](const UiBatch& b) { return b.index_count == 0; });
}

}  // namespace

void build_ui_geometry(const DrawList& list, const DrawTransform& transform, FontLibrary& fonts,
                       UiGeometry& out) {
  const std::uint64_t generation = fonts.atlas().generation();
  build_once(list, transform, fonts, out);
  // The atlas filled up and was cleared midway: glyphs placed before that point are gone, so
  // lay the frame out again on the fresh atlas.
  if (fonts.atlas().generation() != generation) build_once(list, transform, fonts, out);
}

}  // namespace engine
