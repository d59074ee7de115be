// Name tables for keys, pad buttons and pad axes (input scripts and key labels).
#include "engine/input/keys.hpp"

#include <array>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

// Translates key, pad button and pad axis names to codes, and key codes back to names. Key names
// come from a written table and from short strings generated once for letters, digits, function
// keys and keypad digits. key_from_name asks key_name for the generated ones, so both directions
// share one spelling, while the pad lookups return the position in their array as the code. Case
// is folded for ASCII letters only, independent of the locale.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Searched from the front in both directions. Letters, digits, F keys and keypad digits are absent
// because key_name derives them from the code.
constexpr std::pair<int, std::string_view> NAMED_KEYS[] = {
    {KEY_SPACE, "Space"},
    {KEY_APOSTROPHE, "Apostrophe"},
    {KEY_COMMA, "Comma"},
    {KEY_MINUS, "Minus"},
    {KEY_PERIOD, "Period"},
    {KEY_SLASH, "Slash"},
    {KEY_SEMICOLON, "Semicolon"},
    {KEY_EQUAL, "Equal"},
    {KEY_BRACKET_LEFT, "BracketLeft"},
    {KEY_BACKSLASH, "Backslash"},
    {KEY_BRACKET_RIGHT, "BracketRight"},
    {KEY_QUOTE_LEFT, "QuoteLeft"},
    {KEY_ESCAPE, "Escape"},
    {KEY_TAB, "Tab"},
    {KEY_BACKSPACE, "Backspace"},
    {KEY_ENTER, "Enter"},
    {KEY_KP_ENTER, "KP_Enter"},
    {KEY_INSERT, "Insert"},
    {KEY_DELETE, "Delete"},
    {KEY_PAUSE, "Pause"},
    {KEY_PRINT, "Print"},
    {KEY_HOME, "Home"},
    {KEY_END, "End"},
    {KEY_LEFT, "Left"},
    {KEY_UP, "Up"},
    {KEY_RIGHT, "Right"},
    {KEY_DOWN, "Down"},
    {KEY_PAGE_UP, "PageUp"},
    {KEY_PAGE_DOWN, "PageDown"},
    {KEY_SHIFT, "Shift"},
    {KEY_CTRL, "Ctrl"},
    {KEY_ALT, "Alt"},
    {KEY_META, "Meta"},
    {KEY_CAPS_LOCK, "CapsLock"},
    {KEY_NUM_LOCK, "NumLock"},
    {KEY_SCROLL_LOCK, "ScrollLock"},
    {KEY_MENU, "Menu"},
    {KEY_KP_MULTIPLY, "KP_Multiply"},
    {KEY_KP_DIVIDE, "KP_Divide"},
    {KEY_KP_SUBTRACT, "KP_Subtract"},
    {KEY_KP_ADD, "KP_Add"},
    {KEY_KP_PERIOD, "KP_Period"},
    {KEY_BACK, "Back"},
};

// The index is the PadButton value, so the order must follow the enum: "y" at index 3 is
// PAD_BUTTON_Y. The array size comes from PAD_BUTTON_COUNT, so a new enumerator without a name
// here would leave an empty entry at the end.
constexpr std::array<std::string_view, PAD_BUTTON_COUNT> PAD_BUTTONS = {"a",
                                                                        "b",
                                                                        "x",
                                                                        "y",
                                                                        "back",
                                                                        "guide",
                                                                        "start",
                                                                        "left_stick",
                                                                        "right_stick",
                                                                        "left_shoulder",
                                                                        "right_shoulder",
                                                                        "dpad_up",
                                                                        "dpad_down",
                                                                        "dpad_left",
                                                                        "dpad_right"};

// Same rule as for the buttons: the position is the PadAxis value, so "right_x" at index 2 is
// PAD_AXIS_RIGHT_X.
constexpr std::array<std::string_view, PAD_AXIS_COUNT> PAD_AXES = {
    "left_x", "left_y", "right_x", "right_y", "trigger_left", "trigger_right"};

// Names of the generated ranges (letters, digits, F keys, keypad digits), built once.
struct RangeNames {
  // Each row holds its longest name plus the closing zero: "KP_9" needs 5 characters and "F24"
  // needs 4. The zero fill ends the letter and digit rows, where the constructor writes just the
  // first character.
  char letters[26][2] = {};
  char digits[10][2] = {};
  char keypad[10][5] = {};
  char functions[24][4] = {};
  RangeNames() {
    for (int i = 0; i < 26; ++i) letters[i][0] = char('A' + i);
    for (int i = 0; i < 10; ++i) {
      digits[i][0] = char('0' + i);
      std::snprintf(keypad[i], sizeof(keypad[i]), "KP_%d", i);
    }
    // Row 0 is F1, hence i + 1; key_name indexes with the distance from KEY_F1.
    for (int i = 0; i < 24; ++i) std::snprintf(functions[i], sizeof(functions[i]), "F%d", i + 1);
  }
};

const RangeNames& ranges() {
  // Built on first use and kept until the program ends, so the views that key_name returns into it
  // stay valid for callers.
  static const RangeNames names;
  return names;
}

}  // namespace

std::string_view key_name(int key) {
  const RangeNames& r = ranges();
  // The offset selects the row, and the view ends at the row's zero: KEY_A + 2 gives "C".
  if (key >= KEY_A && key <= KEY_Z) return r.letters[key - KEY_A];
  if (key >= KEY_0 && key <= KEY_9) return r.digits[key - KEY_0];
  if (key >= KEY_F1 && key <= KEY_F24) return r.functions[key - KEY_F1];
  if (key >= KEY_KP_0 && key <= KEY_KP_9) return r.keypad[key - KEY_KP_0];
  for (const auto& [code, name] : NAMED_KEYS) {
    if (code == key) return name;
  }
  // Reached for KEY_NONE and for codes without a name, such as KEY_SPECIAL itself.
  return {};
}

Key key_from_name(std::string_view name) {
  if (name.empty()) return KEY_NONE;
  for (const auto& [code, known] : NAMED_KEYS) {
    if (same(name, known)) return Key(code);
  }
  // The order of these searches does not affect the result, since no name occurs in two groups.
  for (int k = KEY_A; k <= KEY_Z; ++k) {
    if (same(name, key_name(k))) return Key(k);
  }
  for (int k = KEY_0; k <= KEY_9; ++k) {
    // Digits have no case, so a plain comparison is enough.
    if (name == key_name(k)) return Key(k);
  }
  for (int k = KEY_F1; k <= KEY_F24; ++k) {
    if (same(name, key_name(k))) return Key(k);
  }
  for (int k = KEY_KP_0; k <= KEY_KP_9; ++k) {
    if (same(name, key_name(k))) return Key(k);
  }
  return KEY_NONE;
}

int pad_button_from_name(std::string_view name) {
  for (std::size_t i = 0; i < PAD_BUTTONS.size(); ++i) {
    if (same(name, PAD_BUTTONS[i])) return static_cast<int>(i);
  }
  // Zero cannot mean unknown here, because it is PAD_BUTTON_A.
  return -1;
}

int pad_axis_from_name(std::string_view name) {
  for (std::size_t i = 0; i < PAD_AXES.size(); ++i) {
    if (same(name, PAD_AXES[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
