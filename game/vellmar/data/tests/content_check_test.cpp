// Checks of the shipped content: data cross-references, ids the code relies on, translations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/fish_rows.hpp"
#include "game/vellmar/generated/code/schema_info.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Ids that code names in constants. Add to these lists when new code names an id.
const std::vector<std::string> CODE_ITEMS = {
    "wood",       "rock",         "grain",        "paddy",       "copper_ore",   "ore",
    "iron",       "bronze",       "charcoal",     "cloth",       "wool",         "hay",
    "wild_fruit", "ration",       "steamed_rice", "wheat_bun",   "soybean",      "wheat",
    "millet",     "seed_rice",    "seed_wheat",   "seed_millet", "seed_soybean", "seed_wild",
    "hoe",        "scythe",       "watering_can", "fishing_rod", "wood_axe",     "iron_axe",
    "wood_pick",  "iron_pick",    "sword",        "blade",       "bow",          "reed_arrow",
    "fang_arrow", "helm",         "crest_helm",   "cap",         "straw",        "armor",
    "gear",       "jade_pendant", "sachet",       "pack_cloth",  "pack_hide",    "pack_travel",
    "crucian",    "fang",         "bristle",      "shed_antler", "bronze_blade", "steel_blade"};
// Looked up in tbBuilding by IdsNamedByCodeExist, which asks that the row exists and nothing about
// its contents.
const std::vector<std::string> CODE_BUILDINGS = {
    "manor",  "farm",    "home",         "mine",      "warehouse",  "locker",
    "market", "armory",  "workshop",     "canteen",   "restaurant", "inn",
    "clinic", "timber",  "quarry",       "pasture",   "weaver",     "smith",
    "kiln",   "freight", "water_pestle", "irrigator", "earth",      "stone",
    "ditch",  "fill",    "bridge",       "arch",      "wall",       "academy"};
// Recipes have their own table, so "weaver_cloth" here and the item "cloth" above are checked
// apart.
const std::vector<std::string> CODE_RECIPES = {
    "timber_wood",        "quarry_rock",     "quarry_ore",      "pasture_wool",
    "kiln_charcoal",      "kiln_iron",       "kiln_bronze",     "kiln_steel",
    "weaver_cloth",       "manor_wood_axe",  "manor_wood_pick", "manor_fishing_rod",
    "manor_jade_pendant", "manor_sachet",    "manor_grain",     "manor_ration",
    "smith_bow",          "pack_reed_arrow", "pack_fang_arrow"};
// A crop also needs a seed item named after it, such as "seed_rice" for "rice".
// RowsReferToRowsThatExist checks that for all crop rows.
const std::vector<std::string> CODE_CROPS = {"rice",     "wheat",          "broad_bean", "cucumber",
                                             "eggplant", "millet",         "soybean",    "radish",
                                             "spinach",  "winter_cabbage", "mustard"};
const std::vector<std::string> CODE_SHOPS = {"timber", "pottery", "cloth", "smith", "seeds",
                                             "food",   "fish",    "goods", "morning_grain"};
const std::vector<std::string> CODE_TECHS = {"trade", "granary"};
// Ids of tbProficiency, the table that a recipe's skill and a resource node's xp_skill also point
// to.
const std::vector<std::string> CODE_SKILLS = {"farm", "wood", "stone", "craft", "fish", "combat"};
// These are not rows of a table; they are searched in the local_traits list of the global
// configuration. Keep them in lower-case ASCII, as code_keys builds translation keys from them.
const std::vector<std::string> CODE_TRAITS = {"farming", "crafting", "hauling", "archery",
                                              "sturdy"};
// Ids of tbResourceNode, which the failure messages call spots.
const std::vector<std::string> CODE_SPOTS = {"tree", "bamboo", "bush", "outcrop", "weed"};
// Translation keys that code names.
std::vector<std::string> code_keys() {
  std::vector<std::string> keys = {"CLOCK_DATE_LONG"};
  // Taking the keys from Calendar's own arrays means a season or fair key added there is checked
  // without a change here.
  for (auto k : Calendar::SEASON_KEYS) keys.emplace_back(k);
  for (auto k : Calendar::FAIR_KEYS) keys.emplace_back(k);
  for (const std::string& trait : CODE_TRAITS) {
    std::string key = "TRAIT_";
    // Letters a to z move to capitals and other characters stay, so "farming" gives TRAIT_FARMING.
    // The arithmetic yields an int, hence the cast.
    for (char c : trait) key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    keys.push_back(key);
  }
  return keys;
}

