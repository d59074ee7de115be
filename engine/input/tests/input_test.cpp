// The event path and held state: hooks, injection order, action states, emulation and focus.
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/keys.hpp"

namespace engine {
namespace {

// Feeds hand-made events to a fresh Input and reads back its held state, its actions and the order
// in which events come out. The fixture makes its object the current input through a Scope, sets
// up four movement actions and installs a sink that logs each event as a short string in `seen`.
// Tests compare that log with the expected sequence, and some install a sink of their own. The
// frame moves on only through end_frame, so checks for just pressed or just released refer to the
// same frame until a test calls it.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : scope(input) {
    // The low dead zone of 0.2 enters the stick strengths expected below.
    input.map().add_action("move_left", 0.2f);
    input.map().add_binding("move_left", InputBinding::physical_key(KEY_A));
    input.map().add_binding("move_left", InputBinding::key(KEY_LEFT));
    input.map().add_binding("move_left", InputBinding::pad_axis(PAD_AXIS_LEFT_X, -1));
    input.map().add_action("move_up");
    input.map().add_binding("move_up", InputBinding::physical_key(KEY_W));
    // These two get no bindings; they complete the four names that get_vector takes, and their
    // strength stays 0.
    input.map().add_action("move_right");
    input.map().add_action("move_down");
    input.set_sink([this](InputEvent& e) { seen.push_back(describe(e)); });
  }

  static std::string describe(const InputEvent& e) {
    switch (e.type) {
      case InputType::KEY:
        return std::string(e.pressed ? "down " : "up ") + std::string(key_name(e.keycode));
      case InputType::MOUSE_BUTTON:
        // Device -1 is the mark of mouse events made from touches, so the log can tell them from
        // real ones.
        return std::string(e.pressed ? "mouse down " : "mouse up ") + std::to_string(e.button) +
               (e.device == -1 ? " emulated" : "");
      case InputType::MOUSE_MOTION:
        return std::string("motion") + (e.device == -1 ? " emulated" : "");
      case InputType::SCREEN_TOUCH:
        return std::string(e.pressed ? "touch " : "lift ") + std::to_string(e.index);
      // Drags and pad events end up here, which is why a drag reads "other" in the expected logs.
      default:
        return "other";
    }
  }

  // Must stay declared before scope: members are built in this order and destroyed in reverse, so
  // the Scope ends while the input it was given still exists.
  Input input;
  Input::Scope scope;
  std::vector<std::string> seen;
};

TEST_F(InputTest, InjectedAndDeviceEventsHoldActionsAlikeAndEachHolderCounts) {
  input.dispatch(InputEvent::key(KEY_A, true));
  EXPECT_TRUE(input.is_action_pressed("move_left"));
  EXPECT_TRUE(input.is_action_just_pressed("move_left"));
  // Left matches a different binding from A, so it counts as a holder of its own.
  input.inject(InputEvent::key(KEY_LEFT, true));  // a second holder of the same action
  input.dispatch(InputEvent::key(KEY_A, false));
  EXPECT_TRUE(input.is_action_pressed("move_left")) << "the injected Left still holds it";
  // One holder has gone but the action is still held, so no release is recorded until the last one
  // lets go.
  EXPECT_FALSE(input.is_action_just_released("move_left"));
  // The press now belongs to an earlier frame, so the action is held without being just pressed.
  input.end_frame();
  EXPECT_FALSE(input.is_action_just_pressed("move_left"));
  input.inject(InputEvent::key(KEY_LEFT, false));
  EXPECT_FALSE(input.is_action_pressed("move_left"));
  EXPECT_TRUE(input.is_action_just_released("move_left"));
  EXPECT_TRUE(input.is_key_pressed(KEY_A) == false && !input.is_physical_key_pressed(KEY_LEFT));

  // Echoes do not change actions; a stick past the action's dead zone gives its strength.
  input.dispatch(InputEvent::key(KEY_A, false, true));
  EXPECT_FALSE(input.is_action_pressed("move_left"));
  input.dispatch(InputEvent::pad_axis(0, PAD_AXIS_LEFT_X, -0.6f));
  // Direction -1 turns -0.6 into 0.6, and the dead zone of 0.2 gives 0.4 / 0.8 = 0.5. The raw
  // strength ignores the dead zone, and pad_axis keeps the sign.
  EXPECT_FLOAT_EQ(input.action_strength("move_left"), 0.5f);
  EXPECT_FLOAT_EQ(input.action_raw_strength("move_left"), 0.6f);
  EXPECT_FLOAT_EQ(input.pad_axis(0, PAD_AXIS_LEFT_X), -0.6f);
  // 0.1 towards the left is inside the dead zone, so the event still matches the binding but
  // releases it.
  input.dispatch(InputEvent::pad_axis(0, PAD_AXIS_LEFT_X, -0.1f));
  EXPECT_FALSE(input.is_action_pressed("move_left"));
}

