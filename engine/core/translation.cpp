// Translation tables per locale, merged from every table file of the locale's folder.
#include "engine/core/translation.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {

namespace {
// Holds one key-to-text map per locale, and the current locale's name, in a single static Tables
// that loading, lookup and locale selection share. Loading and add_translation() write into the
// same maps, so a later text replaces an earlier one under the same key. tr() is tr_in() with the
// current locale, and set_locale() announces a change through the signal.
struct Tables {
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> by_locale;
  std::string current{DEFAULT_LOCALE};
};
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

int load_translations() {
  int count = 0;
  for (const std::string& folder : list_resources("i18n")) {
    // list_resources answers entries; locale folders are the ones without a suffix.
    std::string locale = folder.substr(folder.rfind('/') + 1);
    if (locale.find('.') != std::string::npos) continue;
    for (const std::string& path : list_resources(folder, ".json")) {
      Value table;
      std::string why;
      if (read_resource_json(path, table, &why) != Error::OK || !table.is_object()) {
        log_error(format("TRANSLATION_LOAD %s: %s", {path, why.empty() ? "not an object" : why}));
        continue;
      }
      for (auto it = table.begin(); it != table.end(); ++it) {
        if (!it.value().is_string()) {
          log_error(format("TRANSLATION_LOAD %s: key %s is not a text", {path, it.key()}));
          continue;
        }
        // Nothing is cleared first, so texts already present under other keys stay. A key found in
        // two files is counted twice.
        tables().by_locale[locale][it.key()] = it.value().get<std::string>();
        ++count;
      }
    }
  }
  return count;
}

void add_translation(std::string_view locale, std::string_view key, std::string_view text) {
  tables().by_locale[std::string(locale)][std::string(key)] = std::string(text);
}

// The current locale stays selected and no signal is emitted; tr() answers keys until texts are
// added again.
void clear_translations() { tables().by_locale.clear(); }

std::vector<std::string> translation_locales() {
  std::vector<std::string> out;
  for (const auto& [name, table] : tables().by_locale)
    if (!table.empty()) out.push_back(name);
  return out;
}

void set_locale(std::string_view locale) {
  auto& t = tables();
  if (t.current == locale) return;
  // Stored before the signal goes out, so a listener that calls tr() or locale() already gets the
  // new one.
  t.current = std::string(locale);
  locale_changed().emit();
}

const std::string& locale() { return tables().current; }

Signal<>& locale_changed() {
  static Signal<> signal;
  return signal;
}

std::string tr_in(std::string_view locale, std::string_view key) {
  auto& t = tables();
  auto table = t.by_locale.find(locale);
  if (table == t.by_locale.end()) return std::string(key);
  auto it = table->second.find(key);
  return it == table->second.end() ? std::string(key) : it->second;
}

std::string tr(std::string_view key) { return tr_in(tables().current, key); }

bool has_translation(std::string_view locale, std::string_view key) {
  auto& t = tables();
  auto table = t.by_locale.find(locale);
  return table != t.by_locale.end() && table->second.find(key) != table->second.end();
}

}  // namespace engine
