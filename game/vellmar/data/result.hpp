// Result: the answer of a player command, with the translation key and arguments of its message.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/format.hpp"

namespace vellmar {

struct Result {
  bool ok = false;
  // Translation key of the message ("BUILD_FUNDED"); empty: no message.
  std::string key;
  // Values for the placeholders of the translated message, in order. Callers may change one
  // before showing the message (the scene puts a building's name into the first).
  std::vector<engine::FormatArg> arguments;

  Result() = default;
  Result(bool succeeded, std::string message_key = {}, std::vector<engine::FormatArg> values = {})
      : ok(succeeded), key(std::move(message_key)), arguments(std::move(values)) {}

  // Built at each call in the current language: empty for an empty key; the translated template
  // as it stands when there are no arguments (a "%" stays); else the template formatted with the
  // arguments. A template that does not match its arguments leaves unfilled placeholders as
  // written and ignores extra arguments.
  std::string message() const;
};

}  // namespace vellmar