TEST_F(InputTest, VectorOfFourActionsIsLimitedToLengthOne) {
  input.dispatch(InputEvent::key(KEY_A, true));
  input.dispatch(InputEvent::key(KEY_W, true));
  const glm::vec2 v = input.get_vector("move_left", "move_right", "move_up", "move_down");
  // Both keys give (-1, -1), whose length of about 1.414 is scaled down to 1. Up is passed as the
  // negative y action, hence the minus sign.
  EXPECT_NEAR(v.x, -0.70710678f, 1e-5f);
  EXPECT_NEAR(v.y, -0.70710678f, 1e-5f);
  input.dispatch(InputEvent::key(KEY_W, false));
  EXPECT_EQ(input.get_vector("move_left", "move_right", "move_up", "move_down"),
            glm::vec2(-1.0f, 0.0f));
}

TEST_F(InputTest, HooksSeeEveryEventFirstAndMayConsumeIt) {
  std::vector<std::string> hooked;
  const int id = input.add_window_hook([&](InputEvent& e) {
    hooked.push_back(describe(e));
    // The sink looks for this mark, which shows that a change made by a hook travels on with the
    // event.
    e.set_mark("seen");
    return e.type == InputType::KEY && e.keycode == KEY_ESCAPE;
  });
  bool marked = false;
  // Replaces the fixture's sink, so it has to fill `seen` itself.
  input.set_sink([&](InputEvent& e) {
    seen.push_back(describe(e));
    marked = e.has_mark("seen");
  });
  input.dispatch(InputEvent::key(KEY_ESCAPE, true));
  input.dispatch(InputEvent::key(KEY_A, true));
  EXPECT_EQ(hooked, (std::vector<std::string>{"down Escape", "down A"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"down A"}));
  EXPECT_TRUE(marked);
  EXPECT_TRUE(input.is_key_pressed(KEY_ESCAPE)) << "a consumed event still counts as held";
  input.remove_window_hook(id);
  input.dispatch(InputEvent::key(KEY_ESCAPE, false));
  // With the hook gone, Escape reaches the sink again and `hooked` keeps its two entries.
  EXPECT_EQ(seen.back(), "up Escape");
  EXPECT_EQ(hooked.size(), 2u);
}

TEST_F(InputTest, EventsInjectedDuringAnEventFollowItInOrder) {
  input.set_sink([&](InputEvent& e) {
    seen.push_back(describe(e));
    if (e.keycode == KEY_ENTER && e.pressed) {
      input.inject(InputEvent::key(KEY_1, true));
      input.inject(InputEvent::key(KEY_2, true));
      // Logged ahead of "down 1", which proves that inject only queued the events while Enter was
      // being handled.
      seen.push_back("after injecting");
    }
    // At this moment 2 is already waiting, so 3 lines up behind it and the order is 1, 2, 3.
    if (e.keycode == KEY_1) input.inject(InputEvent::key(KEY_3, true));
  });
  input.dispatch(InputEvent::key(KEY_ENTER, true));
  EXPECT_EQ(seen, (std::vector<std::string>{"down Enter", "after injecting", "down 1", "down 2",
                                            "down 3"}));
  EXPECT_FALSE(input.dispatching());
  input.inject(InputEvent::key(KEY_4, true));  // outside any event: at once
  EXPECT_EQ(seen.back(), "down 4");
}

