// Test helpers over the translation tables: emptied for the length of a scope, so every text
// reads as its key whatever other tests of the same program loaded or added before; or the
// shipped tables read in a chosen locale.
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

// The shipped tables loaded (when no test of the program has yet) and a locale selected for the
// length of a scope; the locale in force before comes back when it ends.
class LocaleScope {
 public:
  explicit LocaleScope(const std::string& locale) : before_(engine::locale()) {
    if (engine::translation_locales().empty()) engine::load_translations();
    engine::set_locale(locale);
  }
  ~LocaleScope() { engine::set_locale(before_); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  std::string before_;
};

}  // namespace vellmar::testing
