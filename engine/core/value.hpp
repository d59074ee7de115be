// Records of the game: string-keyed dictionaries and arrays of JSON types, with typed accessors.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Every persisted record is a JSON value. Objects keep their keys sorted by byte order, which for
// UTF-8 is code-point order, so iteration over a record is deterministic.
using Value = nlohmann::json;

// Typed reads with defaults. A number reads as either kind: a whole real is an integer and an
// integer is a real, since every number read back from a document may arrive as a real.
// A missing key, a null or a value of the wrong type gives the default.
std::int64_t get_int(const Value& record, std::string_view key, std::int64_t fallback = 0);
double get_real(const Value& record, std::string_view key, double fallback = 0.0);
bool get_bool(const Value& record, std::string_view key, bool fallback = false);
std::string get_text(const Value& record, std::string_view key, std::string_view fallback = {});
// The member, or nullptr when the record is not an object or has no such key.
const Value* find(const Value& record, std::string_view key);
Value* find(Value& record, std::string_view key);
bool has(const Value& record, std::string_view key);
// Several members in one pass over the record, for code that reads many members of one record
// in every step: `keys` in ascending byte order (as the record keeps them), `out[i]` the member
// under keys[i] or nullptr (every one nullptr when the record is not an object). The members
// stay where they are while other members are added.
void find_sorted(Value& record, std::span<const std::string_view> keys, std::span<Value*> out);

// Conversions of one value, with the same leniency as the accessors above.
bool is_number(const Value& v);
// True for an integer, or for a real with no fraction within +-(2^53-1).
bool is_whole(const Value& v);
std::int64_t to_int(const Value& v, std::int64_t fallback = 0);
double to_real(const Value& v, double fallback = 0.0);

}  // namespace engine