TEST_F(InputTest, MouseEmulationFromTouchCanBeSwitchedAtRunTime) {
  // Emulation is still off, so this touch adds a single log entry.
  input.dispatch(InputEvent::touch(0, true, {10, 20}));
  input.set_emulate_mouse_from_touch(true);
  // The switch applies from the next event on: this lift yields a mouse release although its touch
  // gave no mouse press.
  input.dispatch(InputEvent::touch(0, false, {10, 20}));
  input.dispatch(InputEvent::touch(1, true, {30, 40}));  // only the first finger is a mouse
  input.dispatch(InputEvent::touch(0, true, {50, 60}));
  EXPECT_TRUE(input.is_mouse_button_pressed(MOUSE_BUTTON_LEFT));
  input.dispatch(InputEvent::drag(0, {55, 66}, {5, 6}));
  // The position comes from the motion event emulated from the drag.
  EXPECT_EQ(input.mouse_position(), glm::vec2(55, 66));
  input.set_emulate_mouse_from_touch(false);
  input.dispatch(InputEvent::touch(0, false, {55, 66}));
  // Each emulated event directly follows the touch it came from. Finger 1 gives none, and neither
  // does the final lift, as emulation is off again.
  EXPECT_EQ(seen, (std::vector<std::string>{"touch 0", "lift 0", "mouse up 1 emulated", "touch 1",
                                            "touch 0", "mouse down 1 emulated", "other",
                                            "motion emulated", "lift 0"}));
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingAndPadsComeAndGo) {
  std::vector<bool> focus;
  input.focus_changed.connect([&](bool f) { focus.push_back(f); });
  std::vector<std::pair<int, bool>> pads;
  input.pad_connection_changed.connect([&](int d, bool c) { pads.push_back({d, c}); });

  input.set_pad_connected(1, true);
  input.set_pad_connected(0, true);
  // Repeating the current state emits nothing, so `pads` gets one entry for this pad.
  input.set_pad_connected(0, true);
  EXPECT_EQ(input.connected_pads(), (std::vector<int>{0, 1}));
  input.dispatch(InputEvent::key(KEY_A, true));
  input.dispatch(InputEvent::mouse_button(MOUSE_BUTTON_RIGHT, true, {3, 4}));
  input.dispatch(InputEvent::pad_button(1, PAD_BUTTON_X, true));
  input.dispatch(InputEvent::pad_axis(1, PAD_AXIS_LEFT_X, -1.0f));
  // Pressed without any event, so this checks that losing focus also releases actions that no
  // device holds.
  input.action_press("move_up");
  input.set_window_focused(false);
  // Focus is already lost, so the signal does not fire again and `focus` holds a single false
  // before the later true.
  input.set_window_focused(false);
  EXPECT_FALSE(input.is_action_pressed("move_left"));
  EXPECT_FALSE(input.is_action_pressed("move_up"));
  EXPECT_TRUE(input.is_action_just_released("move_up"));
  EXPECT_FALSE(input.is_key_pressed(KEY_A));
  EXPECT_EQ(input.mouse_button_mask(), 0);
  EXPECT_FALSE(input.is_pad_button_pressed(1, PAD_BUTTON_X));
  EXPECT_EQ(input.pad_axis(1, PAD_AXIS_LEFT_X), 0.0f);
  input.set_window_focused(true);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  input.dispatch(InputEvent::pad_button(1, PAD_BUTTON_X, true));
  // No release event is sent for the button; disconnecting the pad has to drop its held state.
  input.set_pad_connected(1, false);
  EXPECT_FALSE(input.is_pad_button_pressed(1, PAD_BUTTON_X));
  EXPECT_EQ(input.connected_pads(), (std::vector<int>{0}));
  EXPECT_EQ(pads, (std::vector<std::pair<int, bool>>{{1, true}, {0, true}, {1, false}}));
}

}  // namespace
}  // namespace engine
