// SDL events become engine InputEvents: keys by layout and by position, typed text, mouse in
// drawable pixels, wheel notches, fingers, pads plugged in and out.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/keys.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/input_event.hpp"

namespace engine {
namespace {

// Puts hand-made SDL events, and a virtual game controller's changes, through a real offscreen
// platform and checks the engine events that come out. A test queues its input first, then calls
// poll(), which refills input_ and window_. Both lists are emptied on each poll, so sizes and
// indexes count that poll's events alone. The 400 by 300 window gives the expected finger
// positions their scale.
class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformConfig config;
    config.backend = Backend::OFFSCREEN;
    config.width = 400;
    config.height = 300;
    platform_ = make_platform(config);
    std::string error;
    if (!platform_->start(&error)) GTEST_SKIP() << "no offscreen video here: " << error;
    poll();  // whatever start-up produced
  }

  void poll() {
    input_.clear();
    window_.clear();
    platform_->poll(input_, window_);
  }

  // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when a filter drops it. A
  // failed ASSERT here leaves only push(), not the calling test.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  std::unique_ptr<Platform> platform_;
  std::vector<InputEvent> input_;
  std::vector<WindowEvent> window_;
};

TEST_F(SdlEvents, KeysTextMouseWheelAndTouch) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_q;  // an AZERTY keyboard: the key at A's place types 'q'
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.keysym.mod = KMOD_LSHIFT;
  e.key.repeat = 1;
  push(e);
  // SDL_Event is a union: without the reset, bytes of the last event would show up as fields of
  // the next type.
  e = {};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  push(e);
  e = {};
  e.type = SDL_TEXTINPUT;
  // Two characters in four bytes of UTF-8, expected as two key events, input_[2] and input_[3].
  std::strcpy(e.text.text, "村a");
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.clicks = 2;
  e.button.x = 120;
  e.button.y = 80;
  push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -1;
  e.wheel.preciseY = -1.0f;
  push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  // Not reset this time: the finger id 77 and y must carry over so that SDL's three finger events
  // describe one touch.
  e.type = SDL_FINGERMOTION;
  e.tfinger.x = 0.75f;
  e.tfinger.dx = 0.25f;
  push(e);
  e.type = SDL_FINGERUP;
  push(e);

  poll();
  // Eight pushed events make ten: the text gives one per character, and the wheel notch gives a
  // press and a release.
  ASSERT_EQ(input_.size(), 10u);
  const InputEvent& key = input_[0];
  EXPECT_EQ(key.type, InputType::KEY);
  EXPECT_EQ(key.keycode, KEY_A + ('Q' - 'A'));
  EXPECT_EQ(key.physical_keycode, KEY_A);
  EXPECT_TRUE(key.pressed);
  EXPECT_TRUE(key.echo);
  EXPECT_TRUE(key.shift);
  EXPECT_EQ(input_[1].keycode, KEY_ESCAPE);
  EXPECT_EQ(input_[1].physical_keycode, KEY_ESCAPE);
  EXPECT_FALSE(input_[1].pressed);
  EXPECT_EQ(input_[2].keycode, KEY_NONE);
  EXPECT_EQ(input_[2].unicode, U'村');
  EXPECT_EQ(input_[3].unicode, U'a');
  EXPECT_EQ(input_[4].type, InputType::MOUSE_BUTTON);
  EXPECT_EQ(input_[4].button, MOUSE_BUTTON_RIGHT);
  EXPECT_TRUE(input_[4].double_click);
  EXPECT_EQ(input_[4].position, glm::vec2(120, 80));
  EXPECT_EQ(input_[5].button, MOUSE_BUTTON_WHEEL_DOWN);
  EXPECT_TRUE(input_[5].pressed);
  EXPECT_FALSE(input_[6].pressed);
  EXPECT_EQ(input_[7].type, InputType::SCREEN_TOUCH);
  // SDL's finger id 77 becomes the engine's finger number 0, kept through the drag and the
  // release.
  EXPECT_EQ(input_[7].index, 0);
  // Finger positions are fractions of the window: 0.5 * 400 = 200 and 0.25 * 300 = 75.
  EXPECT_EQ(input_[7].position, glm::vec2(200, 75));
  EXPECT_EQ(input_[8].type, InputType::SCREEN_DRAG);
  EXPECT_EQ(input_[8].relative.x, 100.0f);
  EXPECT_EQ(input_[9].type, InputType::SCREEN_TOUCH);
  EXPECT_FALSE(input_[9].pressed);
  EXPECT_EQ(input_[9].index, 0);
}

TEST_F(SdlEvents, PadsPlugInPressAndUnplug) {
  // The offscreen window never has focus, and SDL holds pad input back from unfocused windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Sets one bit per button, the lowest SDL_CONTROLLER_BUTTON_MAX bits, to mark them all as
  // present; the axis mask works alike.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  poll();
  ASSERT_EQ(window_.size(), 1u);
  EXPECT_EQ(window_[0].kind, WindowEvent::Kind::PAD_CONNECTED);
  EXPECT_EQ(window_[0].device, 0);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // The virtual setters only store the new state; the update turns it into SDL events for poll()
  // to find.
  SDL_JoystickUpdate();
  poll();
  bool pressed = false, moved = false;
  // Searches the whole list instead of fixed indexes, so other pad events may come in between. The
  // full deflection 32767 must map to exactly 1.0.
  for (const InputEvent& e : input_) {
    pressed |= e.type == InputType::PAD_BUTTON && e.button == PAD_BUTTON_B && e.pressed;
    moved |= e.type == InputType::PAD_AXIS && e.axis == PAD_AXIS_LEFT_X && e.axis_value == 1.0f;
  }
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(moved);

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  poll();
  ASSERT_EQ(window_.size(), 1u);
  EXPECT_EQ(window_[0].kind, WindowEvent::Kind::PAD_DISCONNECTED);
}

}  // namespace
}  // namespace engine
