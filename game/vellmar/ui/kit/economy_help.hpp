// The economy help: a folded explanation a page adds under a small button that shows and hides
// it (a building's rules, a resident's errand, the dock's collection).
#pragma once

#include <string>

namespace engine::ui {
class Button;
class Control;
}  // namespace engine::ui

namespace vellmar::EconomyHelp {

// The least heights of the button with a touch screen and with the keyboard or a pad.
inline constexpr float TOUCH_HEIGHT = 42;
inline constexpr float HEIGHT = 32;

// Adds the hidden, muted, wrapping text `body` ("EconomyHelpText") to `parent` and its button
// ("EconomyHelp", "ECON_RULES") to `heading`, or just before the text when there is none. A
// press shows or hides the text and relabels the button ("ECON_RULES_HIDE" while shown); shown,
// the nearest scroll container around `parent` brings it into view at the frame's end. The
// button's height follows the input mode it was made in. Answers the button, which the caller
// may hide and show.
engine::ui::Button* add(engine::ui::Control* parent, std::string body,
                        engine::ui::Control* heading = nullptr);

}  // namespace vellmar::EconomyHelp
