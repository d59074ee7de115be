// Town prices, the day's selling prices, display names and titles, and purchases.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar::Economy {
namespace {

// Products of reals carry binary noise (20 x 1.35 is a hair above 27); a price is rounded up
// only when it is above a whole number by more than that noise.
std::int64_t round_up(double value) { return static_cast<std::int64_t>(std::ceil(value - 1e-9)); }
// Halves round away from zero, so 48.5 becomes 49. Unlike round_up there is no allowance for
// binary noise, which shifts the result only when a product lands right beside a half.
std::int64_t nearest(double value) { return static_cast<std::int64_t>(std::llround(value)); }

// Recipes whose titles are written out; the others are built from their output's name.
constexpr std::array<std::string_view, 19> NAMED_RECIPES = {
    "timber_wood",        "quarry_rock",     "quarry_ore",      "pasture_wool",
    "kiln_charcoal",      "kiln_iron",       "kiln_bronze",     "kiln_steel",
    "weaver_cloth",       "manor_wood_axe",  "manor_wood_pick", "manor_fishing_rod",
    "manor_jade_pendant", "manor_sachet",    "manor_grain",     "manor_ration",
    "smith_bow",          "pack_reed_arrow", "pack_fang_arrow"};

std::string upper(std::string_view text) {
  std::string out(text);
  // The lambda takes an unsigned char because std::toupper is undefined for negative values, which
  // a plain char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// The order of the tests matters: scope is looked at before station, so a meal gets the meal
// pattern whichever station makes it. A station not listed here falls through to the craft
// pattern.
std::string_view pattern_key(const VlRecipe& recipe) {
  if (recipe.scope == "meal") return "RECIPE_PATTERN_MEAL";
  if (recipe.station == "armory") return "RECIPE_PATTERN_ARMORY";
  if (recipe.station == "workshop") return "RECIPE_PATTERN_WORKSHOP";
  if (recipe.station == "smith") return "RECIPE_PATTERN_SMITH";
  return "RECIPE_PATTERN_CRAFT";
}

}  // namespace

// A missing row and a price of 0 or less both give 1, so callers can multiply the result without a
// zero check of their own.
std::int64_t market_base(std::string_view item) {
  const VlItem* row = ConfigDB::tables().tbItem.get_item(item);
  return row != nullptr && row->price > 0 ? row->price : 1;
}

// With base 20 and a markup of 1.35 the product rounds to 27, which beats the minimum of 21. With
// base 10 and a markup of 1.0 the product is only 10 and the minimum of 11 applies, so the town
// price stays above the base even where a shop's markup adds nothing. An unknown shop uses
// DEFAULT_MARKUP: base 10 gives 14.5, rounded up to 15.
std::int64_t town_price(const Village&, std::string_view item, std::string_view shop) {
  const std::int64_t base = std::max<std::int64_t>(1, market_base(item));
  const VlTownShop* row = ConfigDB::tables().tbTownShop.get_item(shop);
  const double markup = row != nullptr ? row->markup : DEFAULT_MARKUP;
  return std::max(base + 1, round_up(static_cast<double>(base) * markup));
}

// The price follows one unit of the recipe's output as priced by the shop that sells the recipe,
// so changing that shop's markup also moves its recipe prices. At a town price of 27 and a
// multiplier of 2.5 the product 67.5 becomes 68, unless recipe_min_price is higher.
std::int64_t recipe_price(const Village& village, const VlRecipe& recipe) {
  const double price = static_cast<double>(town_price(village, recipe.output, seller(recipe))) *
                       ConfigDB::cfg().recipe_price_multiplier;
  return std::max(ConfigDB::cfg().recipe_min_price, nearest(price));
}

std::int64_t sale_price(const Village& village, std::string_view item, std::int64_t day,
                        int stars) {
  const std::int64_t base = market_base(item);
  // The roll depends on nothing but the item and the day, so asking again on the same day gives
  // the same price, and no roll has to be stored.
  const std::uint32_t roll =
      engine::stable_hash_of({engine::Value(std::string(item)), engine::Value(day)});
  // The remainder is 0 to 20, so the percentage runs from 90 to 110.
  std::int64_t percent = 90 + static_cast<std::int64_t>(roll % 21U);
  // Trade only lifts the poor days: 93 becomes 100, while 107 stays 107.
  if (learned(village, "trade")) percent = std::max<std::int64_t>(100, percent);
  const std::string skill = Skills::sale_skill(village, item);
  const double bonus = skill.empty() ? 0.0 : Skills::bonus(village.player, skill, 1);
  // Base and percentage are multiplied as integers before the division. Base 50 at 97 percent with
  // no bonus is 48.5, which becomes 49; a bonus of 0.1 makes it 53.35, hence 53.
  const double worth = static_cast<double>(base * percent) / 100.0 * (1.0 + bonus);
  const std::int64_t ordinary = std::max<std::int64_t>(1, nearest(worth));
  if (stars <= 0) return ordinary;
  const int level = std::min(stars, 3);
  const std::vector<double>& factors = ConfigDB::cfg().quality_multipliers;
  // The star count itself is the index, so entries 1 to 3 are read and entry 0 is not. A list too
  // short for the level gives factor 1.0 instead of a read past its end.
  const double factor = static_cast<std::size_t>(level) < factors.size() ? factors[level] : 1.0;
  // Each star is worth at least one extra coin. An ordinary price of 3 with two stars and a factor
  // of 1.25 gives 4 by multiplication, but the minimum of 3 + 2 makes it 5.
  return std::max(ordinary + level, nearest(static_cast<double>(ordinary) * factor));
}

std::string result_name(std::string_view item) {
  // Crop varieties are asked first, so their name wins when the catalog lists the same id.
  if (const Crops::Variety* crop = Crops::variety(item)) return crop->name;
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : std::string(item);
}

std::string recipe_title(const VlRecipe* recipe) {
  if (recipe == nullptr) return "";
  // Any locale that begins with "en" is served by the "en" texts, and every other one by the
  // default locale.
  const std::string_view locale =
      engine::locale().rfind("en", 0) == 0 ? std::string_view("en") : engine::DEFAULT_LOCALE;
  if (std::find(NAMED_RECIPES.begin(), NAMED_RECIPES.end(), recipe->id) != NAMED_RECIPES.end()) {
    // The key is built from the id, so "kiln_iron" needs a text under RECIPE_TITLE_KILN_IRON. An
    // id added to NAMED_RECIPES needs its text as well.
    return engine::tr_in(locale, "RECIPE_TITLE_" + upper(recipe->id));
  }
  return engine::format(engine::tr_in(locale, pattern_key(*recipe)), {result_name(recipe->output)});
}

// The checks run from counter to coins and the first failure chooses the message. Nothing is
// written until all have passed, so keep new checks above the payment.
Result buy_recipe(Village& village, std::string_view shop, const VlRecipe& recipe) {
  if (seller(recipe) != shop) return {false, "TRADE_RECIPE_COUNTER"};
  if (owns(village, &recipe)) return {false, "TRADE_RECIPE_KNOWN"};
  if (std::string why = recipe_requirement(village, recipe); !why.empty()) {
    return {false, std::move(why)};
  }
  const std::int64_t price = recipe_price(village, recipe);
  if (village.copper < price) return {false, "TRADE_SHORT_COINS"};
  cash_change(village, "cost", -price);
  ledger(village)["recipes"].push_back(recipe.id);
  return {true, "TRADE_RECIPE_LEARNED", {recipe_title(&recipe)}};
}

Result buy_item(Village& village, std::string_view item, std::int64_t price) {
  // A price of 0 or less is refused before the payment, where a negative one would turn the cost
  // into a gain.
  if (price <= 0) return {false, "TRADE_UNAVAILABLE"};
  if (village.copper < price) return {false, "TRADE_SHORT_COINS"};
  // The item goes into the bag before the coins are taken, so a full bag ends the purchase without
  // a refund. The coins were already checked above.
  if (!player_add_item(village, item)) return {false, "TRADE_BAG_FULL"};
  cash_change(village, "cost", -price);
  return {true, "TRADE_ITEM_BOUGHT", {result_name(item)}};
}

}  // namespace vellmar::Economy
