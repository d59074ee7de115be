// ConfigDB: the nineteen configuration tables, the global record and the display texts of rows.
#include "game/vellmar/data/config_db.hpp"

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::ConfigDB {
namespace {

// Counted up on every install, for modules that keep tables derived from the configuration.
std::atomic<std::uint64_t> g_generation{1};

// The function-local static is created on the first call, so it is ready even for code that runs
// while other static objects are being set up. A null pointer means that nothing has been
// installed yet.
std::unique_ptr<CfgTables>& store() {
  static std::unique_ptr<CfgTables> tables;
  return tables;
}

// Arrays have no name here because read_table asks only after it has ruled them out.
std::string_view kind_of(const nlohmann::json& v) {
  if (v.is_object()) return "an object";
  if (v.is_string()) return "a text";
  if (v.is_number()) return "a number";
  if (v.is_boolean()) return "a flag";
  return "null";
}

}  // namespace

nlohmann::json read_table(std::string_view file_base) {
  std::string path = std::string(DATA_FOLDER) + std::string(file_base) + ".json";
  nlohmann::json out;
  std::string why;
  if (engine::read_resource_json(path, out, &why) != engine::Error::OK) {
    throw ConfigError("invalid table: " + std::string(file_base) + " (" +
                      (why.empty() ? "cannot read " + path : why) + ")");
  }
  if (!out.is_array()) {
    throw ConfigError("invalid table: " + std::string(file_base) + " (top level is " +
                      std::string(kind_of(out)) + ", expected an array of rows)");
  }
  return out;
}

void install(const TableLoader& loader) {
  // The new tables are built completely before the old ones are replaced, so an exception from the
  // loader leaves the old tables and the generation as they were. On success the old tables are
  // destroyed, and references taken earlier from tables() or cfg() end with them.
  store() = std::make_unique<CfgTables>(loader);
  g_generation.fetch_add(1, std::memory_order_relaxed);
}

// Starts at 1, so a module that remembers 0 sees a difference on its first check.
std::uint64_t generation() { return g_generation.load(std::memory_order_relaxed); }

engine::Error load(std::string* why) {
  // Tables put in by install() count as loaded, so the packaged files do not replace test
  // fixtures.
  if (store()) return engine::Error::OK;
  try {
    install(read_table);
  } catch (const ConfigError& e) {
    engine::log_error(std::string("CONFIG_LOAD: ") + e.what());
    if (why) *why = e.what();
    return engine::Error::ERR_INVALID_DATA;
  }
  return engine::Error::OK;
}

bool loaded() { return store() != nullptr; }

const CfgTables& tables() {
  if (!store()) {
    std::string why;
    if (load(&why) != engine::Error::OK) throw ConfigError(why);
  }
  return *store();
}

const VlGlobalConfig& cfg() { return tables().tbGlobalConfig.get_data(); }

std::string display_key(std::string_view table, std::string_view row_key, std::string_view field) {
  std::string key = "data.";
  key.append(table).append(".").append(row_key).append(".").append(field);
  return key;
}

std::string display_text_of(std::string_view table, std::string_view row_key,
                            std::string_view value, std::string_view field) {
  // The value only decides whether there is a text at all; the words come from the key.
  if (value.empty()) return {};
  return engine::tr(display_key(table, row_key, field));
}

}  // namespace vellmar::ConfigDB
