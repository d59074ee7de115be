// The day record's small vocabulary: whole numbers as a save may bring them back, floor numbers
// written as keys, the parts of "floor/x/y" keys, and the hashed daily rolls.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace vellmar::SurveyKeys {

// An integer, or a real with a whole value, within +-(2^53 - 1).
bool whole(const engine::Value& v);
// A whole number from lo to hi.
bool whole_in(const engine::Value& v, std::int64_t lo, std::int64_t hi);
// The integer of a whole number, `fallback` for anything else.
std::int64_t integer(const engine::Value& v, std::int64_t fallback = 0);
// The member's integer, `fallback` when it is absent or not whole.
std::int64_t integer_at(const engine::Value& record, std::string_view key,
                        std::int64_t fallback = 0);

// The decimal text of a whole number, as it is written: a minus sign allowed, no plus sign, no
// leading zeros. Anything else (and "-0") has no value.
std::optional<std::int64_t> number(std::string_view text);
// A floor's key: its decimal text.
std::string key(std::int64_t floor);
// The parts of a key between its "/" separators ("7/-3/12" gives three).
std::vector<std::string_view> parts(std::string_view text);

// The daily roll of a list of integers followed by a tag: the platform's stable hash of the list
// [n1, n2, ..., tag], as engine::stable_hash_of gives it, made without building the list.
std::uint32_t roll(std::initializer_list<std::int64_t> numbers, std::string_view tag);

// A map member of the record, or nullptr when it is absent or not a map.
const engine::Value* map_at(const engine::Value& record, std::string_view key);
engine::Value* map_at(engine::Value& record, std::string_view key);
// Whether the member is present and exactly true.
bool is_true(const engine::Value& record, std::string_view key);

}  // namespace vellmar::SurveyKeys
