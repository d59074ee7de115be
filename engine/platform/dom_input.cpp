// Browser key names, key codes, standard gamepad indices and wheel deltas in the engine's terms.
#include "engine/platform/dom_input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/keys.hpp"
#include "engine/render/utf8.hpp"

namespace engine {

namespace {

// Translates the browser's input identifiers into engine key, pad and wheel values. A key can be
// looked up by what it types or by its place on the keyboard; both lookups try their own special
// cases first, then the shared name table, then the function-key parser. Nothing here keeps state
// between calls. Unknown key names give KEY_NONE, while unknown gamepad indices give -1.
struct Named {
  std::string_view name;
  int key;
};

// Named keys shared by KeyboardEvent.key and KeyboardEvent.code.
constexpr Named NAMED[] = {
    {"Escape", KEY_ESCAPE},
    {"Tab", KEY_TAB},
    {"Backspace", KEY_BACKSPACE},
    {"Enter", KEY_ENTER},
    {"Insert", KEY_INSERT},
    {"Delete", KEY_DELETE},
    {"Pause", KEY_PAUSE},
    {"PrintScreen", KEY_PRINT},
    {"Home", KEY_HOME},
    {"End", KEY_END},
    {"ArrowLeft", KEY_LEFT},
    {"ArrowUp", KEY_UP},
    {"ArrowRight", KEY_RIGHT},
    {"ArrowDown", KEY_DOWN},
    {"PageUp", KEY_PAGE_UP},
    {"PageDown", KEY_PAGE_DOWN},
    {"Shift", KEY_SHIFT},
    {"ShiftLeft", KEY_SHIFT},
    {"ShiftRight", KEY_SHIFT},
    {"Control", KEY_CTRL},
    {"ControlLeft", KEY_CTRL},
    {"ControlRight", KEY_CTRL},
    {"Alt", KEY_ALT},
    {"AltLeft", KEY_ALT},
    {"AltRight", KEY_ALT},
    {"AltGraph", KEY_ALT},
    {"Meta", KEY_META},
    {"MetaLeft", KEY_META},
    {"MetaRight", KEY_META},
    {"OSLeft", KEY_META},
    {"OSRight", KEY_META},
    {"CapsLock", KEY_CAPS_LOCK},
    {"NumLock", KEY_NUM_LOCK},
    {"ScrollLock", KEY_SCROLL_LOCK},
    {"ContextMenu", KEY_MENU},
    {"BrowserBack", KEY_BACK},
    {"GoBack", KEY_BACK},
    {"NumpadEnter", KEY_KP_ENTER},
    {"NumpadMultiply", KEY_KP_MULTIPLY},
    {"NumpadDivide", KEY_KP_DIVIDE},
    {"NumpadSubtract", KEY_KP_SUBTRACT},
    {"NumpadAdd", KEY_KP_ADD},
    {"NumpadDecimal", KEY_KP_PERIOD},
};

// KeyboardEvent.code of the printable keys on a US keyboard.
constexpr Named CODES[] = {
    {"Space", KEY_SPACE},
    {"Quote", KEY_APOSTROPHE},
    {"Comma", KEY_COMMA},
    {"Minus", KEY_MINUS},
    {"Period", KEY_PERIOD},
    {"Slash", KEY_SLASH},
    {"Semicolon", KEY_SEMICOLON},
    {"Equal", KEY_EQUAL},
    {"BracketLeft", KEY_BRACKET_LEFT},
    {"Backslash", KEY_BACKSLASH},
    {"BracketRight", KEY_BRACKET_RIGHT},
    {"Backquote", KEY_QUOTE_LEFT},
};

// Exact, case-sensitive match. Callers test the result as a condition before trying function_key,
// which relies on KEY_NONE being 0.
int named(std::string_view name) {
  for (const Named& n : NAMED)
    if (n.name == name) return n.key;
  return KEY_NONE;
}

// "F1".."F24" -> KEY_F1.., else KEY_NONE.
int function_key(std::string_view name) {
  // At most two characters may follow the F, so n stays below 100 and cannot overflow; a lone "F"
  // is refused here and left to typed_character.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return KEY_NONE;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return KEY_NONE;
    n = n * 10 + (c - '0');
  }
  // Needs KEY_F1 to KEY_F24 to be consecutive: "F12" gives n = 12 and so KEY_F1 + 11. "F0" and
  // "F25" fall outside the range.
  return n >= 1 && n <= 24 ? KEY_F1 + n - 1 : KEY_NONE;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Gives the code point when the key string is exactly one printable character, and 0 for
// everything else, so 0 can serve as "types nothing".
std::uint32_t typed_character(std::string_view key) {
  if (key.empty()) return 0;
  std::size_t pos = 0;
  const std::uint32_t c = decode_utf8(key, pos);
  // A name such as "Enter" decodes to 'E' with pos at 1 of 5 bytes, so it is told apart from a
  // typed "E". The other tests drop the control characters, DEL and the 0x80 to 0x9F block
  // included.
  if (pos != key.size() || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return 0;
  return c;
}

int key_from_dom_key(std::string_view key) {
  if (key == " ") return KEY_SPACE;
  // A single character is settled in this block and never reaches the name table. "a" and "A" both
  // give 65, and "!" gives 33, its own code and not that of the digit key it shares.
  if (const std::uint32_t c = typed_character(key)) {
    if (c >= 'a' && c <= 'z') return int(c - 'a' + 'A');
    if (c < 0x80) return int(c);
    return KEY_NONE;  // a letter of another script: only its character is typed
  }
  if (int k = named(key)) return k;
  return function_key(key);
}

// Letters and digits return their ASCII codes, so "KeyQ" gives the same value as a typed "q" in
// key_from_dom_key.
int key_from_dom_code(std::string_view code) {
  if (starts_with(code, "Key") && code.size() == 4 && code[3] >= 'A' && code[3] <= 'Z')
    return code[3];
  if (starts_with(code, "Digit") && code.size() == 6 && code[5] >= '0' && code[5] <= '9')
    return code[5];
  // The length test leaves longer names such as "NumpadAdd" to the name table. "Numpad7" gives
  // KEY_KP_0 + 7, so the keypad digits must be consecutive.
  if (starts_with(code, "Numpad") && code.size() == 7 && code[6] >= '0' && code[6] <= '9')
    return KEY_KP_0 + (code[6] - '0');
  for (const Named& n : CODES)
    if (n.name == code) return n.key;
  if (int k = named(code)) return k;
  return function_key(code);
}

int pad_button_from_standard(int index) {
  // The position in this table is the browser's button index, so the order must not change.
  // Entries 6 and 7, the triggers in the standard layout, give -1 just as an index outside the
  // table does.
  static constexpr int BUTTONS[] = {
      PAD_BUTTON_A,
      PAD_BUTTON_B,
      PAD_BUTTON_X,
      PAD_BUTTON_Y,
      PAD_BUTTON_LEFT_SHOULDER,
      PAD_BUTTON_RIGHT_SHOULDER,
      -1,
      -1,
      PAD_BUTTON_BACK,
      PAD_BUTTON_START,
      PAD_BUTTON_LEFT_STICK,
      PAD_BUTTON_RIGHT_STICK,
      PAD_BUTTON_DPAD_UP,
      PAD_BUTTON_DPAD_DOWN,
      PAD_BUTTON_DPAD_LEFT,
      PAD_BUTTON_DPAD_RIGHT,
      PAD_BUTTON_GUIDE,
  };
  if (index < 0 || index >= int(std::size(BUTTONS))) return -1;
  return BUTTONS[index];
}

// Covers the two sticks only; index 4 and above gives -1.
int pad_axis_from_standard(int index) {
  static constexpr int AXES[] = {PAD_AXIS_LEFT_X, PAD_AXIS_LEFT_Y, PAD_AXIS_RIGHT_X,
                                 PAD_AXIS_RIGHT_Y};
  if (index < 0 || index >= int(std::size(AXES))) return -1;
  return AXES[index];
}

double wheel_notches(double delta, int delta_mode) {
  // Browsers report about 100 pixels or 3 lines for one notch of a wheel with steps; touchpads
  // send many small pixel deltas, which add up to fractions of a notch.
  switch (delta_mode) {
    // Pixel deltas keep their sign and fraction: 250 gives 2.5 notches and -25 gives -0.25.
    case 0:
      return delta / 100.0;
    case 1:
      return delta / 3.0;
    // Mode 2 counts whole pages, so one page passes through as one notch.
    default:
      return delta;
  }
}

}  // namespace engine
