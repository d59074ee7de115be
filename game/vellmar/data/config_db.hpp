// ConfigDB: the nineteen configuration tables, the global record and the display texts of rows.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"
#include "game/vellmar/generated/code/vl_forward.hpp"
#include "game/vellmar/generated/schema_read.hpp"

namespace vellmar::ConfigDB {

// Resource folder of the data files ("vl_tbitem" is read from DATA_FOLDER + "vl_tbitem.json").
inline constexpr std::string_view DATA_FOLDER = "game/vellmar/generated/data/";

// Display names of the tables whose rows have display texts, as used in the text keys.
inline constexpr std::array<std::string_view, 12> DISPLAY_TABLES = {
    "item",        "building", "recipe",   "crop",   "tech",  "proficiency",
    "defenseunit", "townshop", "resident", "ground", "story", "commission"};

// Loads the packaged configuration unless it is already loaded. Answers OK, or ERR_INVALID_DATA
// with the message (file, row, column) in `why` and in the log ("CONFIG_LOAD: ..."); start-up
// stops on an error, since the game does not run without its configuration.
engine::Error load(std::string* why = nullptr);
bool loaded();

// The tables and the global record, read-only for the whole run. The first use loads the
// configuration; a load error then throws ConfigError. Include
// "game/vellmar/generated/code/cfg_tables.hpp" (all tables) or the header of one row class
// ("game/vellmar/generated/code/vl_item.hpp", "vl_global_config.hpp") to read them.
const CfgTables& tables();
const VlGlobalConfig& cfg();

// The shipped loader: parses DATA_FOLDER + base + ".json". A missing, unreadable or malformed
// file, or one whose top level is not an array, throws ConfigError "invalid table: <base> (...)".
nlohmann::json read_table(std::string_view file_base);

// Replaces the configuration by tables built from `loader` (test fixtures, tools). On a data
// error it throws ConfigError and keeps what was loaded before. Modules that copy configuration
// values (Calendar, Weather) must be initialised again afterwards.
void install(const TableLoader& loader);
// Raised by every install: a module that derives tables from the configuration rebuilds them
// when it differs from the value it saw last.
std::uint64_t generation();

// The text key of a display column: "data.<table>.<row key>.<field>" ("data.ground.3.title").
std::string display_key(std::string_view table, std::string_view row_key, std::string_view field);
// The translated display text of a column whose value as text is `value`: empty when `value` is
// empty (no lookup), else the translation of the key in the current language (or the key itself).
std::string display_text_of(std::string_view table, std::string_view row_key,
                            std::string_view value, std::string_view field);
// display_text("item", *tables().tbItem.get_item("wood"), "title"): the row's column `field`.
// `table` is a display name of DISPLAY_TABLES; `row` a row of that table.
template <class Row>
std::string display_text(std::string_view table, const Row& row, std::string_view field) {
  return display_text_of(table, row.key_text(), row.field_text(field), field);
}

}  // namespace vellmar::ConfigDB
