// Column readers behind the generated configuration classes: kind checks and load errors.
#include "game/vellmar/generated/schema_read.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace vellmar {

// Turns the columns of parsed JSON rows into typed values, and refuses what does not fit with a
// ConfigError that says where it was found. A reader fetches its column through member, checks the
// kind and then converts; the list readers go through list_member and repeat the check for each
// element. No state is kept between calls: the Site handed along supplies the place for the
// message. Rows should pass check_rows and check_row first, because the readers look columns up by
// name in an object. CountMap keeps its pairs in a vector searched from the front, which preserves
// their order.
void CountMap::set(std::string key, std::int64_t value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  entries_.emplace_back(std::move(key), value);
}

// The pointer leads into the vector, so a later set that adds a new key may move the entries and
// leave it dangling.
const CountMap::Entry* CountMap::find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry;
  }
  return nullptr;
}

// A stored 0 comes back as 0, not as the fallback; use contains or find to tell an absent key from
// a zero count.
std::int64_t CountMap::get(std::string_view key, std::int64_t fallback) const {
  const Entry* entry = find(key);
  return entry ? entry->second : fallback;
}

namespace schema {
namespace {

// The names carry their article because they are pasted straight after "found " in the messages.
std::string_view kind_name(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a flag";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return v.is_number() ? "a number" : "an unknown value";
  }
}

std::string where(const Site& at) {
  std::string out(at.file);
  out += ".json row " + std::to_string(at.row) + " column \"" + std::string(at.column) + "\"";
  return out;
}

// Returns a reference into the row, valid only as long as the row lives. A column that is present
// but null passes here and is refused by the caller's kind check as "found null".
const nlohmann::json& member(const nlohmann::json& row, const Site& at) {
  auto it = row.find(at.column);
  if (it == row.end()) {
    throw ConfigError(std::string(at.file) + ".json row " + std::to_string(at.row) +
                      ": missing column \"" + std::string(at.column) + "\"");
  }
  return *it;
}

// Marked as not returning, so callers can go straight on to convert the value after the check. A
// list reader passes the element label, which goes in front of "expected"; for a plain column it
// stays empty.
[[noreturn]] void wrong_kind(const Site& at, std::string_view expected, const nlohmann::json& v,
                             std::string_view element = {}) {
  std::string what = std::string(element) + "expected " + std::string(expected) + ", found " +
                     std::string(kind_name(v));
  fail(at, what);
}

// 2^63 as a double: the first value outside the signed 64-bit range.
constexpr double TWO_63 = 9223372036854775808.0;

std::int64_t to_integer(const nlohmann::json& v, const Site& at, std::string_view element) {
  if (v.is_number_integer()) {
    // The library stores large positive integers as unsigned. Without this test
    // 9223372036854775808 would wrap to a negative number in the signed read below.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      fail(at, std::string(element) + "integer out of range");
    }
    return v.get<std::int64_t>();
  }
  if (!v.is_number_float()) wrong_kind(at, "an integer", v, element);
  // The fraction goes before the range test, so 2.9 gives 2 and -2.9 gives -2.
  double cut = std::trunc(v.get<double>());
  // The range test is negated so that a NaN, which fails every comparison, is refused too. Casting
  // a NaN or a value of 2^63 or more to a signed 64-bit integer would be undefined.
  if (!(cut > -TWO_63 - 1.0 && cut < TWO_63))
    fail(at, std::string(element) + "integer out of range");
  return static_cast<std::int64_t>(cut);
}

void check_length(const nlohmann::json& list, const Site& at, std::size_t min_length) {
  if (list.size() < min_length) {
    fail(at, "list needs at least " + std::to_string(min_length) + " values, found " +
                 std::to_string(list.size()));
  }
}

const nlohmann::json& list_member(const nlohmann::json& row, const Site& at,
                                  std::size_t min_length) {
  const nlohmann::json& v = member(row, at);
  // The kind is tested before the length because the library gives a bare number or text a size of
  // 1, which would satisfy a minimum of 1.
  if (!v.is_array()) wrong_kind(at, "a list", v);
  check_length(v, at, min_length);
  return v;
}

std::string element_label(std::size_t i) { return "element " + std::to_string(i) + ": "; }

}  // namespace

void fail(const Site& at, std::string_view what) {
  throw ConfigError(where(at) + ": " + std::string(what));
}

void check_rows(const nlohmann::json& rows, std::string_view file) {
  if (!rows.is_array()) {
    throw ConfigError("invalid table: " + std::string(file) + " (top level is " +
                      std::string(kind_name(rows)) + ", expected an array of rows)");
  }
}

void check_row(const nlohmann::json& row, std::string_view file, std::size_t index) {
  if (!row.is_object()) {
    throw ConfigError(std::string(file) + ".json row " + std::to_string(index) +
                      ": expected an object, found " + std::string(kind_name(row)));
  }
}

std::string read_text(const nlohmann::json& row, const Site& at) {
  const nlohmann::json& v = member(row, at);
  if (!v.is_string()) wrong_kind(at, "a text", v);
  return v.get<std::string>();
}

