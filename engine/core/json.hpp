// Canonical JSON text: the one form in which documents are stored and checksums are taken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"

namespace engine {

// Largest whole number that survives a trip through a double: 2^53 - 1.
inline constexpr long long MAX_SAFE_INTEGER = 9007199254740991LL;

// Writes `value` canonically: object members sorted by key in code-point order, no white space,
// reals in shortest round-trip form, and every number with a whole value within
// +-MAX_SAFE_INTEGER written without a fraction (5.0 is "5"). write -> parse -> write gives the
// same bytes. Refuses (answering ERR_INVALID_DATA and leaving `out` unspecified) non-finite
// numbers, integers beyond +-MAX_SAFE_INTEGER, and nesting deeper than `max_depth` levels below
// `value` (the value itself is level 0; a container at level N holds members at level N+1).
Error write_canonical(const Value& value, std::string& out, int max_depth = 64);
// Convenience form: the canonical text, or an empty string when refused.
std::string canonical(const Value& value);

// Parses JSON text. Answers ERR_PARSE_ERROR for malformed text (with a short reason in `why` when
// given), and OK otherwise. Strings must be valid UTF-8.
Error parse_json(std::string_view text, Value& out, std::string* why = nullptr);

// Plain, human-readable dump for logs (not canonical, never refuses).
std::string dump_for_log(const Value& value);

}  // namespace engine
