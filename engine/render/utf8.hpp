// UTF-8 decoding and encoding; damaged input never fails, it turns into U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point starting at text[pos] and moves pos past it. Overlong forms, surrogates,
// values above U+10FFFF, stray continuation bytes and cut-off sequences give U+FFFD and consume
// exactly one byte, so decoding always moves forward. Requires pos < text.size().
char32_t decode_utf8(std::string_view text, std::size_t& pos);
// Every code point of the text, decoded as above.
std::u32string utf8_to_utf32(std::string_view text);
// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values above U+10FFFF).
void append_utf8(std::string& out, char32_t cp);

}  // namespace engine
