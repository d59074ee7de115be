// DrawList recording and batching: draw-call counts, layer order, clipping, modulate, scale.
#include "engine/render/ui_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {
namespace {

enum Step { RECT, TEX_A, TEX_B, TEXT, BLUR };

TEST(UiGeometry, BatchesBreakOnlyOnTextureChanges) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int batches;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"rects and text share the atlas", {RECT, TEXT, RECT, TEXT, RECT}, 1},
      {"one texture among rects", {RECT, TEX_A, RECT, TEX_A, TEXT}, 1},
      {"alternating textures", {TEX_A, TEX_B, TEX_A}, 3},
      {"texture runs", {TEX_A, TEX_A, RECT, TEX_B, TEXT, TEX_B}, 2},
      {"a backdrop stands alone", {RECT, TEXT, BLUR, RECT, TEXT}, 3},
      {"backdrops in a row", {BLUR, BLUR, TEX_A}, 3},
  };
  FontLibrary fonts;
  for (const Case& c : cases) {
    DrawList list;
    float x = 0;
    for (Step s : c.steps) {
      const Rect r{x, 10, 20, 20};
      x += 25;
      switch (s) {
        case RECT:
          list.add_rect(r, Color::rgb8(0x336699));
          break;
        case TEX_A:
          list.add_texture(r, 7);
          break;
        case TEX_B:
          list.add_texture(r, 8);
          break;
        case TEXT:
          list.add_text({r.x, r.y}, "村A", {});
          break;
        case BLUR:
          list.add_backdrop_blur(r, 12, TRANSPARENT, BLACK);
          break;
      }
    }
    UiGeometry g;
    build_ui_geometry(list, {}, fonts, g);
    EXPECT_EQ(static_cast<int>(g.batches.size()), c.batches) << c.name;
    std::uint32_t indices = 0;
    for (const UiBatch& b : g.batches) {
      EXPECT_EQ(b.first_index, indices) << c.name;
      indices += b.index_count;
    }
    EXPECT_EQ(indices, g.indices.size()) << c.name;
  }
}

TEST(UiGeometry, LayersDrawInOrderAndClipsCutGeometry) {
  FontLibrary fonts;
  DrawList list;
  list.set_layer(2);
  list.add_rect({0, 0, 10, 10}, Color::rgb8(0xFF0000));
  list.set_layer(1);
  list.push_clip({5, 5, 100, 100});
  list.push_clip({0, 0, 20, 20});  // within the first: 5..20
  list.add_texture({0, 0, 40, 40}, 3, {0, 0, 1, 1});
  list.pop_clip();
  list.add_rect({200, 200, 10, 10}, WHITE);  // outside the remaining clip: nothing drawn
  list.pop_clip();
  list.pop_clip();  // one pop too many is harmless

  UiGeometry g;
  build_ui_geometry(list, {}, fonts, g);
  ASSERT_EQ(g.vertices.size(), 8u);
  // Layer 1 first: the clipped texture quad, 5..20 of 0..40, uv following the cut.
  EXPECT_FLOAT_EQ(g.vertices[0].x, 5.0f);
  EXPECT_FLOAT_EQ(g.vertices[0].y, 5.0f);
  EXPECT_FLOAT_EQ(g.vertices[2].x, 20.0f);
  EXPECT_FLOAT_EQ(g.vertices[2].y, 20.0f);
  EXPECT_FLOAT_EQ(g.vertices[0].u, 0.125f);
  EXPECT_FLOAT_EQ(g.vertices[2].u, 0.5f);
  EXPECT_EQ(g.vertices[0].mode, UI_MODE_TEXTURE);
  // Then the red rectangle of layer 2.
  EXPECT_EQ(g.vertices[4].color[0], 255);
  EXPECT_EQ(g.vertices[4].mode, UI_MODE_RECT);
  EXPECT_EQ(g.batches.size(), 1u);
  EXPECT_EQ(g.batches[0].texture, 3u);
}

TEST(UiGeometry, BackdropBatchCarriesItsBlurAndAPlainFallback) {
  FontLibrary fonts;
  DrawList list;
  list.push_modulate({0.5f, 1, 1, 0.25f});
  list.add_backdrop_blur({0, 0, 100, 50}, 10, {0.2f, 0.2f, 0.2f, 0.3f}, {0, 0, 0, 0.56f});
  list.pop_modulate();
  UiGeometry g;
  build_ui_geometry(list, {2.0f, {10, 0}}, fonts, g);
  ASSERT_EQ(g.batches.size(), 1u);
  const UiBatch& b = g.batches[0];
  EXPECT_TRUE(b.backdrop);
  EXPECT_FLOAT_EQ(b.blur_radius, 20.0f);  // pixels: the design radius times the scale
  EXPECT_FLOAT_EQ(b.tint.r, 0.1f);        // modulated colour, its own mix amount
  EXPECT_FLOAT_EQ(b.tint.a, 0.3f);
  EXPECT_FLOAT_EQ(b.opacity, 0.25f);  // the modulate's alpha fades the blur as a whole
  ASSERT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.vertices[0].mode, UI_MODE_RECT);
  EXPECT_EQ(g.vertices[0].color[3], 36);  // 0.56 * 0.25 of 255, the dim without a blur
  EXPECT_FLOAT_EQ(g.vertices[2].x, 210.0f);
}

