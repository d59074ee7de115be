// Strict reading of integers stored as decimal text (64-bit values that JSON numbers cannot hold).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

// Accepts exactly the text the program itself writes for a number (std::to_string): digits with
// no leading zeros, "-" only before a non-zero value, no "+", no spaces, within the type's range.
// Anything else (including an overflowing value) answers false and leaves `out` unchanged.
bool parse_decimal(std::string_view text, std::uint64_t& out);
bool parse_decimal(std::string_view text, std::int64_t& out);

}  // namespace framework
