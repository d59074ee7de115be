// Loading the configuration tables: shipped data, table semantics and broken files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/schema_info.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Checks the configuration tables from loading to lookup: the shipped rows, the schema that
// describes them, key and number conversions, and the errors for broken data. Cases on good data
// read the tables held by ConfigDB. The broken ones build their own CfgTables through a loader
// that alters one table's rows, so the shared tables are not touched. The last case checks that a
// failed install leaves the shared tables in place too.
TEST(ConfigTables, ShippedDataLoadsWithEveryFixedKeyRow) {
  std::string why;
  // The rest reads the loaded tables, so a failed load ends the case here and prints its reason.
  ASSERT_EQ(ConfigDB::load(&why), engine::Error::OK) << why;
  const CfgTables& t = ConfigDB::tables();
  // Rows the rules look up by a fixed key, required or not: the shipped data has them all.
  for (const char* key : {"mine", "home"}) EXPECT_NE(t.tbBuilding.get_item(key), nullptr) << key;
  EXPECT_NE(t.tbPack.get_item("pack_cloth"), nullptr);
  EXPECT_NE(t.tbRecipe.get_item("manor_grain"), nullptr);
  for (const char* key : {"weed", "outcrop", "tree", "bamboo", "bush"}) {
    EXPECT_NE(t.tbResourceNode.get_item(key), nullptr) << key;
  }
  for (const char* key : {"home02_0", "home12_2"})
    EXPECT_NE(t.tbTownResident.get_item(key), nullptr) << key;
  for (const char* key :
       {"timber", "pottery", "cloth", "smith", "food", "fish", "goods", "morning_grain"}) {
    EXPECT_NE(t.tbTownShop.get_item(key), nullptr) << key;
  }
  for (const char* key :
       {"default_1", "default_2", "home_1", "home_2", "locker_1", "locker_2", "locker_3"}) {
    EXPECT_NE(t.tbBuildingUpgrade.get_item(key), nullptr) << key;
  }
  for (std::int64_t ground = 0; ground <= 4; ++ground)
    EXPECT_NE(t.tbGround.get_item(ground), nullptr);
  EXPECT_NE(t.tbCanteenDish.get_item("ration"), nullptr);
  // Raid waves are numbered 1 to N without gaps.
  const auto& raids = t.tbRaid.get_data_map();
  // With no rows the loop below would pass without checking anything.
  ASSERT_FALSE(raids.empty());
  // The map holds N distinct keys, so finding each of 1 to N leaves no room for a 0 or for a
  // number above N.
  for (std::int64_t wave = 1; wave <= static_cast<std::int64_t>(raids.size()); ++wave) {
    EXPECT_NE(t.tbRaid.get_item(wave), nullptr) << wave;
  }
  // The rain windows are sized for 42-second hours.
  EXPECT_EQ(ConfigDB::cfg().hour_seconds, 42.0);
  // Stricter than the loader, which refuses a list shorter than 12 but does not ask for exactly
  // 12.
  EXPECT_EQ(ConfigDB::cfg().monthly_rain_mm.size(), 12u);
}

