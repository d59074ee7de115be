// 3D text labels: glyph quads from the shared atlas, outline quads first so the fill covers them.
#include <string>
#include <vector>

#include "engine/render/utf8.hpp"
#include "engine/render/world.hpp"

namespace engine {

namespace {
// Lays a label's text out in pixels, turns each visible glyph into a quad and builds a mesh
// centred on the text block. refresh_label is the caching way in: it compares a key made from the
// label's settings and the atlas's size and generation, and calls label_mesh when the key differs
// or no mesh is held. The atlas belongs in the key because growth changes the uvs and clearing
// forgets the placements.
std::string key_of(const Label3D& l, const GlyphAtlas& atlas) {
  return l.text + '\x1f' + std::to_string(int(l.face)) + ':' + std::to_string(l.font_size) + ':' +
         std::to_string(l.pixel_size) + ':' + std::to_string(l.outline) + ':' +
         std::to_string(l.color.r + 2 * l.color.g + 4 * l.color.b + 8 * l.color.a) + ':' +
         std::to_string(l.outline_color.r + 2 * l.outline_color.g + 4 * l.outline_color.b) + ':' +
         std::to_string(atlas.width()) + 'x' + std::to_string(atlas.height()) + ':' +
         std::to_string(atlas.generation());
}
}  // namespace

std::shared_ptr<Mesh> label_mesh(const Label3D& l, FontLibrary& fonts) {
  Font* font = fonts.font(l.face, l.font_size);
  if (!font || l.text.empty()) return nullptr;
  struct Pen {
    char32_t cp;
    float x, baseline;
  };
  std::vector<Pen> pens;
  std::vector<float> widths;
  // y is a baseline measured down from the block's top, so the first line starts one ascent below
  // it.
  float y = font->ascent(), x = 0.0f;
  char32_t prev = 0;
  for (char32_t cp : utf8_to_utf32(l.text)) {
    if (cp == U'\n') {
      widths.push_back(x);
      x = 0.0f, y += font->line_height(), prev = 0;
      continue;
    }
    // Kerning shifts the pen before the glyph is recorded; prev is 0 at the start of a line, which
    // has no pair to kern.
    if (prev) x += font->kerning(prev, cp);
    pens.push_back({cp, x, y});
    x += font->advance(cp);
    prev = cp;
  }
  // The last line has no newline to close it, so it is counted here: "a\nb" gives two widths.
  widths.push_back(x);
  float width = 0.0f;
  for (float w : widths) width = w > width ? w : width;
  const float height = widths.size() * font->line_height();
  // Every glyph rasterised before the uvs are normalised, so one atlas size holds for all.
  struct Quad {
    AtlasGlyph g;
    float x, y;
    Color color;
  };
  std::vector<Quad> quads;
  const auto add = [&](float outline, Color color) {
    for (const Pen& p : pens) {
      const AtlasGlyph g = font->atlas_glyph(p.cp, outline);
      // A glyph without pixels, such as a space, gets no quad; its advance already moved the pen.
      if (g.w > 0 && g.h > 0)
        quads.push_back({g, p.x + g.offset_x, p.baseline + g.offset_y, color});
    }
  };
  if (l.outline > 0.0f) add(l.outline, l.outline_color);
  add(0.0f, l.color);
  if (quads.empty()) return nullptr;
  const GlyphAtlas& atlas = fonts.atlas();
  const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
  MeshData m;
  const float s = l.pixel_size;
  for (const Quad& q : quads) {
    // Pixels (y down from the top-left of the block) to units centred on the block, y up.
    const float x0 = (q.x - width * 0.5f) * s, x1 = x0 + q.g.w * s;
    // With height 40, q.y 5, a glyph 20 high and s 0.01, y0 is 0.15 and y1 is -0.05.
    const float y0 = (height * 0.5f - q.y) * s, y1 = y0 - q.g.h * s;
    const float u0 = q.g.x / aw, u1 = (q.g.x + q.g.w) / aw;
    const float v0 = q.g.y / ah, v1 = (q.g.y + q.g.h) / ah;
    const std::uint32_t b = static_cast<std::uint32_t>(m.positions.size());
    // Bottom-left, bottom-right, top-right, top-left: counter-clockwise seen from +z, matching the
    // normal. The uvs follow the same order, with v1 at the bottom because atlas rows run
    // downwards.
    m.positions.insert(m.positions.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
    m.uvs.insert(m.uvs.end(), {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}});
    m.colors.insert(m.colors.end(), {q.color, q.color, q.color, q.color});
    m.normals.insert(m.normals.end(), 4, Vec3{0, 0, 1});
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  return Mesh::make(std::move(m));
}

bool refresh_label(const Label3D& l, FontLibrary& fonts) {
  if (l.cache && l.cache_key == key_of(l, fonts.atlas())) return false;
  l.cache = label_mesh(l, fonts);
  // The key is taken again after the build, since rasterising new glyphs can change the atlas it
  // describes.
  l.cache_key = key_of(l, fonts.atlas());
  return true;
}

}  // namespace engine
