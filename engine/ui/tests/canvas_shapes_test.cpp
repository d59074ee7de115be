// The canvas's vector shapes: what triangles they record and how the batcher clips them.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/ui_geometry.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {

const DrawCommand& only(const DrawList& list) {
  EXPECT_EQ(list.commands().size(), 1u);
  return list.commands().front();
}

TEST(CanvasShapes, ShapesRecordTrianglesAtTheOrigin) {
  DrawList list;
  Canvas c(list);
  c.push_origin({10.0f, 20.0f});
  c.triangle({0, 0}, {4, 0}, {0, 4}, Color::rgb8(0xff0000));
  const DrawCommand& t = only(list);
  ASSERT_EQ(t.kind, DrawKind::TRIANGLES);
  ASSERT_EQ(t.points.size(), 3u);
  EXPECT_EQ(t.points[1], (Vec2{14.0f, 20.0f}));

  DrawList fan;
  Canvas f(fan);
  f.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}}, WHITE);
  EXPECT_EQ(only(fan).points.size(), 9u);  // a fan of three triangles

  // Degenerate input records nothing.
  DrawList none;
  Canvas n(none);
  n.polygon({{0, 0}, {1, 1}}, WHITE);
  n.polyline({{0, 0}}, WHITE, 3.0f);
  n.polyline({{0, 0}, {5, 5}}, WHITE, 0.0f);
  n.disc({0, 0}, 0.0f, WHITE);
  n.polygon({{0, 0}, {1, 0}, {1, 1}}, TRANSPARENT);
  EXPECT_TRUE(none.empty());
}

TEST(CanvasShapes, StrokesAndDiscsFadeAtTheirRim) {
  DrawList list;
  Canvas c(list);
  c.polyline({{0, 0}, {100, 0}}, Color::rgb8(0x223344), 4.0f);
  const DrawCommand& s = list.commands().front();
  float lo = 1e9f, hi = -1e9f;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    lo = std::min(lo, s.points[i].y), hi = std::max(hi, s.points[i].y);
    // The outermost corners are clear, the core opaque.
    if (std::abs(s.points[i].y) > 2.0f) EXPECT_EQ(s.point_colors[i].a, 0.0f);
    if (std::abs(s.points[i].y) < 1.6f) EXPECT_EQ(s.point_colors[i].a, 1.0f);
  }
  EXPECT_NEAR(hi - lo, 5.0f, 1e-4f);  // the width plus half a pixel of feather each side

  DrawList d;
  Canvas dc(d);
  dc.disc({50, 50}, 10.0f, WHITE);
  float far = 0.0f;
  for (const Vec2& p : only(d).points) far = std::max(far, std::hypot(p.x - 50, p.y - 50));
  EXPECT_NEAR(far, 10.5f, 1e-3f);
}

TEST(CanvasShapes, ArcsFollowTheirCircleInTheirSegments) {
  // A half arc's stroke stays on its radius and on the lower side (y down) it sweeps.
  DrawList half;
  Canvas h(half);
  h.arc({0, 0}, 20.0f, 0.0f, 3.14159265f, 8, WHITE, 2.0f);
  const DrawCommand& a = only(half);
  for (const Vec2& p : a.points) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 20.0f, 2.6f);
    EXPECT_GT(p.y, -2.6f);
  }
  // A full ring closes: as many pieces as the open half, but all the way round.
  DrawList ring;
  Canvas r(ring);
  r.arc({0, 0}, 20.0f, 0.0f, 6.2831853f, 8, WHITE, 2.0f);
  EXPECT_EQ(only(ring).points.size(), a.points.size());
  float top = 0.0f;
  for (const Vec2& p : only(ring).points) top = std::min(top, p.y);
  EXPECT_LT(top, -19.0f);
  DrawList none;
  Canvas n(none);
  n.arc({0, 0}, 20.0f, 0.0f, 1.0f, 0, WHITE, 2.0f);
  EXPECT_TRUE(none.empty());
}

TEST(CanvasShapes, TrianglesAreCutToTheClipAndModulated) {
  DrawList list;
  list.push_clip({0, 0, 10, 10});
  list.push_modulate({1, 1, 1, 0.5f});
  Canvas c(list);
  c.triangle({-10, 5}, {20, 5}, {5, -10}, WHITE);
  list.pop_modulate();
  list.pop_clip();
  EXPECT_EQ(only(list).point_colors[0].a, 0.5f);
  FontLibrary fonts;
  UiGeometry geo;
  build_ui_geometry(list, {}, fonts, geo);
  ASSERT_EQ(geo.batches.size(), 1u);
  ASSERT_FALSE(geo.vertices.empty());
  for (const UiVertex& v : geo.vertices) {
    EXPECT_GE(v.x, -1e-4f);
    EXPECT_LE(v.x, 10.0001f);
    EXPECT_GE(v.y, -1e-4f);
    EXPECT_LE(v.y, 10.0001f);
    EXPECT_EQ(v.color[3], 128);
  }
  EXPECT_EQ(geo.batches[0].index_count % 3, 0u);
}

}  // namespace
}  // namespace engine::ui
