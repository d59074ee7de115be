// The safe area: the display's report mapped into the view under each scaling, the element that
// covers exactly the safe rectangle, and its quarter-second refresh where a safe area is reported.
#include "game/presentation/mobile_safe_area.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"

namespace game {
namespace {

using engine::ui::Rect2;
using engine::ui::ScaleMode;
using engine::ui::vec2;

class SafeAreaTest : public ::testing::Test {
 protected:
  SafeAreaTest() : gui(tree) {
    gui.set_window_size({1280.0f, 720.0f});
    SafeArea::set_display_safe_area(std::nullopt);
  }
  ~SafeAreaTest() override {
    if (area) tree.root()->remove_child(area);
    SafeArea::set_display_safe_area(std::nullopt);
  }
  SafeArea* add_area() {
    area = tree.root()->add_child(std::make_unique<SafeArea>());
    return area;
  }
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) tree.process_frame(dt);
  }
  // The rectangle the element covers once laid out.
  Rect2 covered() {
    gui.layout();
    return area->global_rect();
  }

  engine::SceneTree tree;
  engine::ui::Gui gui;
  SafeArea* area = nullptr;
};

void expect_rect(const Rect2& got, const Rect2& want) {
  EXPECT_NEAR(got.position.x, want.position.x, 1e-3f);
  EXPECT_NEAR(got.position.y, want.position.y, 1e-3f);
  EXPECT_NEAR(got.size.x, want.size.x, 1e-3f);
  EXPECT_NEAR(got.size.y, want.size.y, 1e-3f);
}