TEST(UiGeometry, ModulateScaleAndRoundedRects) {
  FontLibrary fonts;
  DrawList list;
  list.push_modulate({1, 1, 1, 0.5f});
  list.push_modulate({0.5f, 1, 1, 1});
  RectStyle style;
  style.fill = WHITE;
  style.corner_radius = 50;  // more than half the side: clamped
  style.border_width = 2;
  style.border_color = BLACK;
  list.add_rect({10, 20, 30, 40}, style);
  list.pop_modulate();
  list.pop_modulate();
  list.add_rect({0, 0, 1, 1}, WHITE);

  UiGeometry g;
  build_ui_geometry(list, {2.0f, {100, 0}}, fonts, g);
  ASSERT_EQ(g.vertices.size(), 8u);
  const UiVertex& v = g.vertices[0];
  EXPECT_FLOAT_EQ(v.x, 120.0f);
  EXPECT_FLOAT_EQ(v.y, 40.0f);
  EXPECT_FLOAT_EQ(v.half_w, 30.0f);
  EXPECT_FLOAT_EQ(v.half_h, 40.0f);
  EXPECT_FLOAT_EQ(v.local_x, -30.0f);
  EXPECT_FLOAT_EQ(v.radius, 30.0f);
  EXPECT_FLOAT_EQ(v.border, 4.0f);
  EXPECT_EQ(v.color[0], 128);
  EXPECT_EQ(v.color[1], 255);
  EXPECT_EQ(v.color[3], 128);
  EXPECT_EQ(v.border_color[3], 128);
  // The modulate ended with its pop.
  EXPECT_EQ(g.vertices[4].color[3], 255);
}

TEST(UiGeometry, TextBecomesGlyphQuadsWithOutlinesUnderneath) {
  FontLibrary fonts;
  DrawList list;
  TextStyle style;
  style.size = 20;
  style.color = Color::rgb8(0x102030);
  style.outline_width = 2;
  style.outline_color = WHITE;
  list.add_text({10, 10}, "村 A\n庄", style);
  UiGeometry g;
  build_ui_geometry(list, {}, fonts, g);
  // Three inked glyphs (the space has none), each with an outline: 6 quads, outlines first.
  ASSERT_EQ(g.vertices.size(), 24u);
  for (int q = 0; q < 6; ++q) {
    const UiVertex& v = g.vertices[q * 4];
    EXPECT_EQ(v.mode, UI_MODE_GLYPH);
    EXPECT_EQ(v.color[0], q < 3 ? 255 : 0x10) << q;
    EXPECT_GE(v.u, 0.0f);
    EXPECT_LE(g.vertices[q * 4 + 2].u, 1.0f);
  }
  // The second line's glyph sits one line lower than the first line's.
  Font* f = fonts.font(FontFace::SANS, 20);
  EXPECT_NEAR(g.vertices[5 * 4].y - g.vertices[3 * 4].y, f->line_height(), 2.0f);
  // Fully transparent outline colour: no outline quads.
  list.clear();
  style.outline_color = TRANSPARENT;
  list.add_text({10, 10}, "村", style);
  build_ui_geometry(list, {}, fonts, g);
  EXPECT_EQ(g.vertices.size(), 4u);
}

TEST(UiGeometry, ScaledTextIsRasterisedAtPixelSize) {
  FontLibrary fonts;
  DrawList list;
  TextStyle style;
  style.size = 16;
  list.add_text({0, 0}, "村", style);
  UiGeometry one, two;
  build_ui_geometry(list, {1.0f, {}}, fonts, one);
  build_ui_geometry(list, {2.0f, {}}, fonts, two);
  ASSERT_EQ(one.vertices.size(), 4u);
  ASSERT_EQ(two.vertices.size(), 4u);
  const float w1 = one.vertices[2].x - one.vertices[0].x;
  const float w2 = two.vertices[2].x - two.vertices[0].x;
  EXPECT_NEAR(w2, 2.0f * w1, 2.0f);
}

TEST(UiGeometry, SpacesKeepTheirWidthWhenTextIsScaledDown) {
  // An English sentence as an 844 x 390 window draws it (the 1280 x 720 design scaled by
  // 390 / 720): every space still shows as a gap wider than any gap between letters.
  FontLibrary fonts;
  const std::string text = "The round has been run; tap a choice or push to the rim.";
  for (const float scale : {1.0f, 390.0f / 720.0f, 0.45f}) {
    for (const float size : {13.0f, 15.0f, 17.0f}) {
      SCOPED_TRACE(std::to_string(scale) + " at " + std::to_string(size));
      DrawList list;
      TextStyle style;
      style.size = size;
      list.add_text({3.3f, 0}, text, style);
      UiGeometry g;
      build_ui_geometry(list, {scale, {}}, fonts, g);
      std::vector<std::pair<float, float>> ink;  // each inked glyph's left and right
      for (std::size_t q = 0; q + 3 < g.vertices.size(); q += 4)
        ink.emplace_back(g.vertices[q].x, g.vertices[q + 2].x);
      std::size_t letters = 0;
      for (const char ch : text) letters += ch != ' ';
      ASSERT_EQ(ink.size(), letters);
      float widest_inside = -1e9f, narrowest_space = 1e9f;
      std::size_t glyph = 0;
      for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == ' ') continue;
        const bool spaced = text[i + 1] == ' ';
        const float gap = ink[glyph + 1].first - ink[glyph].second;
        if (spaced) {
          narrowest_space = std::min(narrowest_space, gap);
        } else {
          widest_inside = std::max(widest_inside, gap);
        }
        ++glyph;
        if (glyph + 1 >= ink.size()) break;
      }
      EXPECT_GE(narrowest_space, 2.0f);
      EXPECT_GT(narrowest_space, widest_inside);
    }
  }
}

}  // namespace
}  // namespace engine
