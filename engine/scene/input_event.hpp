// Plain input events delivered through the scene tree: keys, mouse, touch and gamepad.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class InputType {
  KEY,
  MOUSE_BUTTON,
  MOUSE_MOTION,
  SCREEN_TOUCH,
  SCREEN_DRAG,
  PAD_BUTTON,
  PAD_AXIS
};

// Mouse buttons by number; the wheel arrives as a press and a release of a wheel button.
enum MouseButton : int {
  MOUSE_BUTTON_NONE = 0,
  MOUSE_BUTTON_LEFT = 1,
  MOUSE_BUTTON_RIGHT = 2,
  MOUSE_BUTTON_MIDDLE = 3,
  MOUSE_BUTTON_WHEEL_UP = 4,
  MOUSE_BUTTON_WHEEL_DOWN = 5,
  MOUSE_BUTTON_WHEEL_LEFT = 6,
  MOUSE_BUTTON_WHEEL_RIGHT = 7,
};

// One event. Only the fields of its type are meaningful; the others keep their defaults.
// Key codes and pad button and axis numbers are defined by the input layer.
struct InputEvent {
  InputType type = InputType::KEY;
  bool pressed = false;  // KEY, MOUSE_BUTTON, SCREEN_TOUCH, PAD_BUTTON: down after this event
  bool echo = false;     // KEY: an automatic repeat of a held key
  // SCREEN_TOUCH, MOUSE_BUTTON: a release because the press was taken away, not a finished click
  bool canceled = false;
  int keycode = 0;            // KEY: logical key
  int physical_keycode = 0;   // KEY: key by its place on the keyboard
  std::uint32_t unicode = 0;  // KEY: the character typed, 0 when none
  bool shift = false, ctrl = false, alt = false, meta = false;  // KEY, MOUSE_*: modifiers held
  int button = 0;             // MOUSE_BUTTON: a MouseButton; PAD_BUTTON: the pad button
  int button_mask = 0;        // MOUSE_*: buttons held, bit (button - 1) per button
  bool double_click = false;  // MOUSE_BUTTON
  float factor = 1.0f;        // MOUSE_BUTTON: wheel amount (1 for one notch)
  int axis = 0;               // PAD_AXIS: the axis
  float axis_value = 0.0f;    // PAD_AXIS: -1 to 1
  float pressure = 0.0f;      // PAD_BUTTON: analogue trigger pressure, 0 to 1
  int device = 0;             // pad id; -1 for a mouse event emulated from touch
  int index = 0;              // SCREEN_TOUCH, SCREEN_DRAG: finger
  glm::vec2 position{0.0f};   // MOUSE_*, SCREEN_*: in window pixels
  glm::vec2 relative{0.0f};   // MOUSE_MOTION, SCREEN_DRAG: movement since the last event
  glm::vec2 velocity{0.0f};   // MOUSE_MOTION, SCREEN_DRAG: pixels per second
  // Named numbers other layers attach (the input layer marks the events it makes or has seen);
  // every copy of the event carries them.
  std::vector<std::pair<std::string, int>> marks;

  void set_mark(std::string_view name, int value = 1) {
    for (auto& [n, v] : marks) {
      if (n == name) {
        v = value;
        return;
      }
    }
    marks.emplace_back(std::string(name), value);
  }
  bool has_mark(std::string_view name) const {
    for (const auto& [n, v] : marks) {
      if (n == name) return true;
    }
    return false;
  }
  int mark(std::string_view name, int fallback = 0) const {
    for (const auto& [n, v] : marks) {
      if (n == name) return v;
    }
    return fallback;
  }

  bool is_pressed() const { return pressed; }
  bool is_echo() const { return echo; }
  bool is_released() const {
    return !pressed && (type == InputType::KEY || type == InputType::MOUSE_BUTTON ||
                        type == InputType::SCREEN_TOUCH || type == InputType::PAD_BUTTON);
  }

  static InputEvent key(int keycode, bool pressed, bool echo = false) {
    InputEvent e;
    e.type = InputType::KEY;
    e.keycode = e.physical_keycode = keycode;
    e.pressed = pressed;
    e.echo = echo;
    return e;
  }
  static InputEvent mouse_button(int button, bool pressed, glm::vec2 position) {
    InputEvent e;
    e.type = InputType::MOUSE_BUTTON;
    e.button = button;
    e.pressed = pressed;
    e.position = position;
    return e;
  }
  static InputEvent mouse_motion(glm::vec2 position, glm::vec2 relative) {
    InputEvent e;
    e.type = InputType::MOUSE_MOTION;
    e.position = position;
    e.relative = relative;
    return e;
  }
  static InputEvent touch(int index, bool pressed, glm::vec2 position) {
    InputEvent e;
    e.type = InputType::SCREEN_TOUCH;
    e.index = index;
    e.pressed = pressed;
    e.position = position;
    return e;
  }
  static InputEvent drag(int index, glm::vec2 position, glm::vec2 relative) {
    InputEvent e;
    e.type = InputType::SCREEN_DRAG;
    e.index = index;
    e.position = position;
    e.relative = relative;
    return e;
  }
  static InputEvent pad_button(int device, int button, bool pressed) {
    InputEvent e;
    e.type = InputType::PAD_BUTTON;
    e.device = device;
    e.button = button;
    e.pressed = pressed;
    e.pressure = pressed ? 1.0f : 0.0f;
    return e;
  }
  static InputEvent pad_axis(int device, int axis, float value) {
    InputEvent e;
    e.type = InputType::PAD_AXIS;
    e.device = device;
    e.axis = axis;
    e.axis_value = value;
    return e;
  }
};

}  // namespace engine
