// Input modes: which events take over, thresholds, a second pad, hot-plug, window focus.
#include "game/presentation/tests/controls_fixture.hpp"

namespace game::testing {
namespace {

using engine::InputEvent;
using namespace engine;

TEST_F(ControlsTest, ThresholdsDecideWhichEventsTakeOverTheMode) {
  start();
  // Device -1 sets this motion apart from a real mouse. Its row expects PAD to stay, while the
  // plain mouse motion two rows earlier gives KEYBOARD.
  InputEvent emulated = InputEvent::mouse_motion({5, 5}, {1, 1});
  emulated.device = -1;
  InputEvent injected = InputEvent::key(KEY_Q, true);
  // Keys sent on behalf of a pad arrive through the same dispatch as real ones. The mark keeps
  // them from counting as keyboard use; without it a pad press could throw its own mode back to
  // KEYBOARD.
  injected.set_mark(MARK_VIRTUAL);
  struct Step {
    const char* what;
    InputEvent event;
    Controls::Mode mode;
  };
  // The rows form one sequence, each starting from the mode the row before left behind, so their
  // order matters. Both limits are inclusive and the stick's ignores the sign: 0.24 and -0.3
  // switch but -0.239 does not, and a trigger switches at 0.5 but not at 0.45.
  const Step steps[] = {
      {"stick drift 0.2", InputEvent::pad_axis(0, PAD_AXIS_LEFT_X, 0.2f), Controls::KEYBOARD},
      {"stick 0.239", InputEvent::pad_axis(0, PAD_AXIS_LEFT_X, -0.239f), Controls::KEYBOARD},
      {"trigger 0.45", InputEvent::pad_axis(0, PAD_AXIS_TRIGGER_RIGHT, 0.45f), Controls::KEYBOARD},
      {"stick 0.24", InputEvent::pad_axis(0, PAD_AXIS_LEFT_X, 0.24f), Controls::PAD},
      {"a key", InputEvent::key(KEY_A, true), Controls::KEYBOARD},
      {"trigger 0.5", InputEvent::pad_axis(0, PAD_AXIS_TRIGGER_LEFT, 0.5f), Controls::PAD},
      {"mouse motion", InputEvent::mouse_motion({9, 9}, {1, 0}), Controls::KEYBOARD},
      {"pad button", InputEvent::pad_button(0, PAD_BUTTON_B, true), Controls::PAD},
      {"mouse emulated from touch", emulated, Controls::PAD},
      {"an event the layer injected", injected, Controls::PAD},
      {"wheel", InputEvent::mouse_button(MOUSE_BUTTON_WHEEL_UP, true, {}), Controls::KEYBOARD},
      {"touch", InputEvent::touch(0, true, {50, 50}), Controls::TOUCH},
      {"pad release outside PAD mode", InputEvent::pad_button(0, PAD_BUTTON_B, false),
       Controls::TOUCH},
      {"drag", InputEvent::drag(0, {60, 50}, {10, 0}), Controls::TOUCH},
      {"right stick", InputEvent::pad_axis(0, PAD_AXIS_RIGHT_Y, -0.3f), Controls::PAD},
  };
  for (const Step& s : steps) {
    // No frame runs between dispatch and check, so the switch has to happen while the event is
    // being delivered.
    input.dispatch(s.event);
    EXPECT_EQ(Controls::mode(), s.mode) << s.what;
  }
  EXPECT_EQ(Controls::state().pad, 0);
}

TEST_F(ControlsTest, DriftOnASecondPadStealsNothingButAPressTakesOverAfterAFullRelease) {
  start();
  button(PAD_BUTTON_X, true);  // pad 0 holds the tool
  ASSERT_EQ(take_log(), (Log{"+C"}));
  int notified = 0;
  Controls::changed().connect(overlay->tracker(), [&] { ++notified; });
  axis(PAD_AXIS_LEFT_X, 0.2f, 1);
  axis(PAD_AXIS_TRIGGER_RIGHT, 0.45f, 1);
  EXPECT_EQ(Controls::state().pad, 0);
  EXPECT_TRUE(take_log().empty());
  // A take-over lets go of what the old pad held before the new press acts, hence "-C cancelled"
  // ahead of "+X". In the other order the tool and the interaction would be down together for a
  // moment.
  button(PAD_BUTTON_A, true, 1);
  EXPECT_EQ(Controls::state().pad, 1);
  EXPECT_EQ(take_log(), (Log{"-C cancelled", "+X"}));
  // C already went up at the take-over, so this late release must add nothing; the log below holds
  // just the release from pad 1.
  button(PAD_BUTTON_X, false, 0);  // the old pad's release is not the active pad's
  button(PAD_BUTTON_A, false, 1);
  EXPECT_EQ(take_log(), (Log{"-X"}));
  EXPECT_EQ(notified, 0) << "the mode stayed PAD";
}

TEST_F(ControlsTest, ModeSwitchReleasesEverythingHeldThenNotifiesOnce) {
  start();
  button(PAD_BUTTON_LEFT_STICK, true);  // virtual Shift
  axis(PAD_AXIS_TRIGGER_RIGHT, 0.9f);   // virtual left button
  EXPECT_TRUE(input.is_action_pressed("village_sprint"));
  take_log();
  int notified = 0;
  bool released_first = false;
  // The held sets are sampled inside the callback because the order is what counts. After key()
  // returns they would be empty whether the releases came before or after the notification.
  Controls::changed().connect(overlay->tracker(), [&] {
    ++notified;
    released_first = overlay->held_keys().empty() && overlay->held_mouse().empty();
  });
  key(KEY_Q, true);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(released_first);
  // The releases are injected while the Q press is delivered, so they follow it.
  EXPECT_EQ(take_log(), (Log{"+Q", "-Shift cancelled", "-mouse1 cancelled"}));
  EXPECT_FALSE(input.is_action_pressed("village_sprint"));
  EXPECT_EQ(input.mouse_button_mask(), 0);
  // The mode is KEYBOARD by now, so another keyboard event changes nothing and sends no second
  // notification.
  key(KEY_Q, false);
  EXPECT_EQ(notified, 1);
}

TEST_F(ControlsTest, PadsComeAndGoOnATouchDevice) {
  input.set_touchscreen_available(true);
  start();
  EXPECT_EQ(Controls::mode(), Controls::TOUCH);
  struct Step {
    int device;
    bool connected;
    Controls::Mode mode;
    int pad;
  };
  // The steps build on each other, and the last column is the active pad, -1 for none. Pad 1
  // leaves and returns while waiting, so that it is there to inherit when pad 0 goes.
  const Step steps[] = {
      {0, true, Controls::PAD, 0},   // a pad arrives: it wins
      {1, true, Controls::PAD, 0},   // a second one waits
      {1, false, Controls::PAD, 0},  // the waiting one leaves: nothing happens
      {1, true, Controls::PAD, 0},
      {0, false, Controls::PAD, 1},     // the active one leaves: the other takes over
      {1, false, Controls::TOUCH, -1},  // none left: back to touch
  };
  for (const Step& s : steps) {
    input.set_pad_connected(s.device, s.connected);
    EXPECT_EQ(Controls::mode(), s.mode) << s.device << (s.connected ? " in" : " out");
    EXPECT_EQ(Controls::state().pad, s.pad) << s.device << (s.connected ? " in" : " out");
  }
  input.set_touchscreen_available(false);
  // Where the mode lands after the last pad leaves depends on the touch screen: TOUCH in the table
  // above, KEYBOARD here.
  input.set_pad_connected(2, true);
  input.set_pad_connected(2, false);
  EXPECT_EQ(Controls::mode(), Controls::KEYBOARD);
}

TEST_F(ControlsTest, APadConnectedAtStartWinsOverTheTouchScreen) {
  input.set_touchscreen_available(true);
  // The pad is connected before start(), so the layer has to find it when it starts. Index 3 shows
  // that the pad need not be number 0.
  input.set_pad_connected(3, true);
  start();
  EXPECT_EQ(Controls::mode(), Controls::PAD);
  EXPECT_EQ(Controls::state().pad, 3);
}

TEST_F(ControlsTest, LosingFocusReleasesAndGainingItChecksThePads) {
  start();
  button(PAD_BUTTON_A, true, 4);  // a pad the back end never reported
  ASSERT_EQ(take_log(), (Log{"+X"}));
  input.set_window_focused(false);
  EXPECT_EQ(take_log(), (Log{"-X cancelled"}));
  EXPECT_EQ(Controls::mode(), Controls::PAD) << "focus loss keeps the mode";
  input.set_pad_connected(1, true);  // in PAD mode with an active pad: stays with pad 4
  EXPECT_EQ(Controls::state().pad, 4);
  // Gaining focus compares the active pad with the connected ones. Pad 4 became active through its
  // press alone and is not among them, so pad 1 replaces it and the mode stays PAD.
  input.set_window_focused(true);
  EXPECT_EQ(Controls::state().pad, 1) << "pad 4 is gone; the connected one takes over";
  EXPECT_EQ(Controls::mode(), Controls::PAD);
  input.set_pad_connected(1, false);
  EXPECT_EQ(Controls::mode(), Controls::KEYBOARD);
  EXPECT_EQ(Controls::state().pad, -1);
}

}  // namespace
}  // namespace game::testing
