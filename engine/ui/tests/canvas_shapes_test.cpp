// The canvas's vector shapes: what triangles they record and how the batcher clips them.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/ui_geometry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/polygon.hpp"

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

// A concave outline fills exactly its inside: the triangles cover its area, none pokes out of
// it, for either winding and whatever corner comes first (a fan from the first corner would
// paint over the notch).
TEST(CanvasShapes, ConcavePolygonsFillOnlyTheirInside) {
  auto area_of = [](const std::vector<vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const vec2 u = p[i], v = p[(i + 1) % p.size()];
      a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
  };
  struct Case {
    const char* name;
    std::vector<vec2> outline;
  };
  const std::vector<Case> cases = {
      {"notch away from the first corner", {{20, 0}, {20, 20}, {0, 20}, {0, 0}, {10, 5}}},
      {"U", {{0, 0}, {4, 0}, {4, 8}, {8, 8}, {8, 0}, {12, 0}, {12, 12}, {0, 12}}},
      {"U the other way", {{0, 12}, {12, 12}, {12, 0}, {8, 0}, {8, 8}, {4, 8}, {4, 0}, {0, 0}}},
      {"ridge with valleys",
       {{0, 30}, {0, 10}, {5, 4}, {10, 12}, {15, 2}, {20, 14}, {25, 6}, {30, 10}, {30, 30}}},
      {"straight run on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}},
  };
  for (const Case& c : cases) {
    DrawList list;
    Canvas canvas(list);
    canvas.polygon(c.outline, WHITE);
    ASSERT_EQ(list.commands().size(), 1u) << c.name;
    const std::vector<Vec2>& t = list.commands().front().points;
    ASSERT_EQ(t.size() % 3, 0u) << c.name;
    float covered = 0.0f;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const vec2 a{t[i].x, t[i].y}, b{t[i + 1].x, t[i + 1].y}, d{t[i + 2].x, t[i + 2].y};
      covered += area_of({a, b, d});
      EXPECT_TRUE(polygon_has_point(c.outline, (a + b + d) / 3.0f)) << c.name << " triangle " << i / 3;
    }
    EXPECT_NEAR(covered, area_of(c.outline), 1e-3f) << c.name;
  }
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