std::int64_t read_integer(const nlohmann::json& row, const Site& at) {
  return to_integer(member(row, at), at, {});
}

// Integers are accepted as well, so a column may hold 3 where 3.0 is meant.
double read_real(const nlohmann::json& row, const Site& at) {
  const nlohmann::json& v = member(row, at);
  if (!v.is_number()) wrong_kind(at, "a number", v);
  return v.get<double>();
}

// Only true and false pass; 0, 1 and the text "true" are refused rather than converted.
bool read_flag(const nlohmann::json& row, const Site& at) {
  const nlohmann::json& v = member(row, at);
  if (!v.is_boolean()) wrong_kind(at, "a flag (true or false)", v);
  return v.get<bool>();
}

std::vector<std::int64_t> read_integer_list(const nlohmann::json& row, const Site& at,
                                            std::size_t min_length) {
  const nlohmann::json& list = list_member(row, at, min_length);
  std::vector<std::int64_t> out;
  out.reserve(list.size());
  // The first bad element throws, so a caller gets the whole list or nothing.
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(to_integer(list[i], at, element_label(i)));
  return out;
}

std::vector<double> read_real_list(const nlohmann::json& row, const Site& at,
                                   std::size_t min_length) {
  const nlohmann::json& list = list_member(row, at, min_length);
  std::vector<double> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_number()) wrong_kind(at, "a number", list[i], element_label(i));
    out.push_back(list[i].get<double>());
  }
  return out;
}

std::vector<std::string> read_text_list(const nlohmann::json& row, const Site& at,
                                        std::size_t min_length) {
  const nlohmann::json& list = list_member(row, at, min_length);
  std::vector<std::string> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) wrong_kind(at, "a text", list[i], element_label(i));
    out.push_back(list[i].get<std::string>());
  }
  return out;
}

CountMap read_count_map(const nlohmann::json& row, const Site& at) {
  const nlohmann::json& list = list_member(row, at, 0);
  CountMap out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& pair = list[i];
    // Elements after the second are ignored; only a shorter list or another kind is refused.
    if (!pair.is_array() || pair.size() < 2) {
      fail(at, element_label(i) + "expected a [key, value] pair, found " +
                   (pair.is_array() ? "a list of " + std::to_string(pair.size())
                                    : std::string(kind_name(pair))));
    }
    if (!pair[0].is_string()) wrong_kind(at, "a text key", pair[0], element_label(i));
    // Going through set merges repeated keys: [["a",1],["b",2],["a",3]] gives a = 3, b = 2, in
    // that order, so the map can be smaller than the list.
    out.set(pair[0].get<std::string>(), to_integer(pair[1], at, element_label(i)));
  }
  return out;
}

void check_min(double value, double min, const Site& at) {
  // Negated so that a NaN value is refused as well; check_max does the same.
  if (!(value >= min))
    fail(at, "value " + real_text(value) + " is below the lowest allowed " + real_text(min));
}

void check_max(double value, double max, const Site& at) {
  if (!(value <= max))
    fail(at, "value " + real_text(value) + " is above the highest allowed " + real_text(max));
}

std::string integer_text(std::int64_t value) { return std::to_string(value); }

// Laid out as std::to_chars writes a real (plain digits unless the exponent form is shorter), but
// found by printf and strtod, so the web build, whose library lacks floating-point to_chars,
// writes the same texts.
std::string real_text(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  // The sign is taken from the sign bit and kept apart, so -0.0 becomes "-0" and the steps below
  // work on the absolute value.
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  char buf[64];
  // Tries one significant digit, then two, and stops at the first text that reads back as the same
  // double: 0.1 stops at "1e-01". 17 digits are enough for any double, so the loop ends with an
  // exact text.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    if (std::strtod(buf, nullptr) == std::fabs(value)) break;
  }
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  // p stands on the 'e', so this reads the signed decimal exponent behind it.
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = int(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (k > 1) scientific += "." + digits.substr(1);
  scientific += exponent < 0 ? "e-" : "e+";
  // The exponent has at least two digits, as in "1e-07".
  if (std::abs(exponent) < 10) scientific += "0";
  scientific += std::to_string(std::abs(exponent));

  std::string plain;
  if (exponent < 0) {
    // For 0.00123 the digits are 123 and the exponent is -3, so two zeros go between the point and
    // the digits.
    plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
  } else if (k <= exponent + 1) {
    // A whole number: all its digits, exactly (3.49754157869603e17 is 349754157869603008).
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
    // From 1e63 up the buffer cuts this text at 63 characters. That does no harm: the exponent
    // form has at most 23 and wins the comparison below.
    plain = buf;
  } else {
    // The point goes after exponent + 1 digits: 12.5 has digits 125 and exponent 1, giving "12"
    // and "5".
    plain = digits.substr(0, std::size_t(exponent + 1)) + "." +
            digits.substr(std::size_t(exponent + 1));
  }
  // A tie goes to the plain form: 10000 stays "10000" against "1e+04", while 100000 becomes
  // "1e+05".
  return sign + (scientific.size() < plain.size() ? scientific : plain);
}

}  // namespace schema
}  // namespace vellmar
