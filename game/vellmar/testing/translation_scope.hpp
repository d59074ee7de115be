// Test helper: the translation tables emptied for the length of a scope, so every text reads as
// its key whatever other tests of the same program loaded or added before.
#pragma once

#include <string>

#include "engine/core/translation.hpp"

namespace vellmar::testing {

// Empties the tables and, when the scope ends, puts the shipped ones back if any were loaded
// (texts added inside the scope go with it) and selects the locale that was in force.
class KeysOnlyScope {
 public:
  KeysOnlyScope() : locale_(engine::locale()), loaded_(!engine::translation_locales().empty()) {
    engine::clear_translations();
  }
  ~KeysOnlyScope() {
    engine::clear_translations();
    if (loaded_) engine::load_translations();
    engine::set_locale(locale_);
  }
  KeysOnlyScope(const KeysOnlyScope&) = delete;
  KeysOnlyScope& operator=(const KeysOnlyScope&) = delete;

 private:
  std::string locale_;
  bool loaded_;
};

}  // namespace vellmar::testing
