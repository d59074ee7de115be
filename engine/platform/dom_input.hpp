// Browser input in the engine's terms: DOM key names and codes, the standard gamepad layout and
// wheel deltas. Pure functions, so they are tested on every platform, not only in a browser.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The logical key of a DOM KeyboardEvent.key ("a", "Enter", "ArrowLeft", "F5", "+"); letters
// come back upper-case. KEY_NONE for keys the engine does not name ("Dead", "Unidentified").
int key_from_dom_key(std::string_view key);
// The key at that place on a US keyboard, from KeyboardEvent.code ("KeyA", "Digit1", "Numpad3").
int key_from_dom_code(std::string_view code);
// The character a KeyboardEvent.key stands for when it is one printable character (one code
// point of UTF-8, not a control character); 0 for named keys like "Enter" or "Shift".
std::uint32_t typed_character(std::string_view key);

// Standard gamepad mapping (W3C "standard" layout): the engine's PadButton for a button index,
// or -1 for those that are axes here (6 and 7, the triggers) or unknown.
int pad_button_from_standard(int index);
// The PadAxis for a standard axis index (0..3), or -1.
int pad_axis_from_standard(int index);
// The standard button indices of the analogue triggers, reported as axes.
inline constexpr int STANDARD_LEFT_TRIGGER = 6, STANDARD_RIGHT_TRIGGER = 7;

// Mouse wheel notches for a WheelEvent delta in its deltaMode (0 pixels, 1 lines, 2 pages).
double wheel_notches(double delta, int delta_mode);

}  // namespace engine
