// The menu scene in paper and ink: the pages, cards, buttons and labels the menu shell finds by
// name (Splash, Title, Loading, Pause, Settings, PauseButton, World and their elements).
#pragma once

#include <memory>

#include "engine/ui/theme.hpp"

namespace engine::ui {
class Control;
}

namespace framework {

// The theme of the menu: the toolkit's paper and ink at menu sizes, with "Heading", "Note",
// "Caption" and "TitleButton" variations.
engine::ui::ThemeRef menu_theme();
// Width of the caption column of the settings rows, so their controls line up.
inline constexpr float CAPTION_WIDTH = 230.0f;

// A new menu scene. Every page starts hidden; the shell shows them.
std::unique_ptr<engine::ui::Control> build_menu_scene();

}  // namespace framework