// The has_translation checks loop over this list. The comparison of keys and placeholders at the
// end names its two languages itself, so a third one needs work in both places.
const char* LOCALES[] = {"zh_CN", "en"};

// The shipped translations are loaded once for the whole suite, as its cases only read them. The
// reference t is bound when a test object is made, so code that must see tables exchanged during a
// case has to ask ConfigDB again.
class ContentCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_shipped_translations(); }
  const CfgTables& t = ConfigDB::tables();
};

// Row ids are text in some tables and integers in others, and reading a number as a string would
// throw. The integer 3 becomes "3", as in data.ground.3.title.
std::string key_text(const json& id) {
  return id.is_string() ? id.get<std::string>() : std::to_string(id.get<std::int64_t>());
}

TEST_F(ContentCheck, EveryDisplayTextExistsInBothLanguages) {
  for (const TableInfo& table : schema_tables()) {
    if (table.display_name.empty()) continue;
    // Works on the raw JSON because the schema gives columns by name.
    json rows = ConfigDB::read_table(table.file);
    for (const json& row : rows) {
      for (const ColumnInfo& col : table.columns) {
        // The display flag is tested first, since get<std::string>() throws on a number column. An
        // empty column shows nothing, so it needs no translation.
        if (!col.display || row.at(std::string(col.name)).get<std::string>().empty()) continue;
        std::string key =
            ConfigDB::display_key(table.display_name, key_text(row.at("id")), col.name);
        for (const char* locale : LOCALES)
          EXPECT_TRUE(engine::has_translation(locale, key)) << locale << " " << key;
      }
    }
  }
}

// The loader cuts decimals toward zero, so a 2.9 in an integer column would quietly load as 2.
// This check on the raw JSON catches such a value in the shipped data.
TEST_F(ContentCheck, IntegerColumnsAreWrittenAsIntegers) {
  // True for signed and unsigned JSON integers, false for 3.0 even though its value is whole.
  auto whole = [](const json& v) { return v.is_number_integer(); };
  for (const TableInfo& table : schema_tables()) {
    json rows = ConfigDB::read_table(table.file);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (const ColumnInfo& col : table.columns) {
        const json& v = rows[i].at(std::string(col.name));
        std::string where =
            std::string(table.file) + " row " + std::to_string(i) + " " + std::string(col.name);
        if (col.kind == ColumnKind::INTEGER) {
          EXPECT_TRUE(whole(v)) << where << " = " << v;
        } else if (col.kind == ColumnKind::INTEGER_LIST) {
          for (const json& e : v) EXPECT_TRUE(whole(e)) << where << " holds " << e;
        } else if (col.kind == ColumnKind::COUNT_MAP) {
          // The loader ignores a third element in a pair; here exactly two are allowed. The size
          // is tested first because pair[1] needs a second element to exist.
          for (const json& pair : v)
            EXPECT_TRUE(pair.size() == 2 && whole(pair[1])) << where << " holds " << pair;
        }
      }
    }
  }
}

// Works from code to data: a listed id must have its row, while rows that no list names are fine.
TEST_F(ContentCheck, IdsNamedByCodeExist) {
  for (const auto& id : CODE_ITEMS) EXPECT_NE(t.tbItem.get_item(id), nullptr) << "item " << id;
  for (const auto& id : CODE_BUILDINGS)
    EXPECT_NE(t.tbBuilding.get_item(id), nullptr) << "building " << id;
  for (const auto& id : CODE_RECIPES)
    EXPECT_NE(t.tbRecipe.get_item(id), nullptr) << "recipe " << id;
  for (const auto& id : CODE_CROPS) EXPECT_NE(t.tbCrop.get_item(id), nullptr) << "crop " << id;
  for (const auto& id : CODE_SHOPS) EXPECT_NE(t.tbTownShop.get_item(id), nullptr) << "shop " << id;
  for (const auto& id : CODE_TECHS) EXPECT_NE(t.tbTech.get_item(id), nullptr) << "tech " << id;
  for (const auto& id : CODE_SKILLS)
    EXPECT_NE(t.tbProficiency.get_item(id), nullptr) << "skill " << id;
  for (const auto& id : CODE_SPOTS)
    EXPECT_NE(t.tbResourceNode.get_item(id), nullptr) << "spot " << id;
  const auto& traits = ConfigDB::cfg().local_traits;
  for (const auto& id : CODE_TRAITS)
    EXPECT_NE(std::find(traits.begin(), traits.end(), id), traits.end()) << "trait " << id;
  for (const std::string& key : code_keys())
    for (const char* locale : LOCALES)
      EXPECT_TRUE(engine::has_translation(locale, key)) << locale << " " << key;
}