TEST(ConfigTables, SchemaDescribesNineteenTablesInLoadOrder) {
  const std::vector<std::string> files = {
      "vl_tbitem",     "vl_tbpack",         "vl_tbbuilding",   "vl_tbbuildingupgrade",
      "vl_tbrecipe",   "vl_tbcrop",         "vl_tbfish",       "vl_tbresourcenode",
      "vl_tbtech",     "vl_tbproficiency",  "vl_tbraid",       "vl_tbdefenseunit",
      "vl_tbtownshop", "vl_tbtownresident", "vl_tbground",     "vl_tbglobalconfig",
      "vl_tbstory",    "vl_tbcommission",   "vl_tbcanteendish"};
  auto tables = schema_tables();
  // Has to come before the loop, where tables[i] could otherwise run past the end. The loop
  // compares by position, so a changed load order fails as well.
  ASSERT_EQ(tables.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(tables[i].file, files[i]);
  const TableInfo* global = find_schema_table("tbGlobalConfig");
  ASSERT_NE(global, nullptr);
  EXPECT_TRUE(global->one_row);
  // Adding or removing a global column changes this number, and the test has to follow.
  EXPECT_EQ(global->columns.size(), 145u);
  // Ground and raid rows are fetched by number, as in get_item(3), so their key columns must be
  // integers.
  EXPECT_EQ(find_schema_table("tbGround")->key_kind, ColumnKind::INTEGER);
  EXPECT_EQ(find_schema_table("tbRaid")->key_kind, ColumnKind::INTEGER);
  // Each display name of ConfigDB belongs to exactly one table, and no other table has one.
  std::size_t with_display = 0;
  // The comparison adds 1 for a table with a display name and 0 for one without.
  for (const TableInfo& t : tables) with_display += !t.display_name.empty();
  EXPECT_EQ(with_display, ConfigDB::DISPLAY_TABLES.size());
  // Together with the equal counts above, finding a table for each listed name proves the match in
  // both directions, as long as the list repeats no name.
  for (std::string_view name : ConfigDB::DISPLAY_TABLES) {
    const TableInfo* t = find_schema_table(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->display_name, name);
  }
  // The lookup takes a display name as well as a member name, and the two can differ.
  EXPECT_EQ(find_schema_table("resident")->member, "tbTownResident");
}

TEST(ConfigTables, EveryTableOfTheShippedDataHasRows) {
  const CfgTables& t = ConfigDB::tables();
  // Holds 18 of the 19 tables. The global one is left out because loading already demands exactly
  // one row of it. A new table has to be entered here by hand.
  std::vector<std::pair<const char*, std::size_t>> sizes = {
      {"item", t.tbItem.get_data_list().size()},
      {"pack", t.tbPack.get_data_list().size()},
      {"building", t.tbBuilding.get_data_list().size()},
      {"upgrade", t.tbBuildingUpgrade.get_data_list().size()},
      {"recipe", t.tbRecipe.get_data_list().size()},
      {"crop", t.tbCrop.get_data_list().size()},
      {"fish", t.tbFish.get_data_list().size()},
      {"node", t.tbResourceNode.get_data_list().size()},
      {"tech", t.tbTech.get_data_list().size()},
      {"proficiency", t.tbProficiency.get_data_list().size()},
      {"raid", t.tbRaid.get_data_list().size()},
      {"defense", t.tbDefenseUnit.get_data_list().size()},
      {"shop", t.tbTownShop.get_data_list().size()},
      {"resident", t.tbTownResident.get_data_list().size()},
      {"ground", t.tbGround.get_data_list().size()},
      {"story", t.tbStory.get_data_list().size()},
      {"commission", t.tbCommission.get_data_list().size()},
      {"dish", t.tbCanteenDish.get_data_list().size()},
  };
  for (const auto& [name, size] : sizes) EXPECT_GT(size, 0u) << name;
}

// Builds the table class directly, without the checks CfgTables adds: an empty ground table is
// accepted here, while CfgTables insists on row 4.
TEST(ConfigTables, KeyedTableSemantics) {
  VlTbGround empty(json::array());
  EXPECT_TRUE(empty.get_data_list().empty());
  EXPECT_TRUE(empty.get_data_map().empty());
  EXPECT_EQ(empty.get_item(0), nullptr);

  // The key 3.0 is read as the integer 3 and so collides with the first row. The unknown "note" is
  // ignored.
  json ground = json::parse(R"([
    {"id": 3, "title": "a", "speed": 1.0, "note": "not a column"},
    {"id": 3.0, "title": "b", "speed": 2},
    {"id": 1, "title": "c", "speed": 0.5}])");
  VlTbGround table(ground);
  ASSERT_EQ(table.get_data_list().size(), 3u);  // both rows with key 3 stay in the list
  EXPECT_EQ(table.get_data_list()[0].title, "a");
  ASSERT_NE(table.get_item(3), nullptr);
  EXPECT_EQ(table.get_item(3)->title, "b");  // the later row wins the key
  EXPECT_EQ(table.get_data_map().size(), 2u);
  // The JSON integer 2 is accepted for a decimal column.
  EXPECT_EQ(table.get_item(3)->speed, 2.0);
  EXPECT_EQ(table.get_item(2), nullptr);

  // Moving a table keeps its map pointing at its own rows.
  VlTbGround moved(std::move(table));
  // Compares addresses, since equal contents would hide a pointer to some other copy of the row.
  // Index 2 is the third row, whose id is 1.
  EXPECT_EQ(moved.get_item(1), &moved.get_data_list()[2]);
}

