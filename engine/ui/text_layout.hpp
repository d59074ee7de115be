// Breaking text into lines: between any two ideographs for Chinese, at spaces for Latin words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Font;
}

namespace engine::ui {

// True for characters a line may break before or after freely (CJK ideographs, kana, full-width
// forms).
bool is_cjk(char32_t cp);

// Splits UTF-8 text into lines no wider than `max_width` (when > 0) in `font`. Explicit '\n'
// always breaks. Latin words break at spaces (the space is dropped at the break); a word wider
// than the line is cut where it must. CJK text breaks between any two characters, except that
// closing punctuation ("，。、！？；：）」』" and the like) never starts a line and opening
// punctuation never ends one. Answers the lines as UTF-8.
std::vector<std::string> break_lines(std::string_view text, const Font& font, float max_width);

}  // namespace engine::ui
