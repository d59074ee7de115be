// Whole numbers, floor keys and the daily rolls of the day record.
#include "game/vellmar/expedition/survey_keys.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"

namespace vellmar::SurveyKeys {

// Reads loosely typed record values strictly, converts floor keys to and from text, and hashes
// number lists into daily rolls. The readers test a value's type before converting it, so a wrong
// type ends in a fallback, false or nullptr. Key text is accepted only in the exact form the
// writer produces, so each number has one key.
bool whole(const engine::Value& v) { return engine::is_whole(v); }

// Both ends count, and the type test comes first so that only whole values are converted.
bool whole_in(const engine::Value& v, std::int64_t lo, std::int64_t hi) {
  if (!whole(v)) return false;
  const std::int64_t n = engine::to_int(v);
  return n >= lo && n <= hi;
}

std::int64_t integer(const engine::Value& v, std::int64_t fallback) {
  return whole(v) ? engine::to_int(v) : fallback;
}

std::int64_t integer_at(const engine::Value& record, std::string_view key, std::int64_t fallback) {
  const engine::Value* v = engine::find(record, key);
  return v != nullptr ? integer(*v, fallback) : fallback;
}

std::optional<std::int64_t> number(std::string_view text) {
  // Seventeen characters hold a minus sign and the 16 digits of 2^53 - 1, and no text that short
  // can overflow 64 bits.
  if (text.empty() || text.size() > 17) return std::nullopt;
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Writing the number back rejects other spellings: "007" reads as 7 and "-0" as 0, and neither
  // matches its text.
  if (std::to_string(n) != text) return std::nullopt;
  return n;
}

std::string key(std::int64_t floor) { return std::to_string(floor); }

// The parts are views into the caller's text, which must outlive them. Empty parts are kept: an
// empty text gives one, "7//" gives three.
std::vector<std::string_view> parts(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

std::uint32_t roll(std::initializer_list<std::int64_t> numbers, std::string_view tag) {
  // The list's canonical text is its numbers in decimal and the tag in quotes. A tag that would
  // need escapes and numbers beyond the safe range (never written by the rules) take the general
  // path.
  bool plain = numbers.size() <= 12;
  // Where char is signed, bytes above 0x7F are negative and take the general path too.
  for (const char c : tag) plain = plain && c >= 0x20 && c != '"' && c != '\\';
  for (const std::int64_t n : numbers) {
    plain = plain && n >= -engine::MAX_SAFE_INTEGER && n <= engine::MAX_SAFE_INTEGER;
  }
  if (!plain) {
    engine::Value list = engine::Value::array();
    for (const std::int64_t n : numbers) list.push_back(n);
    list.push_back(std::string(tag));
    return engine::stable_hash(list);
  }
  std::string text;
  // Eighteen per number is a minus sign, 16 digits and a comma.
  text.reserve(16 + 18 * numbers.size() + tag.size());
  text += '[';
  char digits[24];
  for (const std::int64_t n : numbers) {
    // A 64-bit number needs at most 20 characters, so this conversion cannot run out of room. The
    // numbers 7 and 3 with the tag ore become [7,3,"ore"], without spaces.
    text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    text += ',';
  }
  text += '"';
  text += tag;
  text += "\"]";
  return engine::stable_hash(std::string_view(text));
}

const engine::Value* map_at(const engine::Value& record, std::string_view key) {
  const engine::Value* v = engine::find(record, key);
  return v != nullptr && v->is_object() ? v : nullptr;
}

engine::Value* map_at(engine::Value& record, std::string_view key) {
  engine::Value* v = engine::find(record, key);
  return v != nullptr && v->is_object() ? v : nullptr;
}

bool is_true(const engine::Value& record, std::string_view key) {
  const engine::Value* v = engine::find(record, key);
  // The type is checked before the read, so 1 or the text "true" counts as false.
  return v != nullptr && v->is_boolean() && v->get<bool>();
}

}  // namespace vellmar::SurveyKeys
