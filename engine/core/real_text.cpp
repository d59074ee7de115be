// Shortest round-trip real formatting with one layout for desktop and web.
#include "engine/core/real_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Splits "d.ddde±X" (printf or to_chars scientific form, no sign) into digits and exponent,
// dropping trailing zeros of the digits.
void split_scientific(const char* text, std::string& digits, int& exponent) {
  digits.clear();
  const char* p = text;
  for (; *p && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  exponent = (*p == 'e' || *p == 'E') ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

void shortest_digits_portable(double value, std::string& digits, int& exponent) {
  char buf[64];
  double a = std::fabs(value);
  // With 15 digits or fewer, rounding to 15 digits finds the shortest form; subnormals carry
  // fewer significant bits, so their search starts at one digit.
  int first = a < 2.2250738585072014e-308 ? 1 : 15;
  for (int precision = first; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, a);
    if (precision == 17 || std::strtod(buf, nullptr) == a) break;
  }
  split_scientific(buf, digits, exponent);
}

void shortest_digits_fast(double value, std::string& digits, int& exponent) {
#if defined(__EMSCRIPTEN__)
  shortest_digits_portable(value, digits, exponent);
#else
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific);
  *r.ptr = '\0';
  split_scientific(buf, digits, exponent);
#endif
}

void append_shortest_real(std::string& out, double value) {
  if (value == 0) {
    out.push_back('0');
    return;
  }
  std::string digits;
  int exp10 = 0;  // value = d.ddd × 10^exp10
  shortest_digits_fast(value, digits, exp10);
  if (std::signbit(value)) out.push_back('-');
  int k = int(digits.size());
  if (exp10 >= 21 || exp10 < -6) {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('e');
    out.push_back(exp10 < 0 ? '-' : '+');
    out.append(std::to_string(std::abs(exp10)));
  } else if (exp10 >= 0) {
    if (k <= exp10 + 1) {
      out.append(digits);
      out.append(std::size_t(exp10 + 1 - k), '0');
    } else {
      out.append(digits, 0, std::size_t(exp10 + 1));
      out.push_back('.');
      out.append(digits, std::size_t(exp10 + 1), std::string::npos);
    }
  } else {
    out.append("0.");
    out.append(std::size_t(-exp10 - 1), '0');
    out.append(digits);
  }
}

std::string shortest_real(double value) {
  std::string out;
  append_shortest_real(out, value);
  return out;
}

}  // namespace engine
