// The sign's glyph: flat triangles fitted into 0.46, read once, and covering what the brush face
// itself fills; and the outline triangulation on shapes with holes and overlaps.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <string>

#include "engine/core/files.hpp"
#include "engine/render/font_files.hpp"
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/kit/glyph_triangulation.hpp"

namespace vellmar {
namespace {

// Signed area, positive when a, b, c run counter-clockwise with y up: (0,0), (1,0), (0,1) gives
// +0.5. The sign serves both the winding check and the inside test in covered.
double area(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return 0.5 *
         ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Adds up sizes without regard to winding, so ground under two triangles counts twice. covered
// counts it once, and comparing the two reveals overlaps.
double total_area(const std::vector<glm::vec2>& t) {
  double s = 0.0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) s += std::abs(area(t[i], t[i + 1], t[i + 2]));
  return s;
}

// Area covered by the union of the triangles, sampled on an n x n grid over [lo, hi]^2.
double covered(const std::vector<glm::vec2>& t, float lo, float hi, int n) {
  const float cell = (hi - lo) / float(n);
  std::vector<char> hit(std::size_t(n) * n, 0);
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 a = t[i], b = t[i + 1], c = t[i + 2];
    // Only cells under the triangle's bounding box are visited, clamped to the grid so that a
    // triangle reaching past the sampled square cannot write outside hit.
    const int x0 = std::max(0, int((std::min({a.x, b.x, c.x}) - lo) / cell));
    const int x1 = std::min(n - 1, int((std::max({a.x, b.x, c.x}) - lo) / cell));
    const int y0 = std::max(0, int((std::min({a.y, b.y, c.y}) - lo) / cell));
    const int y1 = std::min(n - 1, int((std::max({a.y, b.y, c.y}) - lo) / cell));
    // Dividing by the signed area makes all three shares positive inside the triangle for either
    // winding. A flat triangle would divide by zero, which is why the sign test asserts there are
    // none before it calls this.
    const double s = area(a, b, c);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(lo + (float(x) + 0.5f) * cell, lo + (float(y) + 0.5f) * cell);
        const double u = area(a, b, p) / s, v = area(b, c, p) / s, w = area(c, a, p) / s;
        // A centre on a shared edge passes for both neighbours, but hit is a flag and not a
        // counter, so the cell still counts once.
        if (u >= 0 && v >= 0 && w >= 0) hit[std::size_t(y) * n + x] = 1;
      }
    }
  }
  double count = 0;
  for (char h : hit) count += h;
  return count * cell * cell;
}

TEST(SignInk, FlatTrianglesFittedIntoTheSignAndReadOnce) {
  const std::vector<glm::vec2>& ink = OccupationalModels::sign_ink();
  ASSERT_FALSE(ink.empty()) << "the brush face was not found";
  EXPECT_EQ(ink.size() % 3, 0u);
  float lo_x = 1, hi_x = -1, lo_y = 1, hi_y = -1;
  for (const glm::vec2 p : ink) {
    EXPECT_LE(std::abs(p.x), 0.23f + 1e-5f);
    EXPECT_LE(std::abs(p.y), 0.23f + 1e-5f);
    lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
  }
  // Centred on its bounds and fitted: the larger side is exactly 0.46.
  EXPECT_NEAR(lo_x + hi_x, 0.0f, 1e-5f);
  EXPECT_NEAR(lo_y + hi_y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::max(hi_x - lo_x, hi_y - lo_y), 0.46f, 1e-5f);
  for (std::size_t i = 0; i < ink.size(); i += 3) {
    // Stops the test at the first flat triangle, since covered below divides by these areas.
    ASSERT_GT(std::abs(area(ink[i], ink[i + 1], ink[i + 2])), 1e-10) << "triangle " << i / 3;
  }
  const std::vector<glm::vec2>& again = OccupationalModels::sign_ink();
  // Equal addresses show that the second call handed back the stored list instead of building a
  // new one.
  EXPECT_EQ(&again, &ink);
  EXPECT_EQ(again, ink);

  // The area the brush face fills at size 96, from its own rasteriser, against the union of the
  // triangles brought to the same pixels.
  std::string data;
  const std::string path =
      engine::find_font_file(engine::font_source(engine::FontFace::BRUSH).file);
  ASSERT_EQ(engine::read_file(path, data), engine::Error::OK);
  // The font info keeps pointing into these bytes, so data has to stay alive and unchanged until
  // the last stbtt call.
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)));
  const int glyph = stbtt_FindGlyphIndex(&info, 0x98DF);
  // The scale is per em, not per ascent-to-descent height, so 96 is the em size in pixels.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, 96.0f);
  int w = 0, h = 0, xo = 0, yo = 0;
  unsigned char* bitmap = stbtt_GetGlyphBitmap(&info, scale, scale, glyph, &w, &h, &xo, &yo);
  ASSERT_NE(bitmap, nullptr);
  double filled = 0.0;
  // Each byte is the coverage of one pixel from 0 to 255, so the sum of the fractions is the
  // filled area in pixels, with soft edges counted in part.
  for (int i = 0; i < w * h; ++i) filled += bitmap[i] / 255.0;
  stbtt_FreeBitmap(bitmap, nullptr);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1);
  const double side = std::max(x1 - x0, y1 - y0) * double(scale);
  // The larger side of the glyph box was fitted to 0.46, so the ratio of the two sides converts
  // sign units to pixels. Areas need it squared.
  const double px_per_unit = side / 0.46;
  // The union is used and not the sum of areas, because overlapping strokes are each triangulated
  // while the rasteriser fills the shared ground once. The grid cells are 0.48 / 960 = 0.0005
  // wide.
  const double ink_px = covered(ink, -0.24f, 0.24f, 960) * px_per_unit * px_per_unit;
  EXPECT_NEAR(ink_px / filled, 1.0, 0.04) << ink_px << " against " << filled;
}

