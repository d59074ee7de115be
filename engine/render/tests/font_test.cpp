// Fonts: the right faces are found, metrics scale linearly, measuring handles lines and damage,
// glyphs land in the atlas once.
#include "engine/render/font.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/font_files.hpp"

namespace engine {
namespace {

TEST(FontFiles, EveryFaceIsInstalled) {
  // Casting the index relies on the FontFace values running without gaps from 0 to FONT_FACE_COUNT
  // - 1.
  for (int i = 0; i < FONT_FACE_COUNT; ++i) {
    const FontSource source = font_source(FontFace(i));
    EXPECT_FALSE(find_font_file(source.file).empty()) << source.file;
  }
  // An empty path is the failure value, given both for a name that climbs out through parent
  // directories and for one that is not installed.
  EXPECT_TRUE(find_font_file("../etc/passwd").empty());
  EXPECT_TRUE(find_font_file("no-such-font.ttf").empty());
}

TEST(Font, PicksTheSimplifiedChineseFace) {
  FontLibrary library;
  for (FontFace face : {FontFace::SANS, FontFace::SERIF, FontFace::BRUSH}) {
    Font* f = library.font(face, 20.0f);
    ASSERT_NE(f, nullptr) << int(face);
    // One face has to cover both scripts, since mixed text is measured and drawn through a single
    // Font.
    EXPECT_TRUE(f->has_glyph(U'村'));
    EXPECT_TRUE(f->has_glyph(U'A'));
    // Ideographs are one em wide in every one of these faces.
    EXPECT_NEAR(f->advance(U'村'), 20.0f, 0.01f);
    EXPECT_GT(f->ascent(), 0.0f);
    // Descent is a positive distance below the baseline, not a negative offset.
    EXPECT_GT(f->descent(), 0.0f);
    EXPECT_GE(f->line_height(), 20.0f);
  }
}

// Copies a glyph's rectangle out of the atlas, one byte per pixel, row by row. The result leaves
// out the atlas position, so glyphs from different libraries can be compared by their ink alone.
// The SANS face must load, and a glyph without area gives an empty vector.
std::vector<std::uint8_t> glyph_pixels(FontLibrary& library, char32_t cp) {
  Font* f = library.font(FontFace::SANS, 48.0f);
  const AtlasGlyph g = f->atlas_glyph(cp);
  std::vector<std::uint8_t> out;
  for (int y = 0; y < g.h; ++y) {
    // The atlas is read only after atlas_glyph has returned: that call may add the glyph and grow
    // the atlas, which changes the width used as the row step.
    const std::uint8_t* row = library.atlas().pixels() + (g.y + y) * library.atlas().width() + g.x;
    out.insert(out.end(), row, row + g.w);
  }
  return out;
}

TEST(Font, ChoosesTheCollectionFaceByName) {
  // 骨 is drawn differently in the Japanese face (the first of the collection) and the
  // Simplified Chinese one, so the default must match the face asked for by name.
  const std::string path = find_font_file("NotoSansCJK-Regular.ttc");
  // Each library has its own face files and atlas, so changing the face in one leaves the other
  // two as they were.
  FontLibrary by_default, japanese, chinese;
  japanese.set_face_file(FontFace::SANS, path, "Noto Sans CJK JP");
  chinese.set_face_file(FontFace::SANS, path, "Noto Sans CJK SC");
  const auto sc = glyph_pixels(by_default, U'骨');
  // Two empty results would compare equal, so there must be pixels before the comparisons mean
  // anything.
  ASSERT_FALSE(sc.empty());
  EXPECT_EQ(sc, glyph_pixels(chinese, U'骨'));
  EXPECT_NE(sc, glyph_pixels(japanese, U'骨'));
}

TEST(Font, MeasuresLinesLatinCjkAndDamagedText) {
  FontLibrary library;
  Font* f = library.font(FontFace::SANS, 16.0f);
  ASSERT_NE(f, nullptr);
  struct Case {
    const char* text;
    int lines;
  };
  // Empty text has no lines, but a trailing newline opens one more: "a\nbb\n" counts as a, bb and
  // an empty third line. The last case is a byte that never occurs in UTF-8 followed by a
  // three-byte lead with nothing after it.
  const Case cases[] = {
      {"", 0}, {"Village", 1}, {"村庄 — 测试", 1}, {"a\nbb\n", 3}, {"\xFF\xE6", 1}};
  for (const Case& c : cases) {
    const TextSize size = f->measure(c.text);
    EXPECT_EQ(size.lines, c.lines) << c.text;
    EXPECT_FLOAT_EQ(size.height, c.lines * f->line_height()) << c.text;
  }
  EXPECT_FLOAT_EQ(f->measure("").width, 0.0f);
  EXPECT_NEAR(f->measure("村庄").width, 32.0f, 0.01f);
  EXPECT_LT(f->measure("ii").width, f->measure("村").width);
  // The widest line wins.
  EXPECT_FLOAT_EQ(f->measure("ab\nabcd\na").width, f->measure("abcd").width);
  // Damaged bytes measure as replacement characters, never crash.
  EXPECT_FLOAT_EQ(f->measure("a\xFF").width, f->measure("a\xEF\xBF\xBD").width);
  // Kerning is part of the width.
  EXPECT_FLOAT_EQ(f->measure("AV").width,
                  f->advance(U'A') + f->kerning(U'A', U'V') + f->advance(U'V'));
}

TEST(Font, WidthsScaleWithSize) {
  FontLibrary library;
  Font* small = library.font(FontFace::SERIF, 12.0f);
  Font* large = library.font(FontFace::SERIF, 36.0f);
  ASSERT_TRUE(small && large);
  const std::string text = "Village 村庄 AVA";
  // The ratio is 36 / 12 = 3. It holds this closely only while advances and kerning are not
  // rounded to whole pixels at each size.
  EXPECT_NEAR(large->measure(text).width, 3.0f * small->measure(text).width, 0.01f);
  // Asking again for the same face and size gives the same Font, so the pointer can be compared
  // and kept while the library lives.
  EXPECT_EQ(library.font(FontFace::SERIF, 12.0f), small);
}

TEST(Font, GlyphsAreRasterisedOnceAndOutlinesAreLarger) {
  FontLibrary library;
  Font* f = library.font(FontFace::SANS, 24.0f);
  ASSERT_NE(f, nullptr);
  const AtlasGlyph plain = f->atlas_glyph(U'村');
  ASSERT_GT(plain.w, 10);
  ASSERT_GT(plain.h, 10);
  // Both counters are read after the first request, so any rise during the second would mean the
  // glyph was drawn or stored again.
  const int count = library.rasterised_count();
  const std::uint64_t revision = library.atlas().revision();
  const AtlasGlyph again = f->atlas_glyph(U'村');
  EXPECT_EQ(again.x, plain.x);
  EXPECT_EQ(again.y, plain.y);
  EXPECT_EQ(library.rasterised_count(), count);
  EXPECT_EQ(library.atlas().revision(), revision);

  const AtlasGlyph outline = f->atlas_glyph(U'村', 3.0f);
  // An outline of 3 px widens the glyph by 4 px on each side, 8 in all, and the offset moves left
  // by the same 4 so that the outline stays centred on the plain glyph.
  EXPECT_EQ(outline.w, plain.w + 8);
  EXPECT_EQ(outline.offset_x, plain.offset_x - 4);
  EXPECT_GT(library.atlas().revision(), revision);
  // Some ink: the glyph's pixels are not all blank.
  int inked = 0;
  for (int y = 0; y < plain.h; ++y) {
    for (int x = 0; x < plain.w; ++x) {
      inked +=
          library.atlas().pixels()[(plain.y + y) * library.atlas().width() + plain.x + x] > 128;
    }
  }
  EXPECT_GT(inked, 40);
  // Blank glyphs take no atlas space.
  EXPECT_EQ(f->atlas_glyph(U' ').w, 0);
  EXPECT_EQ(f->atlas_glyph(U'\n').w, 0);
}

TEST(Font, AtlasGrowsAsGlyphsArrive) {
  FontLibrary library;
  Font* f = library.font(FontFace::SANS, 64.0f);
  ASSERT_NE(f, nullptr);
  const int area = library.atlas().width() * library.atlas().height();
  // 400 distinct ideographs at 64 px cannot fit the starting atlas.
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) f->atlas_glyph(cp);
  EXPECT_GT(library.atlas().width() * library.atlas().height(), area);
  // The bound sits below 400, so a few code points may add no raster of their own.
  EXPECT_GE(library.rasterised_count(), 350);
}

TEST(Font, MissingFileGivesNoFontAndLogsOnce) {
  int errors = 0;
  set_log_quiet(true);
  // The sink captures the local counter by reference, so it must be taken off before this test
  // returns.
  set_log_sink([&](LogLevel level, std::string_view) { errors += level == LogLevel::ERROR; });
  FontLibrary library;
  library.set_face_file(FontFace::BRUSH, "/nonexistent/font.ttf", "");
  EXPECT_EQ(library.font(FontFace::BRUSH, 16.0f), nullptr);
  // A different size cannot be answered from a Font made for 16 px, so the single error shows that
  // the failure is remembered for the face and not for each size.
  EXPECT_EQ(library.font(FontFace::BRUSH, 18.0f), nullptr);
  EXPECT_EQ(errors, 1);
  // The file exists but holds no face of this name. The result is null and a second error, not a
  // fall back to the collection's first face.
  library.set_face_file(FontFace::SANS, find_font_file("NotoSansCJK-Regular.ttc"), "No Such Face");
  EXPECT_EQ(library.font(FontFace::SANS, 16.0f), nullptr);
  EXPECT_EQ(errors, 2);
  set_log_sink(nullptr);
  set_log_quiet(false);
}

}  // namespace
}  // namespace engine
