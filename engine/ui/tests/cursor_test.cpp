// The pointer's shape the interface asks for: the hovered control's, only while the pointer is
// really over it and a mouse pointer is on screen.
#include <gtest/gtest.h>

#include "engine/ui/tests/ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

struct CursorTest : UiTest {
  Panel* card = nullptr;
  Button* hand = nullptr;
  CursorTest() {
    card = add(placed(std::make_unique<Panel>("Card"), 100, 100, 300, 200));
    hand = add(placed(std::make_unique<Button>("Hand"), 20, 20, 100, 40), card);
    hand->set_cursor_shape(CursorShape::POINTING_HAND);
    // A label over the button that lets the pointer through keeps the button's shape.
    auto* caption = add(placed(std::make_unique<Label>("Caption"), 0, 0, 100, 40), hand);
    caption->set_mouse_filter(MouseFilter::IGNORE);
    frame();
  }
};

TEST_F(CursorTest, TheHandShowsOnlyWhileThePointerIsOverItsControl) {
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW) << "no pointer seen yet";
  struct Case {
    glm::vec2 at;
    CursorShape shape;
  };
  const Case path[] = {
      {{150, 130}, CursorShape::POINTING_HAND},  // on the button, under its caption
      {{300, 250}, CursorShape::ARROW},          // the card around it
      {{219, 159}, CursorShape::POINTING_HAND},  // its last pixel
      {{221, 130}, CursorShape::ARROW},          // just past its right edge
      {{700, 500}, CursorShape::ARROW},          // nothing at all
      {{121, 121}, CursorShape::POINTING_HAND},
  };
  for (const Case& c : path) {
    move(c.at);
    EXPECT_EQ(gui.cursor_shape(), c.shape) << c.at.x << ", " << c.at.y;
  }
  // Held down, then let go over the card: the arrow comes back.
  press({150, 130});
  EXPECT_EQ(gui.cursor_shape(), CursorShape::POINTING_HAND);
  move({300, 250});
  release({300, 250});
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW);
}

TEST_F(CursorTest, AControlThatLeavesThePointerGivesTheArrowBackAtOnce) {
  const auto back_over = [&] {
    hand->show();
    hand->set_input_enabled(true);
    hand->set_position({20, 20});
    frame();
    move({150, 130});
    ASSERT_EQ(gui.cursor_shape(), CursorShape::POINTING_HAND);
  };
  back_over();
  hand->hide();  // no motion since: the pointer still rests where the button was
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW) << "hidden";
  back_over();
  card->hide();
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW) << "its card hidden";
  card->show();
  back_over();
  hand->set_input_enabled(false);
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW) << "taking no input";
  back_over();
  hand->set_position({150, 120});
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW) << "moved away";
}

TEST_F(CursorTest, WithoutAMousePointerOnlyTheArrowIsAskedFor) {
  bool mouse = true;
  gui.set_mouse_pointer_present([&] { return mouse; });
  move({150, 130});
  EXPECT_EQ(gui.cursor_shape(), CursorShape::POINTING_HAND);
  mouse = false;
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW);
  // A finger tapping the button hovers it, still with no pointer to shape.
  send(InputEvent::touch(0, true, {160, 140}));
  send(InputEvent::touch(0, false, {160, 140}));
  EXPECT_EQ(gui.hovered(), hand);
  EXPECT_EQ(gui.cursor_shape(), CursorShape::ARROW);
  mouse = true;
  EXPECT_EQ(gui.cursor_shape(), CursorShape::POINTING_HAND);
}

}  // namespace
}  // namespace engine::ui::testing
