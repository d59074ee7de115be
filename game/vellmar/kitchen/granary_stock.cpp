// The granary's reckoning of produce, meals and the days they last.
#include "game/vellmar/kitchen/granary_stock.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/village/field_lots.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Granary {
namespace {

using Pantry = std::map<std::string, std::int64_t, std::less<>>;

// Null stands for a missing board, a board without pieces and pieces that are no array, so callers
// need a single check.
const engine::Value* pieces_of(const engine::Value* board) {
  const engine::Value* pieces = board != nullptr ? engine::find(*board, "pieces") : nullptr;
  return pieces != nullptr && pieces->is_array() ? pieces : nullptr;
}

// A piece without an amount is one unit; a negative amount counts as zero and cannot lower a
// total.
std::int64_t units(const engine::Value& piece) {
  return std::max<std::int64_t>(0, engine::get_int(piece, "amount", 1));
}

std::int64_t stock_of(const Pantry& pantry, std::string_view item) {
  // Unlike operator[], find() adds no entry for an item that is not in stock, and std::less<> lets
  // it take the string_view as it is.
  const auto it = pantry.find(item);
  return it == pantry.end() ? 0 : it->second;
}

}  // namespace

LocalStock local_counts(const ItemGridRecord& board) {
  LocalStock out;
  const engine::Value* pieces = pieces_of(&board);
  if (pieces == nullptr) return out;
  for (const engine::Value& piece : *pieces) {
    const std::string item = engine::get_text(piece, "item");
    // Tested before is_produce(), so an item with this prefix is counted once, as seed.
    if (item.starts_with("seed_")) {
      out.seeds += units(piece);
    } else if (Fields::is_produce(item)) {
      out.produce += units(piece);
    }
  }
  return out;
}

std::string local_stock(const ItemGridRecord& board) {
  const LocalStock counts = local_counts(board);
  return engine::format(engine::tr("GRAIN_STOCK"), {counts.produce, counts.seeds});
}

// Pools the stores into local maps, mills the paddy, lets the dishes use up the pantry, then turns
// all meals into hunger points and divides them by the daily loss. The milling has to come before
// the dishes, or its grain could not be cooked.
Estimate estimate(const Village& village) {
  Estimate out;
  Pantry pantry;  // units of every other item in the stores
  Pantry meals;   // meal units per dish, stored and still to be cooked
  const std::vector<int> kitchens = village.sites("canteen");
  out.kitchen = !kitchens.empty();
  // Both calls fill the same pantry and meals, so goods in a warehouse count for cooking like
  // those in a canteen; only the meal totals are kept apart.
  const auto read = [&](const std::vector<int>& sites, std::int64_t& meal_total) {
    for (const int site : sites) {
      const BuildingRecord* house = village.house(site);
      const engine::Value* pieces =
          house != nullptr ? pieces_of(engine::find(*house, "grid")) : nullptr;
      if (pieces == nullptr) continue;
      for (const engine::Value& piece : *pieces) {
        const std::string item = engine::get_text(piece, "item");
        if (item.empty()) continue;
        if (Canteen::is_meal(item)) {
          meal_total += units(piece);
          meals[item] += units(piece);
        } else {
          pantry[item] += units(piece);
        }
      }
    }
  };
  read(kitchens, out.ready);
  read(village.sites("warehouse"), out.held);

  // Paddy is hulled in whole batches; what is short of a batch stays paddy.
  if (const VlRecipe* hulling = ConfigDB::tables().tbRecipe.get_item("manor_grain")) {
    const std::int64_t per = hulling->materials.get("paddy");
    if (per > 0) {
      // Whole-number division: at 3 paddy a batch, 10 paddy make 3 batches, 9 are used and 1
      // stays.
      const std::int64_t batches = stock_of(pantry, "paddy") / per;
      pantry["grain"] += batches * hulling->output_count;
      pantry["paddy"] -= batches * per;
      out.paddy = batches * per;
    }
  }

  // Earlier dishes of the menu take the ingredients first.
  for (const Canteen::MenuEntry* dish : Canteen::unlocked_entries(village)) {
    if (dish->materials.empty()) continue;
    // A material listed without an amount limits nothing (the table's way of naming a tool).
    std::int64_t batches = -1;
    for (const auto& [item, amount] : dish->materials) {
      if (amount <= 0) continue;
      const std::int64_t can = stock_of(pantry, item) / amount;
      // -1 means no limit found yet. Stock of 7 at 2 each sets 3 batches; a second material with 2
      // at 1 each lowers that to 2.
      batches = batches < 0 ? can : std::min(batches, can);
    }
    // Still -1 when no material had an amount: such a dish adds nothing, where it would otherwise
    // have no limit.
    if (batches <= 0) continue;
    for (const auto& [item, amount] : dish->materials) {
      if (amount > 0) pantry[item] -= batches * amount;
    }
    out.potential += batches * dish->servings;
    meals[dish->id] += batches * dish->servings;
  }

  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // A resident who eats at the trigger has only this much room up to 100. With a trigger of 40, a
  // dish worth 70 counts as 60.
  const double cap = 100.0 - static_cast<double>(cfg.canteen_hunger_trigger);
  double fullness = 0.0;
  for (const auto& [item, count] : meals) {
    const Canteen::MenuEntry* dish = Canteen::entry_for(item);
    if (dish == nullptr) continue;
    fullness += static_cast<double>(count) * std::max(0.0, std::min(cap, dish->hunger));
  }

  out.people = village.people.is_array() ? static_cast<std::int64_t>(village.people.size()) : 0;
  const double decay = static_cast<double>(Economy::learned(village, "granary")
                                               ? cfg.canteen_hunger_decay_granary
                                               : cfg.canteen_hunger_decay_base);
  out.demand = static_cast<double>(out.people) * decay;
  // Without a canteen the food lasts 0 days, however much the warehouses hold.
  out.days = out.demand > 0.0 && out.kitchen ? fullness / out.demand : 0.0;
  // Demand divided by the average worth of a meal. With 10 meals worth 300 points and a demand of
  // 60, the food lasts 5 days at 2 meals a day.
  out.daily = fullness > 0.0
                  ? static_cast<double>(out.ready + out.held + out.potential) * out.demand / fullness
                  : 0.0;
  return out;
}

}  // namespace vellmar::Granary
