// Writing one member of a record without the cost of record[key] on a key already present.
#pragma once

#include <string_view>

#include "engine/core/value.hpp"

namespace engine {

// The member under `key`, as record[key] gives it (a null record becomes an object, a missing
// key is added as null), but without building a new entry when the key is already there.
Value& slot(Value& record, std::string_view key);

}  // namespace engine
