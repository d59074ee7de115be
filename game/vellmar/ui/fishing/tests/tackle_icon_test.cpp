// The drawn tackle: the design grid scaled by the shorter side about the control's centre, shapes
// past the grid drawn all the same, an unknown kind drawing nothing, and the control's own size,
// pointer and placement.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/containers.hpp"
#include "game/vellmar/ui/fishing/tackle_icon.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using Shape = TackleIcon::Shape;

TEST(TackleIcon, PicturesScaleByTheShorterSideAboutTheCentre) {
  // 64 x 48: scale 1.5 about (32, 24).
  const std::vector<Shape> bait = TackleIcon::shapes("bait", {64, 48});
  ASSERT_FALSE(bait.empty());
  EXPECT_EQ(bait.front().kind, Shape::DISC) << "the bowl's shadow first";
  EXPECT_FLOAT_EQ(bait.front().points[0].x, 32.0f);
  EXPECT_FLOAT_EQ(bait.front().points[0].y, 24.0f + 6.5f * 1.5f);
  EXPECT_FLOAT_EQ(bait.front().radius, 10.5f * 1.5f);
  EXPECT_EQ(bait.back().kind, Shape::DISC) << "the sparkle last";
  EXPECT_FLOAT_EQ(bait.back().points[0].x, 32.0f + 8.5f * 1.5f);
  // The same picture on a tall control takes its width.
  const std::vector<Shape> tall = TackleIcon::shapes("bait", {40, 100});
  EXPECT_FLOAT_EQ(tall.front().points[0].y, 50.0f + 6.5f * 1.25f);
  EXPECT_FLOAT_EQ(tall.front().radius, 10.5f * 1.25f);
  // Strokes widen with the picture.
  const auto rim = std::find_if(bait.begin(), bait.end(), [](const Shape& s) {
    return s.kind == Shape::STROKE && !s.closed;
  });
  ASSERT_NE(rim, bait.end());
  EXPECT_FLOAT_EQ(rim->width, 3.0f);
}

TEST(TackleIcon, TheWideFloatsRippleReachesBelowTheGridAndIsStillDrawn) {
  const std::vector<Shape> wide = TackleIcon::shapes("wide", {64, 48});
  ASSERT_GE(wide.size(), 2u);
  const Shape& ripple = wide.front();
  ASSERT_EQ(ripple.kind, Shape::ARC);
  // Its lowest point, design y 8 + 10.5 = 18.5, lies past the control's foot at 48.
  EXPECT_FLOAT_EQ(ripple.points[0].y + ripple.radius, 24.0f + 18.5f * 1.5f);
  EXPECT_GT(ripple.points[0].y + ripple.radius, 48.0f);
  EXPECT_EQ(ripple.segments, 17) << "18 points";
  EXPECT_FLOAT_EQ(ripple.color.a, 0.75f);
  // The steady float's body outline closes on itself.
  const std::vector<Shape> steady = TackleIcon::shapes("steady", {64, 48});
  EXPECT_TRUE(std::any_of(steady.begin(), steady.end(), [](const Shape& s) {
    return s.kind == Shape::STROKE && s.closed && s.points.size() == 6;
  }));
}

TEST(TackleIcon, AnUnknownKindIsAnEmptyControlOfTheSameSize) {
  for (const char* kind : {"", "rod", "Bait", "net"}) {
    EXPECT_TRUE(TackleIcon::shapes(kind, {64, 48}).empty()) << kind;
  }
  TackleIcon none("net");
  TackleIcon bait;
  EXPECT_EQ(bait.kind(), "bait") << "the default";
  for (const TackleIcon* icon : {&none, &bait}) {
    EXPECT_EQ(icon->combined_minimum_size(), ui::vec2(32, 32));
    EXPECT_EQ(icon->mouse_filter(), ui::MouseFilter::IGNORE);
    EXPECT_EQ(icon->size_flags_horizontal(), ui::SIZE_SHRINK_CENTER);
    EXPECT_EQ(icon->size_flags_vertical(), ui::SIZE_SHRINK_CENTER);
  }
  // Centred in the space its container gives, not stretched.
  ui::HBoxContainer row;
  auto* icon = row.add_child(std::make_unique<TackleIcon>("wide"));
  row.set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  row.layout({200, 80});
  EXPECT_EQ(icon->size(), ui::vec2(32, 32));
  EXPECT_FLOAT_EQ(icon->position().y, 24.0f);
}

}  // namespace
}  // namespace vellmar