// Follows the columns that name a row of another table and looks the id up there. The checks do
// not stop at a failure, so one run lists all the broken references.
TEST_F(ContentCheck, RowsReferToRowsThatExist) {
  // The text in where names the row that holds the reference, as the unknown id alone would not
  // tell where to look.
  auto item = [&](const std::string& id, const std::string& where) {
    EXPECT_NE(t.tbItem.get_item(id), nullptr)
        << where << " names the unknown item \"" << id << "\"";
  };
  // For columns that may be empty, meaning no item. Columns passed straight to item() have to name
  // a row.
  auto optional_item = [&](const std::string& id, const std::string& where) {
    if (!id.empty()) item(id, where);
  };
  auto building = [&](const std::string& id, const std::string& where) {
    EXPECT_NE(t.tbBuilding.get_item(id), nullptr)
        << where << " names the unknown building \"" << id << "\"";
  };
  for (const VlBuilding& b : t.tbBuilding.get_data_list()) {
    optional_item(b.product, "building " + b.id);
    optional_item(b.input_item, "building " + b.id);
  }
  // "default" is a fixed word for an upgrade's kind and not a building id, so it is let through.
  for (const VlBuildingUpgrade& u : t.tbBuildingUpgrade.get_data_list())
    if (u.kind != "default") building(u.kind, "upgrade " + u.id);
  for (const VlRecipe& r : t.tbRecipe.get_data_list()) {
    building(r.station, "recipe " + r.id);
    item(r.output, "recipe " + r.id);
    // Checks the item ids alone; the counts are left unread.
    for (const auto& [m, n] : r.materials) item(m, "recipe " + r.id);
    EXPECT_NE(t.tbProficiency.get_item(r.skill), nullptr)
        << "recipe " << r.id << " skill " << r.skill;
  }
  for (const VlCrop& c : t.tbCrop.get_data_list()) {
    item(c.product, "crop " + c.id);
    item("seed_" + c.id, "crop " + c.id);
    for (auto s : c.seasons) EXPECT_TRUE(s >= 0 && s <= 3) << "crop " << c.id;
  }
  // A fish has no separate item column: its own id must also be an item id. The same goes for
  // dishes below.
  for (const VlFish& f : t.tbFish.get_data_list()) item(f.id, "fish " + f.id);
  for (const VlResourceNode& n : t.tbResourceNode.get_data_list()) {
    item(n.drop_item, "spot " + n.id);
    EXPECT_NE(t.tbProficiency.get_item(n.xp_skill), nullptr) << "spot " << n.id;
  }
  for (const VlTech& tech : t.tbTech.get_data_list())
    if (!tech.building.empty()) building(tech.building, "tech " + tech.id);
  for (const VlRaid& r : t.tbRaid.get_data_list()) optional_item(r.reward_item, "raid");
  for (const VlDefenseUnit& d : t.tbDefenseUnit.get_data_list())
    optional_item(d.item_id, "unit " + d.id);
  for (const VlTownShop& s : t.tbTownShop.get_data_list())
    for (const auto& id : s.stock_items) item(id, "shop " + s.id);
  for (const VlTownResident& r : t.tbTownResident.get_data_list()) {
    optional_item(r.favorite_gift, "resident " + r.id);
    EXPECT_TRUE(r.sex == "M" || r.sex == "F") << r.id;
    // Where each works is checked against the town's plots with the town's own tests.
  }
  for (const VlStory& s : t.tbStory.get_data_list())
    EXPECT_TRUE(s.prior.empty() || s.prior == "plant_crop" ||
                t.tbStory.get_item(s.prior) != nullptr)
        << "story " << s.id << " follows \"" << s.prior << "\"";
  for (const VlCommission& c : t.tbCommission.get_data_list()) {
    item(c.item, "commission " + c.id);
    // "board" is a fixed word that stands in place of a resident's id.
    EXPECT_TRUE(c.recipient == "board" || t.tbTownResident.get_item(c.recipient) != nullptr)
        << c.id;
  }
  for (const VlCanteenDish& d : t.tbCanteenDish.get_data_list()) {
    item(d.id, "dish " + d.id);
    EXPECT_TRUE(d.recipe_id.empty() || t.tbRecipe.get_item(d.recipe_id) != nullptr)
        << "dish " << d.id;
    for (const auto& [m, n] : d.materials) item(m, "dish " + d.id);
  }
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  for (const auto& id : cfg.starter_items) item(id, "starter_items");
  for (const auto& id : cfg.mine_ores) item(id, "mine_ores");
  // Covers the traits that the data offers, while code_keys covers those that code names. A trait
  // added to the data alone is caught here when its text is missing.
  for (const auto& id : cfg.local_traits) {
    std::string key = "TRAIT_";
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char ch : id) key += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const char* locale : LOCALES)
      EXPECT_TRUE(engine::has_translation(locale, key)) << locale << " " << key;
  }
}

