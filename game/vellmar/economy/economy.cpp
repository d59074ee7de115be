// The economy ledger, the recipe index, technologies and the recipe sellers.
#include "game/vellmar/economy/economy.hpp"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Economy {
namespace {

using RecipeIndex =
    std::map<std::string, std::map<std::string, Materials, std::less<>>, std::less<>>;

// Keeps the village's economic progress and answers what can be made, is known and who sells it.
// It joins the configuration tables, from which init builds the index of station recipes, with the
// ledger under "economy" in the player record. Award and record_sale write through ledger, which
// creates missing parts; the const questions read what is there and take a missing part as no. The
// index is built on first use, and init has to run again before changed tables show in it.
RecipeIndex g_recipes;
bool g_ready = false;

bool station_scope(std::string_view scope) {
  return scope == "station" || scope == "pack_smith" || scope == "pack_workshop";
}

void ensure() {
  if (!g_ready) init();
}

// The row of a technology by id. Every resident's step asks for the granary's: the row last
// found is kept until the configuration is installed again.
const VlTech* tech_row(std::string_view id) {
  thread_local std::uint64_t generation = 0;
  thread_local std::string last;
  thread_local const VlTech* row = nullptr;
  const std::uint64_t now = ConfigDB::generation();
  // A changed generation or another id forces a new lookup. A null answer is kept too, so an
  // unknown id is not searched for again in a row. Each thread has its own copy, so no lock is
  // needed.
  if (generation != now || last != id) {
    row = ConfigDB::tables().tbTech.get_item(id);
    last.assign(id);
    generation = ConfigDB::generation();
  }
  return row;
}

// Unlike ledger, this never creates anything, so it works on a const village. It answers null if
// the book or the part is missing.
const engine::Value* ledger_part(const Village& village, std::string_view key) {
  const engine::Value* book = engine::find(village.player, "economy");
  return book != nullptr ? engine::find(*book, key) : nullptr;
}

}  // namespace

void init() {
  // Clearing first keeps recipes of an earlier configuration from lingering. Among rows with the
  // same station and output the last one wins.
  g_recipes.clear();
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (!station_scope(row.scope)) continue;
    Materials materials;
    for (const auto& [item, amount] : row.materials) materials[item] = amount;
    g_recipes[row.station][row.output] = std::move(materials);
  }
  g_ready = true;
}

// init refills this same map, so references to its entries must not be held across another init.
const RecipeIndex& RECIPES() {
  ensure();
  return g_recipes;
}

const std::map<std::string, std::string, std::less<>>& SHOPS() {
  static const std::map<std::string, std::string, std::less<>> shops = {
      {"timber", "timber"}, {"quarry", "pottery"}, {"kiln", "pottery"}, {"pasture", "cloth"},
      {"weaver", "cloth"},  {"workshop", "cloth"}, {"smith", "smith"},  {"armory", "smith"}};
  return shops;
}

// Brings the book into shape on each call: a missing part, or one of the wrong type, becomes
// empty, while sound parts stay untouched.
EconomyLedgerRecord& ledger(Village& village) {
  engine::Value& book = village.player["economy"];
  if (!book.is_object()) book = engine::Value::object();
  for (const char* key : {"achieved", "sales"}) {
    if (!book[key].is_object()) book[key] = engine::Value::object();
  }
  for (const char* key : {"tech", "recipes"}) {
    if (!book[key].is_array()) book[key] = engine::Value::array();
  }
  return book;
}

void award(Village& village, std::string_view key) {
  engine::Value& done = ledger(village)["achieved"];
  const std::string k(key);
  // The first day is kept: an award on day 3 repeated on day 9 still says 3.
  if (!done.contains(k)) done[k] = {{"day", village.day}};
}

bool achieved(const Village& village, std::string_view key) {
  const engine::Value* done = ledger_part(village, "achieved");
  return done != nullptr && engine::has(*done, key);
}

