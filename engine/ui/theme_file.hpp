// Themes written as JSON content files: a base theme a game copies and refines at start-up.
//
//   {"font_size": 16, "font": "sans" | "serif" | "brush",
//    "types": {"Label": {"colors": {"font_color": "#3e3532"}, "constants": {"line_spacing": 2},
//                        "font_sizes": {"font_size": 15}, "fonts": {"font": "serif"},
//                        "styles": {"panel": {"fill": "#f3e9d2", "border": 1, "edge": "#b59a6a",
//                                             "radius": 6, "margins": [10, 6, 10, 6],
//                                             "draw_center": true}}}}}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/theme.hpp"

namespace engine::ui {

// "#rrggbb" or "#rrggbbaa" (the "#" optional); nothing for anything else.
std::optional<Color> parse_color(std::string_view text);

// Reads the theme file at a resource path into `out` (entries add to or replace what it has).
// ERR_FILE_NOT_FOUND, or ERR_PARSE_ERROR with `why` naming the path and the entry at fault.
Error load_theme(std::string_view path, Theme& out, std::string* why = nullptr);

}  // namespace engine::ui
