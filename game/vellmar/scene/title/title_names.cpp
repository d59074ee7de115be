// Cleaning names read from save files before they are shown on the title.
#include "game/vellmar/scene/title/title_names.hpp"

namespace vellmar {

std::string plain_name(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t points = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k)
      ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      len = 1;
    }
    // C0 controls, DEL and the C1 controls (U+0080 to U+009F, written C2 80 to C2 9F).
    const bool control = (ok && len == 1 && (c < 0x20 || c == 0x7F)) ||
                         (ok && len == 2 && c == 0xC2 &&
                          static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (!control) {
      if (points == limit) {
        out += "…";
        return out;
      }
      out += ok ? std::string(text.substr(i, len)) : std::string("?");
      ++points;
    }
    i += len;
  }
  return out;
}

}  // namespace vellmar
