// Names from save files as the title shows them: control characters dropped, long names cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellmar {

// The text without control characters (a broken UTF-8 byte becomes "?"), at most `limit` code
// points, cut with "…".
std::string plain_name(std::string_view text, std::size_t limit = 24);
// A line cut to `limit` code points with "…" (control characters dropped as above).
inline std::string cut_line(std::string_view text, std::size_t limit) {
  return plain_name(text, limit);
}

}  // namespace vellmar
