// Bounded, canonical-only decimal parsing.
#include "framework/runtime/decimal_text.hpp"

#include <charconv>

namespace framework {

namespace {
template <class T>
bool parse_canonical(std::string_view text, T& out) {
  if (text.empty() || text.size() > 20) return false;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports overflow instead of wrapping; the round trip refuses "007" and "-0".
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (std::to_string(value) != text) return false;
  out = value;
  return true;
}
}  // namespace

bool parse_decimal(std::string_view text, std::uint64_t& out) { return parse_canonical(text, out); }
bool parse_decimal(std::string_view text, std::int64_t& out) { return parse_canonical(text, out); }

}  // namespace framework