TEST_F(SafeAreaTest, ViewportAreaMapsTheScreenIntoTheViewAndKeepsOnlyWhatIsVisible) {
  struct Case {
    const char* what;
    ScaleMode mode;
    vec2 base, window;
    Rect2 screen;  // window pixels
    Rect2 area;    // viewport coordinates
  };
  const vec2 hd{1280, 720};
  const Case cases[] = {
      {"one pixel per unit", ScaleMode::DISABLED, hd, hd, {{44, 0}, {1192, 720}},
       {{44, 0}, {1192, 720}}},
      {"cut to the view", ScaleMode::DISABLED, hd, hd, {{-20, -30}, {400, 300}},
       {{0, 0}, {380, 270}}},
      {"larger than the view", ScaleMode::DISABLED, hd, hd, {{-10, -10}, {1500, 900}},
       {{0, 0}, {1280, 720}}},
      {"beside the view", ScaleMode::DISABLED, hd, hd, {{1400, 0}, {100, 720}},
       {{0, 0}, {1280, 720}}},
      {"touching the edge only", ScaleMode::DISABLED, hd, hd, {{1280, 0}, {60, 720}},
       {{0, 0}, {1280, 720}}},
      {"no height", ScaleMode::DISABLED, hd, hd, {{100, 300}, {500, 0}},
       {{0, 0}, {1280, 720}}},
      // Twice the base: every pixel is half a unit.
      {"expanded", ScaleMode::EXPAND, hd, {2560, 1440}, {{88, 0}, {2384, 1440}},
       {{44, 0}, {1192, 720}}},
      // Scaled by 2 and centred: 80 px bars above and below the 1280 x 720 view.
      {"fixed and letterboxed", ScaleMode::FIXED, hd, {2560, 1600}, {{88, 0}, {2384, 1600}},
       {{44, 0}, {1192, 720}}},
      {"fixed, the notch within the bar", ScaleMode::FIXED, hd, {2560, 1600},
       {{0, 60}, {2560, 1480}}, {{0, 0}, {1280, 720}}},
      {"fixed, inset past the bar", ScaleMode::FIXED, hd, {2560, 1600},
       {{0, 120}, {2560, 1480}}, {{0, 20}, {1280, 700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gui.set_scaling(c.mode, c.base);
    gui.set_window_size(c.window);
    expect_rect(SafeArea::viewport_area(gui, c.screen), c.area);
    // Where the display reports that area, reading gives the same; elsewhere the whole view.
    SafeArea::set_display_safe_area(c.screen);
    expect_rect(SafeArea::read(gui), c.area);
    SafeArea::set_display_safe_area(std::nullopt);
    expect_rect(SafeArea::read(gui), {{0, 0}, gui.canvas_size()});
  }
}

TEST_F(SafeAreaTest, FitAreaCoversExactlyTheRectangleWithOffsetsFromTheWholeView) {
  struct Case {
    Rect2 area;
    float left, top, right, bottom;
  };
  const Case cases[] = {
      {{{0, 0}, {1280, 720}}, 0, 0, 0, 0},
      {{{64, 0}, {1216, 720}}, 64, 0, 0, 0},
      {{{0, 0}, {1216, 720}}, 0, 0, -64, 0},
      {{{32, 36}, {1216, 640}}, 32, 36, -32, -44},
  };
  add_area();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left + c.right);
    area->fit_area(c.area);
    for (auto side : {engine::ui::SIDE_LEFT, engine::ui::SIDE_TOP, engine::ui::SIDE_RIGHT,
                      engine::ui::SIDE_BOTTOM}) {
      EXPECT_FLOAT_EQ(area->anchor(side), side == engine::ui::SIDE_LEFT ||
                                                  side == engine::ui::SIDE_TOP
                                              ? 0.0f
                                              : 1.0f);
    }
    EXPECT_FLOAT_EQ(area->offset(engine::ui::SIDE_LEFT), c.left);
    EXPECT_FLOAT_EQ(area->offset(engine::ui::SIDE_TOP), c.top);
    EXPECT_FLOAT_EQ(area->offset(engine::ui::SIDE_RIGHT), c.right);
    EXPECT_FLOAT_EQ(area->offset(engine::ui::SIDE_BOTTOM), c.bottom);
    expect_rect(covered(), c.area);
  }
  // The offsets hold to the view's edges, so a larger window keeps the same margins.
  gui.set_window_size({1600, 900});
  expect_rect(covered(), {{32, 36}, {1536, 820}});
}

TEST_F(SafeAreaTest, ItFillsTheViewAndIgnoresTheMouse) {
  add_area();
  EXPECT_EQ(area->mouse_filter(), engine::ui::MouseFilter::IGNORE);
  expect_rect(covered(), {{0, 0}, {1280, 720}});
}

TEST_F(SafeAreaTest, WhereTheDisplayReportsItFollowsEveryQuarterSecondAndOnResize) {
  SafeArea::set_display_safe_area(Rect2{{64, 0}, {1216, 720}});
  add_area();
  expect_rect(covered(), {{64, 0}, {1216, 720}});  // fitted on entering
  frames(1, 0.1);
  EXPECT_NEAR(area->refresh_in(), SafeArea::REFRESH_SECONDS, 1e-9);

  SafeArea::set_display_safe_area(Rect2{{0, 0}, {1216, 720}});
  frames(2, 0.1);
  expect_rect(covered(), {{64, 0}, {1216, 720}});
  EXPECT_NEAR(area->refresh_in(), 0.05, 1e-9);
  frames(1, 0.1);
  expect_rect(covered(), {{0, 0}, {1216, 720}});
  EXPECT_NEAR(area->refresh_in(), SafeArea::REFRESH_SECONDS, 1e-9);

  // A new window size is followed on the next frame, whatever the countdown.
  SafeArea::set_display_safe_area(Rect2{{0, 0}, {720, 1216}});
  gui.set_window_size({720, 1280});
  frames(1, 0.01);
  expect_rect(covered(), {{0, 0}, {720, 1216}});
}

TEST_F(SafeAreaTest, WithoutAReportNothingIsRefreshed) {
  add_area();
  area->fit_area({{10, 10}, {100, 100}});
  frames(5, 0.25);
  expect_rect(covered(), {{10, 10}, {100, 100}});
  area->refresh();  // asked outright it reads the whole view
  expect_rect(covered(), {{0, 0}, {1280, 720}});
}

}  // namespace
}  // namespace game
