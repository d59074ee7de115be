// Lines and discs in the interface's draw list: axis-aligned lines as rectangles, slanted lines
// as rotated quads shaded with smooth edges and cut to the clip, discs as fully rounded rects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/ui_geometry.hpp"

namespace engine {
namespace {

TEST(UiLines, StraightLinesAndDiscsAreRectangles) {
  DrawList list;
  list.push_modulate({1, 1, 1, 0.5f});
  list.add_line({10, 20}, {40, 20}, 2, WHITE);
  list.add_line({5, 30}, {5, 10}, 3, WHITE);
  list.add_disc({50, 50}, 7, Color::rgb8(0x914538));
  list.add_line({0, 0}, {0, 0}, 2, WHITE);  // no length: nothing
  list.pop_modulate();
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].kind, DrawKind::RECT);
  EXPECT_EQ(list.commands()[0].rect, (Rect{10, 19, 30, 2}));
  EXPECT_FLOAT_EQ(list.commands()[0].style.fill.a, 0.5f);
  EXPECT_EQ(list.commands()[1].rect, (Rect{3.5f, 10, 3, 20}));
  EXPECT_EQ(list.commands()[2].rect, (Rect{43, 43, 14, 14}));
  EXPECT_EQ(list.commands()[2].style.corner_radius, 7);
}

TEST(UiLines, SlantedLinesAreRotatedQuadsCutToTheClip) {
  FontLibrary fonts;
  DrawList list;
  list.add_line({0, 0}, {30, 40}, 2, WHITE);  // length 50
  UiGeometry g;
  build_ui_geometry(list, {2.0f, {0, 0}}, fonts, g);
  ASSERT_EQ(g.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(g.vertices[0].half_w, 50.0f) << "pixels: scaled by 2";
  EXPECT_FLOAT_EQ(g.vertices[0].half_h, 2.0f);
  float cx = 0, cy = 0;
  for (const UiVertex& v : g.vertices) cx += v.x / 4, cy += v.y / 4;
  EXPECT_NEAR(cx, 30, 1e-3);
  EXPECT_NEAR(cy, 40, 1e-3);
  // The corners lie off the segment by the half width, across it.
  const float across = std::abs((g.vertices[0].x - 0) * 0.8f - (g.vertices[0].y - 0) * 0.6f);
  EXPECT_NEAR(across, 2.0f, 1e-3);

  DrawList clipped;
  clipped.push_clip({0, 0, 15, 100});
  clipped.add_line({0, 0}, {30, 40}, 2, WHITE);
  clipped.push_clip({100, 100, 10, 10});
  clipped.add_line({0, 0}, {30, 40}, 2, WHITE);  // wholly outside
  build_ui_geometry(clipped, {}, fonts, g);
  ASSERT_EQ(g.vertices.size(), 4u);
  EXPECT_NEAR(g.vertices[0].half_w, 12.5f, 1e-3) << "half of the segment is left";
}

}  // namespace
}  // namespace engine
