// Binding matches: keys by place or by code, modifiers, pad buttons, axes and their dead zone.
#include "engine/input/input_map.hpp"

#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"

namespace engine {
namespace {

// Checks binding matches and the action map directly on hand-made events, without an Input object.
// This helper sets the logical and physical codes separately, so the key table can tell a match by
// place from a match by code. The first two tests run tables of cases through match_binding, and
// the last one changes a single map step by step, so its later checks depend on the earlier lines.
InputEvent key_event(int logical, int physical, bool pressed = true, bool shift = false) {
  InputEvent e = InputEvent::key(logical, pressed);
  e.physical_keycode = physical;
  e.shift = shift;
  return e;
}

TEST(InputMapTest, KeyBindingsMatchByPlaceOrByCodeWithModifiers) {
  using B = InputBinding;
  struct Case {
    const char* what;
    InputBinding binding;
    InputEvent event;
    bool exact;
    bool matches;
  };
  // The two rows with extra Shift differ in the exact flag alone: the event's mask is 1 and the
  // binding asks for 0, which is enough loosely but not equal.
  const Case cases[] = {
      {"physical W, AZERTY Z at W's place", B::physical_key(KEY_W), key_event(KEY_Z, KEY_W), false,
       true},
      {"physical W, W typed elsewhere", B::physical_key(KEY_W), key_event(KEY_W, KEY_Z), false,
       false},
      {"logical W, W typed elsewhere", B::key(KEY_W), key_event(KEY_W, KEY_Z), false, true},
      {"no place given: physical binding misses", B::physical_key(KEY_W), key_event(KEY_W, 0),
       false, false},
      {"extra Shift held, loose", B::key(KEY_TAB), key_event(KEY_TAB, KEY_TAB, true, true), false,
       true},
      {"extra Shift held, exact", B::key(KEY_TAB), key_event(KEY_TAB, KEY_TAB, true, true), true,
       false},
      {"Shift asked, not held", B::key(KEY_TAB, MOD_SHIFT), key_event(KEY_TAB, KEY_TAB), false,
       false},
      {"Shift asked and held, exact", B::key(KEY_TAB, MOD_SHIFT),
       key_event(KEY_TAB, KEY_TAB, true, true), true, true},
      {"Shift key's own flag is not a modifier", B::key(KEY_SHIFT),
       key_event(KEY_SHIFT, KEY_SHIFT, true, true), true, true},
      {"typed character", B::key(KEY_A),
       [] {
         // The zero keycode is what makes the KEY_A binding miss; match_binding does not look at
         // unicode.
         InputEvent e = InputEvent::key(0, true);
         e.unicode = 'a';
         return e;
       }(),
       false, false},
      {"mouse event against a key", B::key(KEY_A),
       InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {}), false, false},
  };
  for (const Case& c : cases) {
    // The dead zone has no effect on key bindings. Only the presence of a match is compared, not
    // whether it is a press.
    EXPECT_EQ(match_binding(c.binding, c.event, 0.5f, c.exact).has_value(), c.matches) << c.what;
  }
}

TEST(InputMapTest, PadAxisPressesPastTheDeadZoneAndReleasesTheOtherWay) {
  const InputBinding right = InputBinding::pad_axis(PAD_AXIS_LEFT_X, 1);
  struct Case {
    float value;
    bool pressed;
    float strength;
  };
  // At exactly 0.5 the action is pressed with strength 0, and 0.75 gives 0.25 / 0.5 = 0.5.
  const Case cases[] = {{0.0f, false, 0.0f}, {0.3f, false, 0.0f}, {0.5f, true, 0.0f},
                        {0.75f, true, 0.5f}, {1.0f, true, 1.0f},  {-0.9f, false, 0.0f}};
  for (const Case& c : cases) {
    auto m = match_binding(right, InputEvent::pad_axis(0, PAD_AXIS_LEFT_X, c.value), 0.5f);
    // Every value must match, even those that do not press, since that is how a release is
    // reported. The assertion also guards the dereferences below.
    ASSERT_TRUE(m) << c.value;
    EXPECT_EQ(m->pressed, c.pressed) << c.value;
    EXPECT_FLOAT_EQ(m->strength, c.strength) << c.value;
  }
  // Another axis gives no match at all, which differs from a release.
  EXPECT_FALSE(match_binding(right, InputEvent::pad_axis(0, PAD_AXIS_LEFT_Y, 1.0f), 0.5f));
  InputBinding second_pad = InputBinding::pad_button(PAD_BUTTON_A);
  // The factory leaves device at -1, every pad, so a single pad has to be set by hand.
  second_pad.device = 1;
  EXPECT_FALSE(match_binding(second_pad, InputEvent::pad_button(0, PAD_BUTTON_A, true), 0.5f));
  EXPECT_TRUE(match_binding(second_pad, InputEvent::pad_button(1, PAD_BUTTON_A, true), 0.5f));
}

TEST(InputMapTest, ActionsKeepOrderAndBindingsAreAddedOnce) {
  InputMap map = InputMap::with_interface_actions();
  // A lower bound, so further built-in actions do not break the test as long as ui_accept stays
  // first.
  ASSERT_GE(map.actions().size(), 9u);
  EXPECT_EQ(map.actions().front().name, "ui_accept");
  map.add_action("village_interact");
  map.add_binding("village_interact", InputBinding::physical_key(KEY_X));
  // The repeated binding is dropped, so the size below is 1.
  map.add_binding("village_interact", InputBinding::physical_key(KEY_X));
  EXPECT_EQ(map.bindings("village_interact").size(), 1u);
  EXPECT_EQ(map.actions().back().name, "village_interact");
  EXPECT_TRUE(map.bindings("nothing").empty());

  const InputEvent enter = InputEvent::key(KEY_ENTER, true);
  EXPECT_TRUE(map.event_is_action_pressed(enter, "ui_accept"));
  // The third argument marks an echo, which is refused because allow_echo defaults to false.
  EXPECT_FALSE(map.event_is_action_pressed(InputEvent::key(KEY_ENTER, true, true), "ui_accept"));
  EXPECT_TRUE(map.event_is_action_released(InputEvent::key(KEY_ENTER, false), "ui_accept"));
  // Shift+Tab is focus_prev exactly, and only loosely focus_next.
  InputEvent back_tab = InputEvent::key(KEY_TAB, true);
  back_tab.shift = true;
  // The last two arguments are allow_echo and exact.
  EXPECT_TRUE(map.event_is_action_pressed(back_tab, "ui_focus_prev", false, true));
  EXPECT_FALSE(map.event_is_action_pressed(back_tab, "ui_focus_next", false, true));
  // Down is the positive half of the axis, and 0.9 is past the default dead zone of 0.5.
  EXPECT_TRUE(map.event_is_action(InputEvent::pad_axis(0, PAD_AXIS_LEFT_Y, 0.9f), "ui_down"));

  // A newly built binding is enough to erase the stored one, because they are compared by value.
  map.erase_binding("ui_accept", InputBinding::pad_button(PAD_BUTTON_A));
  EXPECT_FALSE(map.event_is_action(InputEvent::pad_button(0, PAD_BUTTON_A, true), "ui_accept"));
}

}  // namespace
}  // namespace engine
