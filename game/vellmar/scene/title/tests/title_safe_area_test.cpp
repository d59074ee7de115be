// The title on a phone with a notch: its pages sit inside the display's safe area, the game under
// them still fills the display, and a tap on the menu lands where the button is drawn.
#include <gtest/gtest.h>

#include "game/presentation/mobile_safe_area.hpp"
#include "game/vellmar/scene/title/tests/title_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::ui::Control;
using engine::ui::Rect2;

class TitleSafeAreaTest : public TitleFixture {
 protected:
  TitleSafeAreaTest() { gui.set_window_size({844, 390}); }
  ~TitleSafeAreaTest() override { game::SafeArea::set_display_safe_area(std::nullopt); }
  void expect_rect(Control* c, Rect2 want) {
    ASSERT_NE(c, nullptr);
    gui.layout();
    EXPECT_TRUE(game::SafeArea::same_rect(c->global_rect(), want))
        << c->name() << " at " << c->global_rect().position.x << "," << c->global_rect().position.y
        << " size " << c->global_rect().size.x << "x" << c->global_rect().size.y;
  }
  bool tap(glm::vec2 p) {
    auto down = engine::InputEvent::touch(0, true, p);
    tree.input(down);
    auto up = engine::InputEvent::touch(0, false, p);
    return tree.input(up);
  }
};

TEST_F(TitleSafeAreaTest, OnAndroidThePagesKeepToTheSafeAreaAndTheGameFillsTheDisplay) {
  const Rect2 safe{{47, 0}, {750, 369}};
  game::SafeArea::set_display_safe_area(safe);
  android = true;
  open();
  frames(40);
  Control* frame = el("Title")->parent_control();
  ASSERT_NE(dynamic_cast<game::SafeArea*>(frame), nullptr);
  for (const char* page : {"Splash", "Title", "Loading", "Pause", "Settings"}) {
    SCOPED_TRACE(page);
    ASSERT_NE(el(page), nullptr);
    EXPECT_EQ(el(page)->parent_control(), frame);
    expect_rect(el(page), safe);
  }
  expect_rect(el("World"), Rect2{{0, 0}, {844, 390}});
  // The menu's first button is drawn inside the safe area, and a tap there starts a new game.
  Control* new_game = el("New");
  gui.layout();
  const Rect2 r = new_game->global_rect();
  EXPECT_GE(r.position.x, safe.position.x);
  EXPECT_LE(r.end().y, safe.end().y);
  tap(r.position + 0.5f * r.size);
  EXPECT_EQ(title->screen(), Screen::LOADING);
}

TEST_F(TitleSafeAreaTest, ElsewhereThePagesFillTheWindow) {
  game::SafeArea::set_display_safe_area(Rect2{{47, 0}, {750, 369}});
  open();
  frames(40);
  EXPECT_EQ(dynamic_cast<game::SafeArea*>(el("Title")->parent_control()), nullptr);
  expect_rect(el("Title"), Rect2{{0, 0}, {844, 390}});
}

}  // namespace
}  // namespace vellmar::testing
