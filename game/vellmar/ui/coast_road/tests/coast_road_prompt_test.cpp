// The coast road's prompt over the figure's head, first that applies: the gate, the way home,
// then the cast with the rod near the water, worded for the input in use; and taps that find no
// ground, or a view with no size, do nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"

namespace vellmar {
namespace {

using testing::CoastRoadTest;
using Mode = game::Controls::Mode;

TEST_F(CoastRoadTest, ThePromptOverTheHeadNamesTheGateFirstThenTheWayHomeThenTheCast) {
  const std::string gate_keys =
      engine::format(engine::tr("ROAD_GATE_PROMPT"), {engine::tr("INPUT_RIGHT")});
  const std::string gate_pad = engine::format(engine::tr("ROAD_GATE_PROMPT"), {"A"});
  const std::string gate_touch =
      engine::format(engine::tr("ROAD_GATE_PROMPT"), {engine::tr("INPUT_INTERACT_BUTTON")});
  struct Case {
    const char* what;
    MapPoint at;
    bool rod;
    Mode mode;
    std::string hint;  // "" for none
  };
  const MapPoint gate{3.5, -5.0}, exit{CoastRoad::path_x(-39.0), -39.0}, steps{3.5, 7.5};
  const Case cases[] = {
      {"gate, keys, rod", gate, true, Mode::KEYBOARD, gate_keys},
      {"gate, pad", gate, false, Mode::PAD, gate_pad},
      {"gate, touch", gate, false, Mode::TOUCH, gate_touch},
      {"road's end, rod", exit, true, Mode::KEYBOARD, engine::tr("ROAD_RETURN")},
      {"steps, rod, keys", steps, true, Mode::KEYBOARD, engine::tr("ROAD_MOUSE_CAST")},
      {"steps, rod, pad", steps, true, Mode::PAD, engine::tr("ROAD_PAD_CAST")},
      {"steps, rod, touch", steps, true, Mode::TOUCH, engine::tr("ROAD_TOUCH_CAST")},
      {"steps, no rod", steps, false, Mode::KEYBOARD, ""},
      {"the shore, rod", {3.5, 0.0}, true, Mode::KEYBOARD, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_visit(c.at);
    if (c.rod) hold_rod();
    game::Controls::state().mode = c.mode;
    step(1.0 / 30.0);
    EXPECT_EQ(road->hint, c.hint);
    ASSERT_NE(road->hint_label, nullptr);
    EXPECT_EQ(road->hint_label->visible(), !c.hint.empty());
    if (!c.hint.empty()) {
      EXPECT_EQ(road->hint_label->text(), c.hint);
      // Above the head: the label's foot stands over the figure's screen point.
      const engine::ui::vec2 feet = pixel(road->position.x, road->position.z);
      const engine::ui::vec2 corner = road->hint_label->position();
      const engine::ui::vec2 box = road->hint_label->size();
      EXPECT_LT(corner.y + box.y, feet.y);
      EXPECT_NEAR(corner.x + box.x * 0.5f, feet.x, 1.0f);
    }
    game::Controls::state().mode = Mode::KEYBOARD;
    close_scene();
  }
}

TEST_F(CoastRoadTest, ATapThatMeetsNoGroundOrAViewWithoutSizeDoesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(CoastalWatch&);
  };
  const Case cases[] = {
      {"the camera looks along the ground",
       [](CoastalWatch& w) {
         w.camera.target = w.camera.position + engine::Vec3{1.0f, 0.0f, 0.0f};
       }},
      {"the view has no size",
       [](CoastalWatch& w) {
         w.set_size({0.0f, 0.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_visit(MapPoint{3.5, 11.0});
    hold_rod();
    road->follow();
    // A walkable point, and the sea, as they showed before.
    const engine::ui::vec2 land = pixel(3.5, 9.0), sea = pixel(4.6, 11.5);
    c.spoil(*watch);
    const std::size_t tips = scene->toolbar->toast_log.size();
    tap(land);
    tap(sea);
    EXPECT_FALSE(road->click_walk.active());
    EXPECT_FALSE(scene->fishing_panel->open());
    EXPECT_TRUE(tips_since(tips).empty());
    close_scene();
  }
}

}  // namespace
}  // namespace vellmar
