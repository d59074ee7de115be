// Safe printf-style formatting of message templates ("%s", "%d", "%02d", "%.1f", "%%").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/value.hpp"

namespace engine {

// One argument of a template: an integer, a real or a text.
struct FormatArg {
  std::variant<std::int64_t, double, std::string> v;
  FormatArg(int x) : v(std::int64_t{x}) {}
  FormatArg(long x) : v(std::int64_t{x}) {}
  FormatArg(long long x) : v(std::int64_t{x}) {}
  FormatArg(unsigned x) : v(std::int64_t{x}) {}
  FormatArg(unsigned long x) : v(static_cast<std::int64_t>(x)) {}
  FormatArg(double x) : v(x) {}
  FormatArg(float x) : v(double{x}) {}
  FormatArg(const char* x) : v(std::string(x ? x : "")) {}
  FormatArg(std::string x) : v(std::move(x)) {}
  FormatArg(std::string_view x) : v(std::string(x)) {}
  FormatArg(bool x) : v(std::string(x ? "true" : "false")) {}
  // Numbers stay numbers, strings stay strings, anything else is its canonical text.
  static FormatArg from_value(const Value& value);
};

// Formats `tmpl` with `args` in order. Never crashes and never reads past the arguments, whatever
// the template or the arguments (both may come from a save or from the player):
// - conversions: %s %d %i %u %x %X %f %e %g %c and %%; flags - + 0 space #; width and precision
//   as digits (a "*" is kept as written); widths and precisions are capped at 64;
// - a conversion with no argument left is written as it stands ("%s");
// - arguments beyond the template's conversions are ignored;
// - a text argument for %d is written as the text; a number for %s is written as %d or %g would;
// - an unknown conversion or a lone "%" at the end is written as it stands.
std::string format(std::string_view tmpl, std::span<const FormatArg> args);
inline std::string format(std::string_view tmpl, std::initializer_list<FormatArg> args) {
  return format(tmpl, std::span<const FormatArg>(args.begin(), args.size()));
}
// Arguments from a JSON array (anything else counts as no arguments).
std::string format_values(std::string_view tmpl, const Value& args);

}  // namespace engine
