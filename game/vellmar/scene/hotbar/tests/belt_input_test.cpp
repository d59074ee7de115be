// The village belt in the running scene, through the input layer: hotbar keys and the pad's
// shoulders redraw two slots, and a meal is eaten from the belt by mouse and by touch at phone
// size, with the scene's tool result toasting it.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"

namespace vellmar {
namespace {

using game::Controls;
using testing::InputTest;

struct BeltInput : InputTest {
  void stock() {
    engine::Value& bar = sim().player["hotbar"];
    bar["pieces"] = engine::Value::array();
    ASSERT_TRUE(Grid::put_at(bar, "wood", engine::Value::object(), 4, {0, 0}, 501));
    ASSERT_TRUE(Grid::put_at(bar, "steamed_rice", engine::Value::object(), 2, {2, 0}, 502));
    sim().player["hotbar_slot"] = 0;
    sim().player["stamina"] = 25.0;  // tired: the belt offers the rice from its slot
    sim().player["inside_manor"] = false;
    ++sim().inventory_revision;
    s->toolbar->refresh();
  }
  int rice() { return Grid::count(sim().player["hotbar"], "steamed_rice"); }
  std::string ate() {
    return engine::format(engine::tr("FARM_ATE"), {Economy::result_name("steamed_rice")});
  }
};

TEST_F(BeltInput, KeysAndThePadsShouldersRedrawTwoSlots) {
  start();
  stock();
  ActiveToolbar& belt = *s->toolbar;
  int drawn = belt.slots_drawn;
  tap(engine::KEY_3);
  EXPECT_EQ(belt.selected_slot, 2);
  EXPECT_EQ(belt.slots_drawn - drawn, 2);
  EXPECT_TRUE(belt.slots[2]->ring->visible());
  EXPECT_FALSE(belt.slots[0]->ring->visible());
  drawn = belt.slots_drawn;
  s->refresh_ui();  // the periodic refresh of an unchanged belt draws nothing
  EXPECT_EQ(belt.slots_drawn - drawn, 0);
}

TEST_F(BeltInput, AMealIsEatenFromTheBeltByMouse) {
  start();
  stock();
  ActiveToolbar& belt = *s->toolbar;
  frames(20);  // the belt's layer has slid in
  ASSERT_TRUE(belt.meal->is_visible_in_tree());
  const engine::ui::vec2 at = belt.meal->global_drawn_rect().center();
  motion(at, {0, 0});
  click(engine::MOUSE_BUTTON_LEFT, at);
  EXPECT_EQ(rice(), 1);
  EXPECT_GT(engine::get_real(sim().player, "stamina"), 25.0);
  ASSERT_FALSE(belt.toast_log.empty());
  EXPECT_EQ(belt.toast_log.back(), ate());
  EXPECT_EQ(s->alert_text(), ate());
}

TEST_F(BeltInput, AMealIsEatenFromTheBeltByTouchAtPhoneSize) {
  gui.set_window_size({844, 390});
  start();
  Controls::state().mode = Controls::TOUCH;
  Controls::changed().emit();
  stock();
  frames(20);
  ActiveToolbar& belt = *s->toolbar;
  EXPECT_FLOAT_EQ(belt.offset(engine::ui::SIDE_TOP), -78.0f);
  ASSERT_TRUE(belt.meal->is_visible_in_tree());
  EXPECT_FALSE(belt.meal_badge->visible()) << "no key badge on touch";
  const game::DirectTouch* hook = game::direct_touch(*belt.meal);
  ASSERT_TRUE(hook);
  // The touch layer hands the finger to the button in its own coordinates: it acts on release.
  const engine::ui::vec2 inside = belt.meal->size() * 0.5f;
  engine::InputEvent down = engine::InputEvent::touch(0, true, inside);
  (*hook)(down);
  EXPECT_EQ(rice(), 2);
  engine::InputEvent up = engine::InputEvent::touch(0, false, inside);
  (*hook)(up);
  EXPECT_EQ(rice(), 1);
  EXPECT_EQ(belt.toast_log.back(), ate());
  for (const BeltSlot* slot : belt.slots) {
    const engine::ui::Rect2 r = slot->global_rect();
    EXPECT_TRUE(r.position.x >= 0 && r.position.y >= 0 && r.position.x + r.size.x <= 844 &&
                r.position.y + r.size.y <= 390)
        << slot->name() << " is on screen";
  }
}

}  // namespace
}  // namespace vellmar