TEST(GlyphTriangulation, HolesOverlapsAndLeftovers) {
  const std::vector<glm::vec2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<glm::vec2> hole = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};     // clockwise
  const std::vector<glm::vec2> overlap = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};  // across the square
  const std::vector<glm::vec2> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                                       {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  // A 2 x 2 square with a point in the middle of one side and a corner given twice; neither may
  // yield a flat triangle or change the area of 4.
  const std::vector<glm::vec2> dented = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}};
  struct Case {
    const char* name;
    std::vector<std::vector<glm::vec2>> contours;
    double area;
  };
  // Areas are sums over triangles: the two 4 x 4 outlines give 32 although their union is 28. The
  // comb is 5 x 3 less two notches of 1 x 2. The reversed pair shows that a hole is known by
  // winding against its outline, not by being clockwise.
  const std::vector<Case> cases = {
      {"square", {square}, 16},
      {"square with a hole", {square, hole}, 12},
      {"the same wound the other way",
       {{square.rbegin(), square.rend()}, {hole.rbegin(), hole.rend()}},
       12},
      {"a hole outside any outline is left out", {square, {{6, 6}, {6, 7}, {7, 7}, {7, 6}}}, 16},
      {"overlapping outlines are each filled", {square, overlap}, 32},
      {"a comb (reflex corners)", {comb}, 15 - 4},
      {"repeated and straight-through points", {dented}, 4},
      {"nothing", {{{0, 0}, {1, 1}}}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<glm::vec2> t = triangulate_outline(c.contours);
    EXPECT_EQ(t.size() % 3, 0u) << c.name;
    EXPECT_NEAR(total_area(t), c.area, 1e-6) << c.name;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      EXPECT_GT(area(t[i], t[i + 1], t[i + 2]), 1e-9) << c.name << ": counter-clockwise, not flat";
    }
  }
  // Two holes side by side in one outline, and the union check of the hole.
  const std::vector<glm::vec2> wide = {{0, 0}, {9, 0}, {9, 4}, {0, 4}};
  const std::vector<glm::vec2> h1 = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  const std::vector<glm::vec2> h2 = {{5, 1}, {5, 3}, {7, 3}, {7, 1}};
  const auto t = triangulate_outline({wide, h1, h2});
  EXPECT_NEAR(total_area(t), 36 - 8, 1e-6);
  // The sum of 28 alone could hide triangles that overlap in one place and leave a gap in another.
  // A union of the same size rules that out.
  EXPECT_NEAR(covered(t, 0, 10, 200), 28, 0.5);  // no triangle over the holes
}

}  // namespace
}  // namespace vellmar
