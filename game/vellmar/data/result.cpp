// Result: the answer of a player command, with the translation key and arguments of its message.
#include "game/vellmar/data/result.hpp"

#include "engine/core/translation.hpp"

namespace vellmar {

std::string Result::message() const {
  if (key.empty()) return {};
  std::string tmpl = engine::tr(key);
  if (arguments.empty()) return tmpl;
  return engine::format(tmpl, arguments);
}

}  // namespace vellmar
