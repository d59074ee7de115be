// Key codes, pad buttons and pad axes carried by InputEvent, with the names scripts and labels use.
#pragma once

#include <string_view>

namespace engine {

// Keys. Printable keys are their character (letters upper-case: KEY_A == 'A'); the others lie
// above KEY_SPECIAL. The same numbers serve as logical keycodes (what the layout says the key
// is) and physical keycodes (the key at that place on a US keyboard).
// A typed character arrives as a KEY press with keycode 0 and `unicode` set (one per code point
// of what the keyboard or the input method produced), after the key press that caused it.
enum Key : int {
  KEY_NONE = 0,
  KEY_SPACE = ' ',
  KEY_APOSTROPHE = '\'',
  KEY_COMMA = ',',
  KEY_MINUS = '-',
  KEY_PERIOD = '.',
  KEY_SLASH = '/',
  KEY_0 = '0',
  KEY_1 = '1',
  KEY_2 = '2',
  KEY_3 = '3',
  KEY_4 = '4',
  KEY_5 = '5',
  KEY_6 = '6',
  KEY_7 = '7',
  KEY_8 = '8',
  KEY_9 = '9',
  KEY_SEMICOLON = ';',
  KEY_EQUAL = '=',
  KEY_A = 'A',
  KEY_B = 'B',
  KEY_C = 'C',
  KEY_D = 'D',
  KEY_E = 'E',
  KEY_F = 'F',
  KEY_G = 'G',
  KEY_H = 'H',
  KEY_I = 'I',
  KEY_J = 'J',
  KEY_K = 'K',
  KEY_L = 'L',
  KEY_M = 'M',
  KEY_N = 'N',
  KEY_O = 'O',
  KEY_P = 'P',
  KEY_Q = 'Q',
  KEY_R = 'R',
  KEY_S = 'S',
  KEY_T = 'T',
  KEY_U = 'U',
  KEY_V = 'V',
  KEY_W = 'W',
  KEY_X = 'X',
  KEY_Y = 'Y',
  KEY_Z = 'Z',
  KEY_BRACKET_LEFT = '[',
  KEY_BACKSLASH = '\\',
  KEY_BRACKET_RIGHT = ']',
  KEY_QUOTE_LEFT = '`',

  KEY_SPECIAL = 1 << 22,
  KEY_ESCAPE,
  KEY_TAB,
  KEY_BACKSPACE,
  KEY_ENTER,
  KEY_KP_ENTER,
  KEY_INSERT,
  KEY_DELETE,
  KEY_PAUSE,
  KEY_PRINT,
  KEY_HOME,
  KEY_END,
  KEY_LEFT,
  KEY_UP,
  KEY_RIGHT,
  KEY_DOWN,
  KEY_PAGE_UP,
  KEY_PAGE_DOWN,
  KEY_SHIFT,
  KEY_CTRL,
  KEY_ALT,
  KEY_META,
  KEY_CAPS_LOCK,
  KEY_NUM_LOCK,
  KEY_SCROLL_LOCK,
  KEY_MENU,
  KEY_F1,  // KEY_F1 + n - 1 is Fn, up to F24
  KEY_F24 = KEY_F1 + 23,
  KEY_KP_0,  // KEY_KP_0 + n is keypad digit n
  KEY_KP_9 = KEY_KP_0 + 9,
  KEY_KP_MULTIPLY,
  KEY_KP_DIVIDE,
  KEY_KP_SUBTRACT,
  KEY_KP_ADD,
  KEY_KP_PERIOD,
  KEY_BACK,  // the system "back" action (Android back button, browser back)
};

// Pad buttons, in the usual layout positions (A at the bottom of the four face buttons).
enum PadButton : int {
  PAD_BUTTON_A = 0,
  PAD_BUTTON_B,
  PAD_BUTTON_X,
  PAD_BUTTON_Y,
  PAD_BUTTON_BACK,
  PAD_BUTTON_GUIDE,
  PAD_BUTTON_START,
  PAD_BUTTON_LEFT_STICK,
  PAD_BUTTON_RIGHT_STICK,
  PAD_BUTTON_LEFT_SHOULDER,
  PAD_BUTTON_RIGHT_SHOULDER,
  PAD_BUTTON_DPAD_UP,
  PAD_BUTTON_DPAD_DOWN,
  PAD_BUTTON_DPAD_LEFT,
  PAD_BUTTON_DPAD_RIGHT,
  PAD_BUTTON_COUNT,
};

// Sticks run -1..1 (right and down positive); triggers 0..1.
enum PadAxis : int {
  PAD_AXIS_LEFT_X = 0,
  PAD_AXIS_LEFT_Y,
  PAD_AXIS_RIGHT_X,
  PAD_AXIS_RIGHT_Y,
  PAD_AXIS_TRIGGER_LEFT,
  PAD_AXIS_TRIGGER_RIGHT,
  PAD_AXIS_COUNT,
};

// Names, matched without regard to case: "Escape", "Enter", "Space", "A", "7", "F5", "Left",
// "Shift", "KP_3", "Slash" ... KEY_NONE for an unknown name.
Key key_from_name(std::string_view name);
// The canonical name ("Escape", "A"); empty for unnamed codes.
std::string_view key_name(int key);
// "a", "b", "x", "y", "back", "guide", "start", "left_stick", "right_stick", "left_shoulder",
// "right_shoulder", "dpad_up", "dpad_down", "dpad_left", "dpad_right"; -1 when unknown.
int pad_button_from_name(std::string_view name);
// "left_x", "left_y", "right_x", "right_y", "trigger_left", "trigger_right"; -1 when unknown.
int pad_axis_from_name(std::string_view name);

}  // namespace engine