TEST(ConfigTables, ColumnKindConversions) {
  json dish =
      json::parse(R"({"id": "x", "recipe_id": "", "materials": [["wood", 2], ["rock", 1, "extra"],
      ["wood", 3]], "servings": 3.0, "hunger": 1, "mood": 2.9, "hp": 0.5, "precious": false, "cost_rank": -2.7})");
  VlCanteenDish row = VlCanteenDish::from_json(dish, "vl_tbcanteendish", 0);
  EXPECT_EQ(row.servings, 3);
  EXPECT_EQ(row.mood, 2);        // cut toward zero
  EXPECT_EQ(row.cost_rank, -2);  // toward zero, not down
  EXPECT_EQ(row.hunger, 1.0);
  // Three pairs leave two keys: wood goes from 2 to 3 and keeps its first place, and the third
  // element of the rock pair is ignored.
  ASSERT_EQ(row.materials.size(), 2u);
  EXPECT_EQ(row.materials.get("wood"), 3);  // a later pair replaces the value in place
  EXPECT_EQ(row.materials.begin()->first, "wood");
  EXPECT_EQ(row.materials.get("rock"), 1);
  // An absent key answers with the given fallback.
  EXPECT_EQ(row.materials.get("cloth", -1), -1);
}

// Builds every table from the shipped data, with one file replaced, and answers the error.
std::string load_error(const std::string& file, const std::function<void(json&)>& change) {
  try {
    CfgTables tables(testing::patched_loader([&](std::string_view base, json& rows) {
      // The other tables pass through unchanged, so an error can be traced to this one change.
      if (base == file) change(rows);
    }));
  } catch (const ConfigError& e) {
    // Just ConfigError counts as a proper refusal. Another exception leaves the function and fails
    // the test.
    return e.what();
  }
  // An empty answer means the tables were built without an error.
  return "";
}

