// Browser key names and codes, the standard gamepad layout and wheel deltas in engine terms.
#include "engine/platform/dom_input.hpp"

#include <gtest/gtest.h>

#include "engine/input/keys.hpp"

namespace engine {
namespace {

// Each test walks a table of browser inputs through one conversion function and prints the
// offending input on a mismatch. Logical keys come from key names and ignore letter case, so "a"
// and "Z" both find their letter keys, while physical keys come from key codes. Input with no
// counterpart is answered with KEY_NONE, 0 or -1 instead of an error, and the tables probe just
// past the accepted ranges to hold that. The tests share no state and can run in any order.
TEST(DomInput, KeyNamesBecomeLogicalKeys) {
  struct Case {
    const char* key;
    int want;
  } cases[] = {
      {"a", KEY_A},
      {"Z", KEY_Z},
      {"7", '7'},
      {" ", KEY_SPACE},
      {"/", KEY_SLASH},
      {"Enter", KEY_ENTER},
      {"Escape", KEY_ESCAPE},
      {"ArrowLeft", KEY_LEFT},
      {"PageDown", KEY_PAGE_DOWN},
      {"Shift", KEY_SHIFT},
      {"Control", KEY_CTRL},
      {"AltGraph", KEY_ALT},
      {"Meta", KEY_META},
      {"F1", KEY_F1},
      {"F12", KEY_F1 + 11},
      {"F24", KEY_F24},
      {"F25", KEY_NONE},
      {"Fx", KEY_NONE},
      {"Dead", KEY_NONE},
      {"Unidentified", KEY_NONE},
      {"中", KEY_NONE},
      {"", KEY_NONE},
      {"BrowserBack", KEY_BACK},
  };
  for (const Case& c : cases) EXPECT_EQ(key_from_dom_key(c.key), c.want) << c.key;
}

// Codes must match whole and in exact case: "Keya", "KeyAB" and a bare "Digit" give KEY_NONE. The
// side of a modifier is dropped, so ShiftRight is plain KEY_SHIFT.
TEST(DomInput, KeyCodesBecomePhysicalKeys) {
  struct Case {
    const char* code;
    int want;
  } cases[] = {
      {"KeyA", KEY_A},           {"KeyZ", KEY_Z},
      {"Digit0", '0'},           {"Digit9", KEY_9},
      {"Numpad3", KEY_KP_0 + 3}, {"NumpadEnter", KEY_KP_ENTER},
      {"NumpadAdd", KEY_KP_ADD}, {"Space", KEY_SPACE},
      {"Quote", KEY_APOSTROPHE}, {"Backquote", KEY_QUOTE_LEFT},
      {"ShiftRight", KEY_SHIFT}, {"ControlLeft", KEY_CTRL},
      {"MetaLeft", KEY_META},    {"ArrowUp", KEY_UP},
      {"F5", KEY_F1 + 4},        {"Keya", KEY_NONE},
      {"KeyAB", KEY_NONE},       {"Digit", KEY_NONE},
      {"IntlRo", KEY_NONE},      {"", KEY_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(key_from_dom_code(c.code), c.want) << c.code;
}

// Length is counted in code points, not bytes: "😀" takes four bytes in UTF-8 yet yields the single
// value 0x1F600, while "ab" yields 0. Tab and 0x7f are single characters too, but as control codes
// they type nothing.
TEST(DomInput, OnlyOnePrintableCharacterIsTyped) {
  struct Case {
    const char* key;
    std::uint32_t want;
  } cases[] = {
      {"a", 'a'},   {"A", 'A'},   {" ", ' '}, {"中", 0x4E2D}, {"é", 0xE9}, {"😀", 0x1F600},
      {"Enter", 0}, {"Shift", 0}, {"ab", 0},  {"", 0},        {"\t", 0},   {"\x7f", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(typed_character(c.key), c.want) << c.key;
}

// Indices 6 and 7 are the triggers in the standard layout and yield no button, so their -1 looks
// the same as that of the out-of-range 17.
TEST(DomInput, StandardGamepadLayout) {
  struct Case {
    int index;
    int button;
  } cases[] = {
      {0, PAD_BUTTON_A},
      {1, PAD_BUTTON_B},
      {2, PAD_BUTTON_X},
      {3, PAD_BUTTON_Y},
      {4, PAD_BUTTON_LEFT_SHOULDER},
      {5, PAD_BUTTON_RIGHT_SHOULDER},
      {6, -1},
      {7, -1},
      {8, PAD_BUTTON_BACK},
      {9, PAD_BUTTON_START},
      {10, PAD_BUTTON_LEFT_STICK},
      {11, PAD_BUTTON_RIGHT_STICK},
      {12, PAD_BUTTON_DPAD_UP},
      {13, PAD_BUTTON_DPAD_DOWN},
      {14, PAD_BUTTON_DPAD_LEFT},
      {15, PAD_BUTTON_DPAD_RIGHT},
      {16, PAD_BUTTON_GUIDE},
      {17, -1},
      {-1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(pad_button_from_standard(c.index), c.button) << c.index;
  EXPECT_EQ(pad_axis_from_standard(0), PAD_AXIS_LEFT_X);
  EXPECT_EQ(pad_axis_from_standard(1), PAD_AXIS_LEFT_Y);
  EXPECT_EQ(pad_axis_from_standard(2), PAD_AXIS_RIGHT_X);
  EXPECT_EQ(pad_axis_from_standard(3), PAD_AXIS_RIGHT_Y);
  EXPECT_EQ(pad_axis_from_standard(4), -1);
  EXPECT_EQ(pad_axis_from_standard(-1), -1);
}

// The mode sets how much makes one notch: 100 in mode 0, 3 in mode 1 and 1 in mode 2. Sign and
// fraction survive, so -250 in mode 0 is -250 / 100 = -2.5.
TEST(DomInput, WheelDeltasInNotches) {
  struct Case {
    double delta;
    int mode;
    double want;
  } cases[] = {
      {100, 0, 1.0}, {-250, 0, -2.5}, {3, 1, 1.0}, {-6, 1, -2.0}, {1, 2, 1.0}, {0, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(wheel_notches(c.delta, c.mode), c.want) << c.delta << " mode " << c.mode;
}

}  // namespace
}  // namespace engine
