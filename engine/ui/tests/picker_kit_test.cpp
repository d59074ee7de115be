// Wrapping rows, exclusive toggle groups, the scroll that follows the focus, the colour picker,
// the pinch gesture and the soft fan.
#include <gtest/gtest.h>

#include "engine/ui/button_group.hpp"
#include "engine/ui/color_picker.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gestures.hpp"
#include "ui_fixture.hpp"

namespace engine::ui {
namespace {

using testing::placed;
using testing::UiTest;

// Drives wrapping rows, toggle groups, the focus-following scroll and the colour picker through
// the fixture's clicks and keys, then checks both the state left behind and how often signals
// fired. The control tests add their widgets under the fixture's root and run a frame before
// reading rectangles or clicking, since clicks are aimed at laid-out positions. The pinch and fan
// tests need no tree: they feed events or points straight in and check the numbers that come back.
// Fixed is a child of known size that can take the focus.
struct Fixed : Control {
  explicit Fixed(vec2 min) : Control("Fixed") {
    set_custom_minimum_size(min);
    set_focus_mode(FocusMode::ALL);
  }
};

TEST_F(UiTest, FlowBreaksLinesAtTheWidthAndGrowsItsParent) {
  // Only 10 high, so the box has to grow to hold the flow's rows.
  auto* box = add(placed(std::make_unique<VBoxContainer>("Box"), 0, 0, 230, 10));
  auto* flow = add(std::make_unique<FlowContainer>("Flow"), box);
  flow->set_separation(6, 5);
  std::vector<Fixed*> kids;
  for (int i = 0; i < 7; ++i) kids.push_back(add(std::make_unique<Fixed>(vec2(72, 62)), flow));
  // The flow's height depends on the width it is given; the second frame leaves room for that
  // height to reach the box above.
  frame();
  frame();
  // Three of 72 with 6 between fit in 230 (228); the fourth starts a line.
  EXPECT_EQ(flow->line_count(), 3);
  EXPECT_EQ(kids[2]->rect(), (Rect2{{156, 0}, {72, 62}}));
  EXPECT_EQ(kids[3]->rect(), (Rect2{{0, 67}, {72, 62}}));
  // Each row is 62 high with 5 between, so the third starts at 2 * 67 = 134 and the total is 3 *
  // 62 + 2 * 5 = 196.
  EXPECT_EQ(kids[6]->rect(), (Rect2{{0, 134}, {72, 62}}));
  EXPECT_FLOAT_EQ(flow->combined_minimum_size().y, 196.0f);
  EXPECT_GE(box->size().y, 196.0f);
  // A wider row takes four a line.
  box->set_offset(SIDE_RIGHT, 320);
  frame();
  frame();
  EXPECT_EQ(flow->line_count(), 2);
  EXPECT_EQ(kids[4]->rect().position, vec2(0, 67));
  EXPECT_EQ(kids[5]->rect().position, vec2(78, 67));
}

TEST_F(UiTest, ToggleGroupKeepsExactlyOneOnAndTellsOnlyRealChanges) {
  auto* row = add(placed(std::make_unique<HBoxContainer>("Row"), 0, 0, 300, 40));
  ButtonGroup group;
  std::vector<Button*> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(add(std::make_unique<Button>("B" + std::to_string(i), "x"), row));
    buttons.back()->set_custom_minimum_size({90, 40});
    group.add(buttons.back());
  }
  int told = 0;
  group.pressed.connect([&](BaseButton*) { ++told; });
  // The counter is already connected. told is 1 after both this press and the click below, so only
  // one of the two is counted.
  buttons[0]->set_pressed(true, true);
  frame();
  click(buttons[1]->global_rect().center());
  EXPECT_TRUE(buttons[1]->button_pressed());
  EXPECT_FALSE(buttons[0]->button_pressed());
  EXPECT_EQ(told, 1);
  // Pressing the one that is on leaves it on.
  click(buttons[1]->global_rect().center());
  EXPECT_TRUE(buttons[1]->button_pressed());
  EXPECT_EQ(group.pressed_button(), buttons[1]);
  EXPECT_EQ(told, 1);
  // A silent change elsewhere still keeps the group exclusive.
  buttons[2]->set_pressed(true);
  EXPECT_EQ(group.pressed_button(), buttons[2]);
  EXPECT_FALSE(buttons[1]->button_pressed());
}

TEST_F(UiTest, FollowScrollBringsTheFocusedChildIntoView) {
  auto* scroll = add(placed(std::make_unique<FollowScrollContainer>("Scroll"), 0, 0, 200, 100));
  auto* col = add(std::make_unique<VBoxContainer>("Col"), scroll);
  std::vector<Fixed*> kids;
  // Eight children of 50 make at least 400 in a view of 100. The sixth starts at 250 or lower and
  // cannot be seen without scrolling.
  for (int i = 0; i < 8; ++i) kids.push_back(add(std::make_unique<Fixed>(vec2(100, 50)), col));
  frame();
  kids[5]->grab_focus();
  frame();
  const Rect2 r = kids[5]->global_rect();
  EXPECT_GE(r.position.y, 0.0f);
  EXPECT_LE(r.end().y, 100.0f);
  EXPECT_GT(scroll->scroll_vertical(), 0.0f);
  kids[0]->grab_focus();
  frame();
  EXPECT_FLOAT_EQ(scroll->scroll_vertical(), 0.0f);
}

TEST_F(UiTest, ColourPickerConvertsDragsAndKeysAndClosesOnce) {
  // Black and white are in the list because they have no hue, and black no saturation either; the
  // way through HSV must still give back the same digits.
  for (const char* hex : {"ffe1c4", "201f28", "91aaa2", "000000", "ffffff"})
    EXPECT_EQ(to_hex(from_hsv(to_hsv(*from_hex(hex)))), hex);
  // Five digits and letters outside the hex range both give an empty result rather than some
  // colour.
  EXPECT_FALSE(from_hex("12345"));
  EXPECT_FALSE(from_hex("zz0000"));
  // A leading # and capital digits are accepted, while to_hex writes lower case without the mark.
  EXPECT_EQ(to_hex(*from_hex("#4A7960")), "4a7960");

  auto* picker = add(std::make_unique<ColorPickerPopup>("Picker"));
  std::vector<Color> seen;
  int hidden = 0;
  picker->color_changed.connect([&](Color c) { seen.push_back(c); });
  picker->popup_hidden.connect([&] { ++hidden; });
  picker->set_color(*from_hex("ff0000"));
  // Setting the colour from code is silent; color_changed is heard only once the user acts.
  EXPECT_TRUE(seen.empty());
  picker->popup({700, 500});
  frame();
  // Kept on the window.
  EXPECT_LE(picker->global_rect().end().x, 800.0f);
  // The focus must be here for the up key below to reach the field.
  EXPECT_TRUE(picker->field()->has_focus());
  // A click in the field's lower-left corner picks black.
  const Rect2 f = picker->field()->global_rect();
  // Half a pixel inside the corner, so that the click still lands on the field. Brightness falls
  // towards the bottom edge, which is why the value is near 0 but not checked for exact 0.
  click(f.position + vec2(0.5f, f.size.y - 0.5f));
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(to_hsv(seen.back()).v, 0.01f);
  // The up key brightens it.
  key(KEY_UP);
  // One key press raises the value by a 32nd of its range.
  EXPECT_NEAR(to_hsv(picker->color()).v, 1.0f / 32, 0.01f);
  picker->close();
  picker->close();
  // The second close finds the popup already hidden and must not signal again.
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(picker->visible());
}

TEST(PinchGesture, AnswersTheGrowthOfTheSpreadBetweenTwoFingers) {
  PinchGesture pinch;
  EXPECT_FALSE(pinch.feed(InputEvent::touch(0, true, {100, 100})));
  EXPECT_FALSE(pinch.feed(InputEvent::drag(0, {110, 100}, {10, 0})));  // one finger: no pinch
  EXPECT_FALSE(pinch.feed(InputEvent::touch(1, true, {210, 100})));
  // The fingers stand at 110 and 210, a spread of 100. Moving the second to 310 makes it 200, so
  // the answer is 200 / 100 = 2.
  auto f = pinch.feed(InputEvent::drag(1, {310, 100}, {100, 0}));
  ASSERT_TRUE(f);
  EXPECT_FLOAT_EQ(*f, 2.0f);
  // Measured against the last spread and not the first: 310 - 210 = 100 after 200 gives 0.5.
  f = pinch.feed(InputEvent::drag(0, {210, 100}, {100, 0}));
  ASSERT_TRUE(f);
  EXPECT_FLOAT_EQ(*f, 0.5f);
  pinch.feed(InputEvent::touch(1, false, {310, 100}));
  // With one finger lifted there is no spread left, so the next drag answers nothing.
  EXPECT_EQ(pinch.fingers(), 1);
  EXPECT_FALSE(pinch.feed(InputEvent::drag(0, {220, 100}, {10, 0})));
}

TEST(SoftFan, SectorPointsRunClockwiseFromTheTop) {
  const auto arc = sector_arc({0, 0}, 10, 0.0f, 0.25f);
  ASSERT_EQ(arc.size(), 19u);  // ceil(72 x 0.25) + 1
  EXPECT_NEAR(arc.front().x, 0.0f, 1e-4f);
  // y grows downwards, so the top of the circle is at -10. A quarter turn clockwise ends on the
  // right, at (10, 0).
  EXPECT_NEAR(arc.front().y, -10.0f, 1e-4f);
  EXPECT_NEAR(arc.back().x, 10.0f, 1e-4f);
  EXPECT_NEAR(arc.back().y, 0.0f, 1e-4f);
  DrawList list;
  Canvas canvas(list);
  soft_fan(canvas, {0, 0}, arc, WHITE);
  EXPECT_FALSE(list.empty());
}

}  // namespace
}  // namespace engine::ui