// Each case spoils one table in one way and lists fragments of the message it expects. Row numbers
// in messages count from 0, so r[1] is reported as "row 1".
TEST(ConfigTables, BrokenFilesNameFileRowAndColumn) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(json&)> change;
    // Each fragment must occur somewhere in the message; their order is not checked.
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"missing column",
       "vl_tbitem",
       [](json& r) { r[1].erase("price"); },
       {"vl_tbitem.json row 1", "missing column \"price\""}},
      {"text for an integer",
       "vl_tbbuilding",
       [](json& r) { r[0]["cost"] = "ten"; },
       {"vl_tbbuilding.json row 0 column \"cost\"", "expected an integer, found a text"}},
      {"number for a flag",
       "vl_tbitem",
       [](json& r) { r[2]["has_quality"] = 1; },
       {"vl_tbitem.json row 2 column \"has_quality\"", "flag"}},
      {"list element of the wrong kind",
       "vl_tbcrop",
       [](json& r) { r[0]["seasons"] = {"spring"}; },
       {"vl_tbcrop.json row 0 column \"seasons\"", "element 0", "integer"}},
      {"map pair with a number key",
       "vl_tbrecipe",
       [](json& r) { r[0]["materials"] = json::parse("[[1, 2]]"); },
       {"vl_tbrecipe.json row 0 column \"materials\"", "text key"}},
      {"map pair with one element",
       "vl_tbcanteendish",
       [](json& r) { r[0]["materials"] = json::parse(R"([["grain"]])"); },
       {"vl_tbcanteendish.json row 0 column \"materials\"", "[key, value] pair"}},
      {"row that is not an object",
       "vl_tbfish",
       [](json& r) { r[3] = "carp"; },
       {"vl_tbfish.json row 3", "expected an object"}},
      {"top level not an array",
       "vl_tbtech",
       [](json& r) { r = json::object(); },
       {"invalid table: vl_tbtech", "an object"}},
      {"global table with two rows",
       "vl_tbglobalconfig",
       [](json& r) { r.push_back(r[0]); },
       {"vl_tbglobalconfig", "table mode = one, but size != 1"}},
      {"global table with no row",
       "vl_tbglobalconfig",
       [](json& r) { r = json::array(); },
       {"table mode = one, but size != 1"}},
      {"short list",
       "vl_tbglobalconfig",
       [](json& r) { r[0]["monthly_rain_mm"].erase(11); },
       {"vl_tbglobalconfig.json row 0 column \"monthly_rain_mm\"", "at least 12", "found 11"}},
      {"short ore list",
       "vl_tbglobalconfig",
       [](json& r) { r[0]["mine_ores"] = {"ore"}; },
       {"column \"mine_ores\"", "at least 4"}},
      {"season without days",
       "vl_tbglobalconfig",
       [](json& r) { r[0]["season_days"] = 0; },
       {"column \"season_days\"", "below"}},
      {"raid of more foes than the board holds",
       "vl_tbraid",
       [](json& r) { r[0]["enemies"] = 13; },
       {"vl_tbraid.json", "column \"enemies\"", "above the highest allowed 12"}},
      {"integer out of range",
       "vl_tbitem",
       [](json& r) { r[0]["price"] = 1e30; },
       {"column \"price\"", "out of range"}},
      {"required row missing",
       "vl_tbground",
       [](json& r) { r.erase(4); },
       {"vl_tbground.json", "required row 4 is missing"}},
      {"required text row missing",
       "vl_tbcanteendish",
       [](json& r) {
         // Renames the row instead of erasing it, so the table keeps its size and just the
         // required id is gone. The search by id avoids relying on the row's position.
         for (std::size_t i = 0; i < r.size(); ++i)
           if (r[i]["id"] == "ration") r[i]["id"] = "old_ration";
       },
       {"required row \"ration\" is missing"}},
  };
  for (const Case& c : cases) {
    std::string error = load_error(c.file, c.change);
    // Leaves the whole test, so the cases after an accepted broken table do not run. The check
    // below goes on instead and lists all missing fragments of a message.
    ASSERT_FALSE(error.empty()) << c.what << ": loaded without error";
    for (const std::string& part : c.expected) {
      EXPECT_NE(error.find(part), std::string::npos)
          << c.what << ": \"" << error << "\" lacks \"" << part << "\"";
    }
  }
}

TEST(ConfigTables, ShippedLoaderRefusesMissingFilesAndKeepsTheLoadedTables) {
  try {
    ConfigDB::read_table("vl_nosuchtable");
    // Reached just when read_table returns without throwing.
    FAIL() << "a missing file was read";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("invalid table: vl_nosuchtable"), std::string::npos)
        << e.what();
  }
  const CfgTables* before = &ConfigDB::tables();
  // This loader gives an object where each table needs an array of rows, so building the new set
  // must fail.
  EXPECT_THROW(ConfigDB::install([](std::string_view) { return json::object(); }), ConfigError);
  // The same address shows the old set was not swapped out: install may replace it only after the
  // new one is complete.
  EXPECT_EQ(&ConfigDB::tables(), before);
  EXPECT_EQ(ConfigDB::cfg().hour_seconds, 42.0);
}

}  // namespace
}  // namespace vellmar
