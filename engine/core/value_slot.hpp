// Writing one member of a record without the cost of record[key] on a key already present.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/value.hpp"

namespace engine {

// The member under `key`, as record[key] gives it (a null record becomes an object, a missing
// key is added as null), but without building a new entry when the key is already there.
Value& slot(Value& record, std::string_view key);

// `member = value` for a number or flag, done in place when the member already holds that kind
// of value (nothing is built or freed); otherwise the member is replaced as the assignment
// would. The kind stored is the one the assignment gives: a real, an integer, an unsigned
// integer, a flag.
void put_real(Value& member, double value);
void put_int(Value& member, std::int64_t value);
void put_unsigned(Value& member, std::uint64_t value);
void put_bool(Value& member, bool value);

}  // namespace engine
