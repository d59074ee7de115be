// Key codes and gamepad button numbers shared by the back ends, the interface and the input layer.
#pragma once

namespace engine {

// Printable keys use their upper-case ASCII code (KEY_A is 'A', KEY_1 is '1'); the others are
// numbered from KEY_SPECIAL.
enum Key : int {
  KEY_NONE = 0,
  KEY_SPECIAL = 1 << 22,
  KEY_ESCAPE = KEY_SPECIAL | 0x01,
  KEY_TAB = KEY_SPECIAL | 0x02,
  KEY_BACKTAB = KEY_SPECIAL | 0x03,
  KEY_BACKSPACE = KEY_SPECIAL | 0x04,
  KEY_ENTER = KEY_SPECIAL | 0x05,
  KEY_KP_ENTER = KEY_SPECIAL | 0x06,
  KEY_INSERT = KEY_SPECIAL | 0x07,
  KEY_DELETE = KEY_SPECIAL | 0x08,
  KEY_PAUSE = KEY_SPECIAL | 0x09,
  KEY_HOME = KEY_SPECIAL | 0x0D,
  KEY_END = KEY_SPECIAL | 0x0E,
  KEY_LEFT = KEY_SPECIAL | 0x0F,
  KEY_UP = KEY_SPECIAL | 0x10,
  KEY_RIGHT = KEY_SPECIAL | 0x11,
  KEY_DOWN = KEY_SPECIAL | 0x12,
  KEY_PAGEUP = KEY_SPECIAL | 0x13,
  KEY_PAGEDOWN = KEY_SPECIAL | 0x14,
  KEY_SHIFT = KEY_SPECIAL | 0x15,
  KEY_CTRL = KEY_SPECIAL | 0x16,
  KEY_META = KEY_SPECIAL | 0x17,
  KEY_ALT = KEY_SPECIAL | 0x18,
  KEY_F1 = KEY_SPECIAL | 0x1C,
  KEY_SPACE = 0x20,
  KEY_0 = 0x30,
  KEY_1 = 0x31,
  KEY_9 = 0x39,
  KEY_MINUS = 0x2D,
  KEY_EQUAL = 0x3D,
  KEY_A = 0x41,
  KEY_B = 0x42,
  KEY_C = 0x43,
  KEY_E = 0x45,
  KEY_F = 0x46,
  KEY_X = 0x58,
  KEY_Z = 0x5A,
};

// Gamepad buttons in the common controller layout (A at the bottom of the face buttons).
enum PadButton : int {
  PAD_A = 0,
  PAD_B = 1,
  PAD_X = 2,
  PAD_Y = 3,
  PAD_BACK = 4,
  PAD_GUIDE = 5,
  PAD_START = 6,
  PAD_LEFT_STICK = 7,
  PAD_RIGHT_STICK = 8,
  PAD_LEFT_SHOULDER = 9,
  PAD_RIGHT_SHOULDER = 10,
  PAD_DPAD_UP = 11,
  PAD_DPAD_DOWN = 12,
  PAD_DPAD_LEFT = 13,
  PAD_DPAD_RIGHT = 14,
};

}  // namespace engine
