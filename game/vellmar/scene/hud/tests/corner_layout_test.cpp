// The top right corner of the play screen: the sundial keeps the corner while the shell's skip
// button is hidden, and the touch menu button stands clear of it on a phone-sized window.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/touch_controls.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"

namespace vellmar::testing {
namespace {

using engine::ui::Rect2;

// The nearest point of the rectangle to the centre lies farther than the radius.
bool clear_of(const Rect2& r, glm::vec2 centre, float radius) {
  const glm::vec2 nearest = glm::clamp(centre, r.position, r.end());
  return glm::length(nearest - centre) > radius;
}

TEST_F(SceneTest, TheSundialKeepsTheCornerAndTheTouchMenuStandsClearOfIt) {
  struct Case {
    const char* name;
    glm::vec2 window;
  };
  const Case cases[] = {{"desktop", {1280, 720}}, {"phone", {844, 390}}, {"tablet", {1024, 768}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gui.set_window_size(c.window);
    gui.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
    if (!scene) mount();
    gui.layout();
    const float w = gui.canvas_size().x;
    const Rect2 dial = scene->sundial_hud->global_rect();
    EXPECT_FLOAT_EQ(dial.position.x, w - 18.0f - SundialClock::TOTAL_WIDTH);
    EXPECT_FLOAT_EQ(dial.end().x, w - 18.0f);
    EXPECT_FLOAT_EQ(dial.position.y, 14.0f);

    auto* layer = tree.root()->add_child(std::make_unique<engine::ui::CanvasLayer>("Touch", 110));
    auto* touch = layer->add_child(std::make_unique<game::TouchControls>());
    touch->switch_mode(game::Controls::TOUCH);
    touch->refresh_touch_context();
    touch->refresh_safe_bounds();
    bool menu = false;
    for (const auto& b : touch->buttons()) {
      if (b.caption != "INPUT_PANEL") continue;
      menu = true;
      EXPECT_TRUE(clear_of(dial, b.centre, touch->button_radius(b.caption)))
          << "menu at " << b.centre.x << "," << b.centre.y;
    }
    EXPECT_TRUE(menu) << "the touch menu shows";
    tree.root()->remove_child(layer);
  }
}

}  // namespace
}  // namespace vellmar::testing