// Every fish row names known waters and seasons 0 to 3; a bad row fails the check by name.
std::vector<std::string> fish_problems() {
  // Collects the messages instead of failing at once, so the test below can expect none for the
  // shipped rows and exact ones for bad rows.
  std::vector<std::string> out;
  // Asks ConfigDB on each call rather than keeping a reference, and so sees the changed tables of
  // the test below.
  for (const VlFish& f : ConfigDB::tables().tbFish.get_data_list()) {
    const std::string why = fish_row_problem(f);
    // An empty answer means there is nothing wrong with the row.
    if (!why.empty()) out.push_back(why);
  }
  return out;
}

// Proves first that the shipped rows pass, then that the check can fail, by adding two bad rows.
// Without the second half, a check that found nothing at all would go unnoticed.
TEST_F(ContentCheck, FishRowsNameKnownWatersAndSeasons) {
  EXPECT_EQ(fish_problems(), std::vector<std::string>{});
  EXPECT_EQ(t.tbFish.get_data_list().size(), 24u) << "one row a caught-fish model";
  // A named object, so that it still exists when fish_problems runs again below.
  testing::ConfigScope bad([](std::string_view base, json& rows) {
    if (base != "vl_tbfish") return;
    // Copies of good rows, so each differs from a valid one in its id and a single faulty column.
    // They are also independent of the array, which may move its elements during push_back.
    json lake = rows[0], late = rows[1];
    lake["id"] = "lake_carp";
    // The known water comes first, which shows that the check goes on past the first entry.
    lake["waters"] = json::array({"river", "lake"});
    late["id"] = "late_bream";
    // Season 3 is still allowed and 4 is not, which tests the upper limit from both sides.
    late["seasons"] = json::array({3, 4});
    rows.push_back(lake);
    rows.push_back(late);
  });
  // The messages come in row order, so the lake row, added first, is reported first.
  EXPECT_EQ(fish_problems(), (std::vector<std::string>{"fish lake_carp: unknown water \"lake\"",
                                                       "fish late_bream: season 4 outside 0 to 3"}));
}

// The raid rules address roles by index (0 blade fighter, 1 banner bearer, 2 archer) and take
// devices from the pack and the armory as items.
TEST_F(ContentCheck, TheUnitTableHoldsThreeRolesAndDevicesThatAreItems) {
  // Points at the rows themselves, which is fine as long as the table is not exchanged during this
  // case.
  std::vector<const VlDefenseUnit*> roles;
  std::set<std::string> device_items;
  for (const VlDefenseUnit& d : t.tbDefenseUnit.get_data_list()) {
    if (d.kind == "role") roles.push_back(&d);
    if (d.kind != "device") continue;
    EXPECT_NE(t.tbItem.get_item(d.item_id), nullptr) << "device " << d.id;
    // The second member of insert's result is false when the item is already in the set, so two
    // devices with one item are reported.
    EXPECT_TRUE(device_items.insert(d.item_id).second) << "device " << d.id << " shares its item";
    // These materials are ruled out as devices, so a stack of wood cannot pass for one.
    for (const char* material : {"wood", "rock", "charcoal"})
      EXPECT_NE(d.item_id, material) << d.id;
  }
  EXPECT_EQ(device_items.size(), 3u);
  // Position after sorting is what the rules use as index, not the order of rows in the data. The
  // stable sort keeps the data's order where sort_order is equal.
  std::stable_sort(roles.begin(), roles.end(),
                   [](auto* a, auto* b) { return a->sort_order < b->sort_order; });
  // Ends the case when a role is missing, as the lines below index the vector directly.
  ASSERT_EQ(roles.size(), 3u);
  EXPECT_EQ(roles[0]->id, "role_blade");
  EXPECT_EQ(roles[1]->id, "role_banner");
  EXPECT_EQ(roles[2]->id, "role_archer");
  EXPECT_FALSE(ConfigDB::cfg().local_names.empty());
}

