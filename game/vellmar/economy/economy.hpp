// Economy: the village's ledger, the recipe tables, town prices, the day's selling prices and
// purchases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/vellmar/generated/code/vl_forward.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Economy {

// The ledger in the player record under "economy": "achieved" (key -> {"day"}), "tech" (ids),
// "recipes" (bought ids in order of purchase) and "sales" (day as decimal text -> coins).
using EconomyLedgerRecord = engine::Value;

// Materials of one batch: item -> units.
using Materials = std::map<std::string, std::int64_t, std::less<>>;

// Station kind -> output item -> materials, from the recipe rows made at stations and packs
// (a later row with the same station and output replaces an earlier one).
const std::map<std::string, std::map<std::string, Materials, std::less<>>, std::less<>>& RECIPES();
// Station kind -> the town shop that sells its recipes.
const std::map<std::string, std::string, std::less<>>& SHOPS();
// Markup of a shop without a row of its own.
inline constexpr double DEFAULT_MARKUP = 1.45;
// Refills the recipe index from the configuration (it fills itself on first use otherwise).
void init();

// The ledger, created with its four keys empty when missing or ill-typed.
EconomyLedgerRecord& ledger(Village& village);
// Records the achievement with today's day unless it is already there.
void award(Village& village, std::string_view key);
bool achieved(const Village& village, std::string_view key);
// The technology counts as learned: granted outright, or its achievement reached and its
// building built (or standing intact), or no building asked.
bool learned(const Village& village, std::string_view tech_id);
// The recipe's id is among the bought recipes.
bool owns(const Village& village, const VlRecipe* recipe);
// The first recipe row, in table order, with that station and output; nullptr when none.
const VlRecipe* recipe_for(std::string_view station, std::string_view item);
bool knows(const Village& village, std::string_view station, std::string_view item);
// The building kind has production recipes.
bool has_recipes(std::string_view kind);
// The town shop that sells the recipe.
std::string seller(const VlRecipe& recipe);
// Why the recipe cannot be bought yet (a translation key), or "".
std::string recipe_requirement(const Village& village, const VlRecipe& recipe);

// The item table's price of the item, 1 when it has none.
std::int64_t market_base(std::string_view item);
// The town's price: max(base + 1, base x the shop's markup rounded up).
std::int64_t town_price(const Village& village, std::string_view item,
                        std::string_view shop = "goods");
std::int64_t recipe_price(const Village& village, const VlRecipe& recipe);
// The price the village gets for one unit sold on `day`, with `stars` of quality (0 to 3).
std::int64_t sale_price(const Village& village, std::string_view item, std::int64_t day,
                        int stars = 0);
// Adds coins to today's sales entry of the ledger.
void record_sale(Village& village, std::int64_t coins);

// The display name of a crop variety or item, else the id itself.
std::string result_name(std::string_view item);
// The recipe's title in the current language ("" for no row).
std::string recipe_title(const VlRecipe* recipe);

// Ends the building's batch and moves its production queue's cursor on to the next entry.
void finish_batch(BuildingRecord& house);
void finish_batch(Village& village, int site);

// Purchases; a refusal pays and changes nothing.
Result buy_recipe(Village& village, std::string_view shop, const VlRecipe& recipe);
Result buy_item(Village& village, std::string_view item, std::int64_t price);

}  // namespace vellmar::Economy
