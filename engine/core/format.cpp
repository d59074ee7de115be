// Safe printf-style formatter: the template and the arguments may both be untrusted.
#include "engine/core/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/real_text.hpp"

namespace engine {

namespace {

// Caps both width and precision. c_format relies on it: the longest %f result, a real near 1e308
// with 64 decimals, needs about 375 characters and so fits its 512-byte buffer.
constexpr int MAX_FIELD = 64;

// One parsed conversion. -1 means the template gave no width or precision, which differs from a
// precision of 0.
struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  char conv = 0;
};

// The text of a real under %s: 3.0 gives "3" and 2.5 goes to shortest_real. The 1e15 bound keeps
// the cast to long long well within range.
std::string shortest(double d) {
  if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
  if (std::trunc(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  return shortest_real(d);
}

// Code points of a UTF-8 text, counted leniently (a stray byte counts as one).
std::size_t cut_utf8(std::string_view s, std::size_t max_points) {
  // The result is a byte offset, the place to cut so that at most max_points characters remain.
  // For "héllo" and 2 it is 3, as "é" takes two bytes.
  std::size_t i = 0, points = 0;
  while (i < s.size() && points < max_points) {
    unsigned char c = s[i];
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text must not push the offset past it.
    i = std::min(s.size(), i + len);
    ++points;
  }
  return i;
}

std::size_t utf8_points(std::string_view s) { return cut_utf8(s, s.size()); }

std::string pad(std::string body, const Spec& spec) {
  if (spec.width <= 0) return body;
  std::size_t points = utf8_points(body);
  if (points >= std::size_t(spec.width)) return body;
  std::string fill(std::size_t(spec.width) - points, ' ');
  // Fills with spaces only, so the 0 flag has no effect on texts: "ab" at width 5 gets three
  // spaces, after it with "-" and before it otherwise.
  return spec.flags.find('-') != std::string::npos ? body + fill : fill + body;
}

std::string utf8_of(std::int64_t cp) {
  // Surrogates and numbers outside Unicode become U+FFFD, so the output stays valid UTF-8.
  if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "\xEF\xBF\xBD";
  std::string out;
  auto c = static_cast<std::uint32_t>(cp);
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

// Runs snprintf with a format string we built ourselves from checked pieces only.
template <class T>
std::string c_format(const Spec& spec, char conv, const char* length, T value) {
  // Rebuilds the format from parsed fields: flags "0", width 5, precision 1 and conv 'f' give
  // "%05.1f". `length` and `conv` must match the type of `value`, since snprintf cannot check
  // them.
  std::string f(1, '%');
  f.append(spec.flags);
  if (spec.width >= 0) f.append(std::to_string(spec.width));
  if (spec.precision >= 0) {
    f.push_back('.');
    f.append(std::to_string(spec.precision));
  }
  f += length;
  f += conv;
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, f.c_str(), value);
  if (n < 0) return {};
  // snprintf answers the length it wanted to write, which may exceed the buffer, so the count is
  // clamped to what was stored.
  return std::string(buf, std::size_t(std::min(n, int(sizeof buf) - 1)));
}

// Exactly one of the three pointers below is set, so *d may be read once s and i are ruled out.
std::string render(const Spec& spec, const FormatArg& arg) {
  const auto* i = std::get_if<std::int64_t>(&arg.v);
  const auto* d = std::get_if<double>(&arg.v);
  const auto* s = std::get_if<std::string>(&arg.v);
  switch (spec.conv) {
    case 's': {
      std::string text = s ? *s : i ? std::to_string(*i) : shortest(*d);
      // Precision cuts numbers too: "%.2s" of 1234 gives "12".
      if (spec.precision >= 0) text.resize(cut_utf8(text, std::size_t(spec.precision)));
      return pad(std::move(text), spec);
    }
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': {
      if (s) return pad(*s, spec);
      std::int64_t n;
      // Reals are truncated toward zero, so 2.9 prints as 2. The bound lies just under 2^63,
      // because casting a larger real would be undefined; those, nan and inf are written as text
      // instead.
      if (i) {
        n = *i;
      } else if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) {
        n = static_cast<std::int64_t>(std::trunc(*d));
      } else {
        return pad(shortest(*d), spec);
      }
      // %u prints as signed, so -1 stays "-1" rather than turning into a huge number.
      char conv = spec.conv == 'i' || spec.conv == 'u' ? 'd' : spec.conv;
      return c_format(spec, conv, "ll", static_cast<long long>(n));
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
      if (s) return pad(*s, spec);
      double x = i ? double(*i) : *d;
      return c_format(spec, spec.conv, "", x);
    }
    case 'c': {
      if (s) return pad(std::string(*s, 0, cut_utf8(*s, 1)), spec);
      std::int64_t cp = i ? *i : (std::isfinite(*d) ? std::int64_t(*d) : -1);
      return pad(utf8_of(cp), spec);
    }
  }
  return {};
}

}  // namespace

