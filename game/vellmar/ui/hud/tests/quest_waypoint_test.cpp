// The quest waypoint: the on-screen area and inner box, beacon or compass, the compass's push out
// of the widgets it must clear, and when the nameplate is drawn.
#include "game/vellmar/ui/hud/quest_waypoint.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"

namespace vellmar {
namespace {

using engine::ui::Rect2;
using engine::ui::vec2;
constexpr vec2 HD{1280, 720};
constexpr float PI = std::numbers::pi_v<float>;

// Draws the marker as the interface would; answers whether a nameplate was drawn.
bool draws_plate(QuestWaypoint& w) {
  engine::DrawList list;
  engine::ui::Canvas c(list);
  struct Open : QuestWaypoint {
    using QuestWaypoint::_draw;
  };
  static_cast<Open&>(w)._draw(c);
  return w.plate_rect.has_value();
}

TEST(QuestWaypoint, AreasOfAWideScreen) {
  EXPECT_EQ(QuestWaypoint::onscreen_area(HD), (Rect2{{28, 38}, {1224, 600}}));
  EXPECT_EQ(QuestWaypoint::inner_box(HD), (Rect2{{52, 58}, {1176, 560}}));
  QuestWaypoint w;
  // The area's left and top edges are inside, its right and bottom ones are not.
  w.present_in(HD, {28, 38}, false, "", 0.0);
  EXPECT_FALSE(w.is_offscreen);
  w.present_in(HD, {1252, 300}, false, "", 0.0);
  EXPECT_TRUE(w.is_offscreen);
  w.present_in(HD, {600, 638}, false, "", 0.0);
  EXPECT_TRUE(w.is_offscreen);
}

TEST(QuestWaypoint, BeaconOnScreenAndCompassAtTheInnerBoxOtherwise) {
  QuestWaypoint w;
  w.present_in(HD, {400, 300}, false, "Well", 0.1);
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(w.is_offscreen);
  EXPECT_EQ(w.marker_pos, vec2(400, 300));
  EXPECT_FLOAT_EQ(w.pointer_angle, PI / 2);

  // Straight behind the camera at the centre: the bottom edge, pointing down.
  w.present_in(HD, {640, 360}, true, "Well", 0.1);
  EXPECT_TRUE(w.is_offscreen);
  EXPECT_NEAR(w.marker_pos.x, 640, 1e-3);
  EXPECT_NEAR(w.marker_pos.y, 618, 1e-3);
  EXPECT_NEAR(w.pointer_angle, PI / 2, 1e-5);

  // Just inside the right edge but outside the area: on the box's right edge, aimed at it.
  w.present_in(HD, {1262, 200}, false, "Well", 0.1);
  EXPECT_TRUE(w.is_offscreen);
  EXPECT_NEAR(w.marker_pos.x, 1228, 1e-3);
  EXPECT_NEAR(w.pointer_angle, std::atan2(200 - w.marker_pos.y, 1262 - w.marker_pos.x), 1e-5);

  // A host too small hides the marker.
  w.present_in({6, 300}, {3, 3}, false, "Well", 0.1);
  EXPECT_FALSE(w.visible());
  w.clear_marker();
  EXPECT_FALSE(w.active);
}

TEST(QuestWaypoint, TheCompassStepsOutOfTheWidgetsItMustClear) {
  QuestWaypoint w;
  // Straight down the compass sits at (640, 618); moving down past the safe box's bottom (618) is
  // not allowed, so it moves up out of the grown rectangle.
  const Rect2 low{{600, 590}, {80, 20}};  // grown: (572, 562) to (708, 638)
  w.present_in(HD, {640, 900}, false, "", 0.1, {low});
  EXPECT_NEAR(w.marker_pos.x, 640, 1e-3);
  EXPECT_NEAR(w.marker_pos.y, 562, 1e-3);
  // Aimed again from where it sits.
  EXPECT_NEAR(w.pointer_angle, std::atan2(900 - 562.0f, 0.0f), 1e-5);

  // Up and down cost the same when the marker is at the middle: down wins the tie.
  const Rect2 middle{{10, 318}, {120, 40}};  // grown: (-18, 290) to (158, 386)
  w.present_in(HD, {-400, 360}, false, "", 0.1, {middle});
  EXPECT_NEAR(w.marker_pos.x, 52, 1e-3);
  EXPECT_NEAR(w.marker_pos.y, 386, 1e-3);

  // Nothing fits inside a rectangle covering the safe box: the marker stays.
  w.present_in(HD, {640, 900}, false, "", 0.1, {Rect2{{0, 0}, {1280, 720}}});
  EXPECT_NEAR(w.marker_pos.y, 618, 1e-3);

  // A later rectangle works on the earlier one's result: from 562 the cheapest way out is down.
  const Rect2 above{{600, 500}, {80, 40}};  // grown: (572, 472) to (708, 568)
  w.present_in(HD, {640, 900}, false, "", 0.1, {low, above});
  EXPECT_NEAR(w.marker_pos.y, 568, 1e-3);
}

TEST(QuestWaypoint, NameplatesFollowTheTitleAndTheSuppression) {
  QuestWaypoint w;
  w.present_in(HD, {400, 300}, false, "Well", 0.1, {}, true);
  EXPECT_FALSE(draws_plate(w));  // suppressed on the beacon
  w.present_in(HD, {400, 300}, false, "Well", 0.1);
  ASSERT_TRUE(draws_plate(w));
  // Centred above the crest, its bottom 20 px above it.
  EXPECT_GE(w.plate_rect->size.x, 44.0f);
  EXPECT_GE(w.plate_rect->size.y, 26.0f);
  EXPECT_NEAR(w.plate_rect->center().x, 400, 1e-3);
  w.present_in(HD, {640, 900}, false, "Well", 0.1, {}, true);
  ASSERT_TRUE(draws_plate(w));                       // the compass keeps its plate
  EXPECT_LT(w.plate_rect->end().y, w.marker_pos.y);  // pointing down, the plate sits above
  w.present_in(HD, {2000, 360}, false, "Well", 0.1);
  ASSERT_TRUE(draws_plate(w));
  EXPECT_LT(w.plate_rect->end().x, w.marker_pos.x);  // pointing right, the plate sits left
  for (bool behind : {false, true}) {
    w.present_in(HD, {400, 300}, behind, "", 0.1);
    EXPECT_FALSE(draws_plate(w));
  }
  // The animation clock wraps below 20 turns.
  w.anim_time = 0;
  for (int i = 0; i < 200; ++i) w.present_in(HD, {400, 300}, false, "", 1.0);
  EXPECT_LT(w.anim_time, 40 * PI);
  EXPECT_NEAR(w.anim_time, 200 - 40 * std::numbers::pi, 1e-9);
}

}  // namespace
}  // namespace vellmar
