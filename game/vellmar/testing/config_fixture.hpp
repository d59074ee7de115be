// Test helpers: the shipped configuration, optionally patched, installed for the length of a scope.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/weather.hpp"

namespace vellmar::testing {

// Changes the parsed rows of one data file (given by base name) before they are loaded.
using Patch = std::function<void(std::string_view file_base, nlohmann::json& rows)>;

// A loader over the shipped data files with `patch` applied to each.
inline TableLoader patched_loader(Patch patch) {
  return [patch](std::string_view base) {
    nlohmann::json rows = ConfigDB::read_table(base);
    if (patch) patch(base, rows);
    return rows;
  };
}

// A patch that sets one field of the global record.
inline Patch set_global(std::string field, nlohmann::json value) {
  return [field, value](std::string_view base, nlohmann::json& rows) {
    if (base == "vl_tbglobalconfig") rows[0][field] = value;
  };
}

// Installs the (patched) configuration and initialises the modules that copy its values; the
// shipped configuration is back in force when the scope ends.
class ConfigScope {
 public:
  explicit ConfigScope(Patch patch = {}) {
    ConfigDB::install(patched_loader(std::move(patch)));
    Calendar::init();
    Weather::init();
  }
  ~ConfigScope() {
    ConfigDB::install(ConfigDB::read_table);
    Calendar::reset();
    Weather::reset();
  }
  ConfigScope(const ConfigScope&) = delete;
  ConfigScope& operator=(const ConfigScope&) = delete;
};

// Loads the shipped translation tables once for the whole test program.
inline void load_shipped_translations() {
  static const bool loaded = [] {
    engine::load_translations();
    return true;
  }();
  (void)loaded;
}

}  // namespace vellmar::testing