FormatArg FormatArg::from_value(const Value& value) {
  if (value.is_string()) return FormatArg(value.get<std::string>());
  if (value.is_boolean()) return FormatArg(value.get<bool>());
  if (value.is_number_float()) return FormatArg(value.get<double>());
  if (value.is_number()) return FormatArg(static_cast<long long>(to_int(value)));
  std::string text;
  // A value with no canonical form, such as one holding invalid UTF-8, falls back to the lenient
  // log text, which replaces whatever was partly written.
  if (write_canonical(value, text) != Error::OK) text = dump_for_log(value);
  return FormatArg(std::move(text));
}

std::string format(std::string_view tmpl, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(tmpl.size() + 16);
  std::size_t next_arg = 0;
  std::size_t i = 0;
  while (i < tmpl.size()) {
    char c = tmpl[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    std::size_t start = i++;
    if (i < tmpl.size() && tmpl[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Spec spec;
    while (i < tmpl.size() && std::string_view("-+0 #").find(tmpl[i]) != std::string_view::npos) {
      // Repeated flags are dropped, so a long run of them cannot grow the rebuilt format.
      if (spec.flags.find(tmpl[i]) == std::string::npos) spec.flags += tmpl[i];
      ++i;
    }
    auto digits = [&](int& target) {
      bool any = false;
      int value = 0;
      while (i < tmpl.size() && tmpl[i] >= '0' && tmpl[i] <= '9') {
        // Capping at every digit also prevents overflow: "100" goes 1, 10, 64, and the product
        // never exceeds 649.
        value = std::min(MAX_FIELD, value * 10 + (tmpl[i] - '0'));
        ++i;
        any = true;
      }
      if (any) target = value;
      return any;
    };
    digits(spec.width);
    if (i < tmpl.size() && tmpl[i] == '.') {
      ++i;
      // A dot without digits means precision 0, as in printf.
      spec.precision = 0;
      digits(spec.precision);
    }
    if (i >= tmpl.size() || std::string_view("sdiuxXfFeEgGc").find(tmpl[i]) == std::string_view::npos) {
      // Not a conversion we know: keep the text as written.
      out.append(tmpl.substr(start, i - start));
      // The offending character is not consumed. In "%5%d" the "%5" is copied, then "%d" is read
      // as a conversion of its own.
      continue;
    }
    spec.conv = tmpl[i++];
    if (next_arg >= args.size()) {
      out.append(tmpl.substr(start, i - start));
      continue;
    }
    out += render(spec, args[next_arg++]);
  }
  return out;
}

std::string format_values(std::string_view tmpl, const Value& args) {
  std::vector<FormatArg> list;
  if (args.is_array())
    for (const auto& a : args) list.push_back(FormatArg::from_value(a));
  return format(tmpl, list);
}

}  // namespace engine