// A technology counts as learned if the ledger lists it, or if its achievement is reached and its
// building, when it names one, was ever built or stands now. For a kiln the key looked up is
// "built_kiln".
bool learned(const Village& village, std::string_view tech_id) {
  // Asked for every resident in every step: the ledger is found once.
  const engine::Value* book = engine::find(village.player, "economy");
  const engine::Value* tech = book != nullptr ? engine::find(*book, "tech") : nullptr;
  if (tech != nullptr && tech->is_array()) {
    for (const engine::Value& id : *tech) {
      if (id.is_string() && id.get_ref<const std::string&>() == tech_id) return true;
    }
  }
  const VlTech* row = tech_row(tech_id);
  const engine::Value* done = book != nullptr ? engine::find(*book, "achieved") : nullptr;
  if (row == nullptr || done == nullptr || !engine::has(*done, row->achievement)) return false;
  if (row->building.empty() || engine::has(*done, "built_" + row->building)) return true;
  return !village.sites(row->building).empty();
}

bool owns(const Village& village, const VlRecipe* recipe) {
  if (recipe == nullptr) return false;
  const engine::Value* bought = ledger_part(village, "recipes");
  if (bought == nullptr || !bought->is_array()) return false;
  return std::any_of(bought->begin(), bought->end(), [recipe](const engine::Value& id) {
    return id.is_string() && id.get<std::string>() == recipe->id;
  });
}

// Searches all scopes, not just those in the index, and returns the first match or null, which
// owns takes as not owned.
const VlRecipe* recipe_for(std::string_view station, std::string_view item) {
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (row.station == station && row.output == item) return &row;
  }
  return nullptr;
}

bool knows(const Village& village, std::string_view station, std::string_view item) {
  return owns(village, recipe_for(station, item));
}

bool has_recipes(std::string_view kind) {
  const auto it = RECIPES().find(kind);
  return it != RECIPES().end() && !it->second.empty();
}

// The output decides before the station does: a wood_axe goes to timber even if its station is the
// smith. Stations without a shop fall to "goods".
std::string seller(const VlRecipe& recipe) {
  if (recipe.output == "fishing_rod") return "fish";
  if (recipe.scope == "meal" || recipe.output == "grain" || recipe.output == "ration") {
    return "food";
  }
  if (recipe.output == "wood_axe" || recipe.output == "wood_pick") return "timber";
  const auto it = SHOPS().find(recipe.station);
  return it != SHOPS().end() ? it->second : "goods";
}

// Answers the key of the reason that holds the recipe back, or an empty text if nothing does.
std::string recipe_requirement(const Village& village, const VlRecipe& recipe) {
  if (recipe.output == "fishing_rod" && !engine::get_bool(village.player, "received_rod")) {
    return village.day <= 1 ? "TRADE_ROD_TOMORROW" : "TRADE_ROD_FIRST";
  }
  if (recipe.id == "kiln_bronze" && Quests::count(village, "smith_lesson") == 0) {
    return "TRADE_ORE_LESSON";
  }
  return "";
}

void record_sale(Village& village, std::int64_t coins) {
  engine::Value& sales = ledger(village)["sales"];
  const std::string today = std::to_string(village.day);
  // Sales add up per day under the day as text; a day without an entry starts at 0, so 40 and then
  // 25 give 65.
  sales[today] = engine::get_int(sales, today) + coins;
}

void finish_batch(BuildingRecord& house) {
  house.erase("batch");
  const engine::Value* queue = engine::find(house, "queue");
  const std::int64_t n = queue && queue->is_array() ? static_cast<std::int64_t>(queue->size()) : 0;
  // The cursor wraps around: in a queue of 3 it goes from 2 to 0. An empty or missing queue sets
  // it to 0, which also avoids a division by zero.
  house["cursor"] = n > 0 ? (engine::get_int(house, "cursor") + 1) % n : 0;
}

// A site without a building is passed over silently.
void finish_batch(Village& village, int site) {
  if (BuildingRecord* house = village.house(site)) finish_batch(*house);
}

}  // namespace vellmar::Economy
