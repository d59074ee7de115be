// Glyph atlas packing: no overlaps, growth keeps earlier pixels, full atlases refuse.
#include "engine/render/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Inserts small 8-bit images into an atlas that starts at one size and may grow to a limit, then
// checks what it reports. The positions handed back by insert are kept and used after later
// growth, so the tests rely on growth leaving coordinates unchanged. Width, height and pixels are
// read again after inserts because growth changes them.
struct Placed {
  int x, y, w, h;
};

bool overlap(const Placed& a, const Placed& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(GlyphAtlas, PacksWithoutOverlapAndGrowsKeepingPixels) {
  GlyphAtlas atlas(64, 512);
  const std::uint64_t revision = atlas.revision();
  std::vector<Placed> placed;
  for (int i = 0; i < 200; ++i) {
    // Widths run from 5 to 17 and heights from 7 to 17, roughly 26,000 pixels in total against the
    // 4,096 of a 64 by 64 atlas, so growth is forced.
    const int w = 5 + i % 13, h = 7 + i % 11;
    // Values 1 to 200 fit in a byte and are never 0, so a pixel tells which image wrote it.
    std::vector<std::uint8_t> img(w * h, static_cast<std::uint8_t>(i + 1));
    int x = -1, y = -1;
    ASSERT_TRUE(atlas.insert(w, h, img.data(), w, x, y)) << i;
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    ASSERT_LE(x + w, atlas.width());
    ASSERT_LE(y + h, atlas.height());
    placed.push_back({x, y, w, h});
  }
  EXPECT_GT(atlas.width() * atlas.height(), 64 * 64);
  EXPECT_GT(atlas.revision(), revision);
  for (std::size_t a = 0; a < placed.size(); ++a) {
    for (std::size_t b = a + 1; b < placed.size(); ++b) {
      ASSERT_FALSE(overlap(placed[a], placed[b])) << a << " and " << b;
    }
  }
  // Every image still reads back after the growth that moved the pixels to a bigger buffer.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    for (int y = 0; y < p.h; ++y) {
      for (int x = 0; x < p.w; ++x) {
        ASSERT_EQ(atlas.pixels()[(p.y + y) * atlas.width() + p.x + x], i + 1);
      }
    }
  }
}

TEST(GlyphAtlas, DirtyBandCoversWhatChanged) {
  GlyphAtlas atlas(64, 128);
  EXPECT_EQ(atlas.dirty_top(), 0);
  EXPECT_EQ(atlas.dirty_bottom(), 64);
  atlas.mark_clean();
  EXPECT_EQ(atlas.dirty_top(), atlas.dirty_bottom());
  std::vector<std::uint8_t> img(10 * 12, 1);
  int x = 0, y = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(atlas.insert(10, 12, img.data(), 10, x, y));
  ASSERT_TRUE(atlas.insert(10, 5, img.data(), 10, x2, y2));
  EXPECT_EQ(atlas.dirty_top(), std::min(y, y2));
  EXPECT_EQ(atlas.dirty_bottom(), std::max(y + 12, y2 + 5));
  atlas.mark_clean();
  std::vector<std::uint8_t> big(60 * 60, 1);
  // The 12-row image leaves 52 rows below it and 54 columns beside it, too few for 60 by 60;
  // growth then makes the whole buffer dirty.
  ASSERT_TRUE(atlas.insert(60, 60, big.data(), 60, x, y));  // needs growth
  EXPECT_EQ(atlas.dirty_top(), 0);
  EXPECT_EQ(atlas.dirty_bottom(), atlas.height());
}

TEST(GlyphAtlas, RefusesWhenFullAndClearStartsOver) {
  GlyphAtlas atlas(32, 64);
  std::vector<std::uint8_t> img(30 * 30, 9);
  int x = 0, y = 0, fitted = 0;
  while (atlas.insert(30, 30, img.data(), 30, x, y)) ++fitted;
  EXPECT_GE(fitted, 2);
  EXPECT_EQ(atlas.width(), 64);
  EXPECT_EQ(atlas.height(), 64);
  // Wider than the 64 limit, so it is refused however much room is free.
  EXPECT_FALSE(atlas.insert(100, 2, img.data(), 100, x, y));

  const std::uint64_t generation = atlas.generation();
  atlas.clear();
  EXPECT_EQ(atlas.generation(), generation + 1);
  EXPECT_EQ(atlas.pixels()[1 * 64 + 1], 0);
  EXPECT_TRUE(atlas.insert(30, 30, img.data(), 30, x, y));
}

}  // namespace
}  // namespace engine