// The mountain's floor population: a floor's record keeps one enemy bit per slot for 22 slots,
// and the density interpolates over a span it divides by.
TEST_F(ContentCheck, FloorPopulationFitsTheFloors) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  EXPECT_GT(cfg.range_density_span, 0.0);
  // Slots 0 to 21 have a bit; a 23rd enemy would have none. With the next two checks the limits
  // obey 0 <= min <= max <= 22.
  EXPECT_LE(cfg.range_enemy_max, 22);
  EXPECT_LE(cfg.range_enemy_min, cfg.range_enemy_max);
  EXPECT_GE(cfg.range_enemy_min, 0);
}

// Item and building rows must name an icon group that the atlas description knows, and their index
// must suit the kind of group: frames or an image with cells.
TEST_F(ContentCheck, IconsNameDescribedGroups) {
  json atlas;
  std::string why;
  ASSERT_EQ(engine::read_resource_json("game/vellmar/icon_atlases.json", atlas, &why),
            engine::Error::OK)
      << why;
  const json& groups = atlas.at("groups");
  auto check = [&](const std::string& what, const std::string& group, std::int64_t index) {
    auto g = groups.find(group);
    // Fatal because g is read right after. Inside a lambda it leaves just this call, so the next
    // row is still checked.
    ASSERT_NE(g, groups.end()) << what << " names the undescribed icon group \"" << group << "\"";
    if (g->contains("frames")) {
      // For a group of frames, -1 marks that no cell is chosen.
      EXPECT_EQ(index, -1) << what << ": a frame group has no cells";
    } else {
      EXPECT_GE(index, 0) << what << ": an image group needs a cell";
    }
  };
  for (const VlItem& i : t.tbItem.get_data_list())
    check("item " + i.id, i.icon_group, i.icon_index);
  for (const VlBuilding& b : t.tbBuilding.get_data_list())
    check("building " + b.id, b.icon_group, b.icon_index);
}

// The printf conversions of a template, in order ("%d%s" for "第%d年 %s").
std::string conversions(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    // Skips flags, width and precision, so "%02d" is kept whole and differs from "%d".
    while (j < text.size() &&
           std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos)
      ++j;
    if (j < text.size() &&
        std::string_view("sdiuxXfegc%").find(text[j]) != std::string_view::npos) {
      // "%%" prints a percent sign and takes no argument, so it adds nothing. The index still
      // moves to its second sign; otherwise "%%d" would be counted as "%d".
      if (text[j] != '%') out += text.substr(i, j - i + 1);
      i = j;
    }
  }
  return out;
}

// Merges all JSON files of one language into a single map and reports their names through files.
std::map<std::string, std::string> locale_texts(const std::string& locale,
                                                std::set<std::string>& files) {
  std::map<std::string, std::string> out;
  for (const std::string& path : engine::list_resources("i18n/" + locale, ".json")) {
    // Keeps the name without its folder, as the folder differs between languages and the two sets
    // are compared.
    files.insert(path.substr(path.rfind('/') + 1));
    json table;
    std::string why;
    EXPECT_EQ(engine::read_resource_json(path, table, &why), engine::Error::OK) << why;
    for (auto it = table.begin(); it != table.end(); ++it) {
      // Must come before the assignment below, which creates the key. After a duplicate the later
      // text stays.
      EXPECT_EQ(out.count(it.key()), 0u) << locale << " " << it.key() << " is defined twice";
      // A value that is not a string becomes empty, which the caller then reports as an empty
      // text.
      out[it.key()] = it.value().is_string() ? it.value().get<std::string>() : "";
    }
  }
  return out;
}

TEST_F(ContentCheck, BothLanguagesHaveTheSameKeysAndPlaceholders) {
  std::set<std::string> zh_files, en_files;
  auto zh = locale_texts("zh_CN", zh_files);
  auto en = locale_texts("en", en_files);
  EXPECT_EQ(zh_files, en_files);
  for (const auto& [key, text] : zh) {
    auto other = en.find(key);
    // ADD_FAILURE does not stop the test, so continue is needed before other is read below.
    if (other == en.end()) {
      ADD_FAILURE() << "en lacks " << key;
      continue;
    }
    EXPECT_FALSE(text.empty()) << "zh_CN " << key;
    EXPECT_FALSE(other->second.empty()) << "en " << key;
    // The order counts as well as the kinds: printf arguments are passed in a fixed order, so a
    // template with "%d" before "%s" must keep it in both languages.
    EXPECT_EQ(conversions(text), conversions(other->second)) << key;
  }
  // The loop above finds keys that en lacks; this one finds the reverse. Texts present in both are
  // already compared.
  for (const auto& [key, text] : en) EXPECT_TRUE(zh.count(key)) << "zh_CN lacks " << key;
}

}  // namespace
}  // namespace vellmar
