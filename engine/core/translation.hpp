// Translation tables: locale selection and key lookup; a missing key answers the key itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace engine {

inline constexpr std::string_view DEFAULT_LOCALE = "zh_CN";

// Loads every "*.json" table of the resource folder "i18n/<locale>/" for each known locale.
// Each table is one JSON object of key -> text. Answers the number of keys loaded.
int load_translations();
// Adds or replaces one text (tests, generated tables).
void add_translation(std::string_view locale, std::string_view key, std::string_view text);
void clear_translations();
// Locales with at least one table, sorted.
std::vector<std::string> translation_locales();

// Selects the locale used by tr(); an unknown locale is taken as given (lookups then fall back to
// the key). Emits locale_changed when the locale changes.
void set_locale(std::string_view locale);
const std::string& locale();
Signal<>& locale_changed();

// The text of `key` in the current locale, or the key itself when there is none.
std::string tr(std::string_view key);
// The text of `key` in a given locale, or the key itself.
std::string tr_in(std::string_view locale, std::string_view key);
bool has_translation(std::string_view locale, std::string_view key);

}  // namespace engine
