// Tilling checks, farms, the starter chest, manor crafting, waterworks queries and work bars.
#include "game/vellmar/labour/player_manor.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// One past the last site farm_at accepts, five runs of CELL_COUNT lots. If CELL_COUNT were 1000,
// sites 0 to 4999 would pass.
constexpr int LOTS_END = 5 * Land::CELL_COUNT;

// A negative site is answered false without a lookup, so farm_at can hand a negative answer of
// building_at straight in.
bool is_farm(const Village& village, int site) {
  const BuildingRecord* house = site >= 0 ? village.house(site) : nullptr;
  return house && engine::get_text(*house, "kind") == "farm";
}

// The first stack of the material, in the bag when it holds any, else in the hotbar.
const ItemPieceRecord* first_stack(const ItemGridRecord& bag, const ItemGridRecord& hotbar,
                                   std::string_view item) {
  // The bag is searched first, and craft_at_manor relies on that order when it picks the grid to
  // take from. The pointer leads into the grid itself and must not be used once the grid has
  // changed.
  for (const ItemGridRecord* grid : {&bag, &hotbar}) {
    const engine::Value* pieces = engine::find(*grid, "pieces");
    if (!pieces || !pieces->is_array()) continue;
    for (const engine::Value& piece : *pieces) {
      if (engine::get_text(piece, "item") == item) return &piece;
    }
  }
  return nullptr;
}

// Either a recipe of scope "meal" or a food that restores stamina or health. A food listed with
// zero for both is no meal, so crafting it does not count as cooking.
bool is_meal(const VlRecipe& recipe, std::string_view item) {
  if (recipe.scope == "meal") return true;
  const auto food = Rural::FOOD_ENERGY.find(item);
  return food != Rural::FOOD_ENERGY.end() && (food->second.stamina > 0 || food->second.health > 0);
}

}  // namespace

// Tries the site itself, then the building covering it, then the building covering its base cell.
// If CELL_COUNT were 1000, site 2007 would be tried as 2007, building_at(2007) and building_at(7).
// The answer is the farm's own site, which can differ from the one asked for.
int farm_at(const Village& village, int site) {
  if (site < 0 || site >= LOTS_END) return -1;
  if (is_farm(village, site)) return site;
  const int covering = village.building_at(site);
  if (is_farm(village, covering)) return covering;
  const int base = village.building_at(site % Land::CELL_COUNT);
  return is_farm(village, base) ? base : -1;
}

std::vector<std::pair<std::string, std::int64_t>> manor_ingredients(std::string_view item) {
  const VlRecipe* recipe = Economy::recipe_for("manor", item);
  if (!recipe) return {};
  return {recipe->materials.begin(), recipe->materials.end()};
}

bool manor_recipe_unlocked(const Village& village, std::string_view item) {
  return Economy::knows(village, "manor", item);
}

Result craft_at_manor(Village& village, std::string_view item) {
  if (!engine::get_bool(village.player, "inside_manor")) return {false, "MANOR_WORK_TABLE"};
  const VlRecipe* recipe = Economy::recipe_for("manor", item);
  if (!recipe) return {false, "MANOR_NO_RECIPE"};
  if (!Economy::knows(village, "manor", item)) return {false, "WORK_BUY_RECIPE"};
  // All taking and storing below works on these copies. An early return drops them, which is how a
  // refusal leaves the player's grids as they were.
  ItemGridRecord bag = village.player["bag"];
  ItemGridRecord hotbar = village.player["hotbar"];
  const ItemGridRecord hotbar_before = hotbar;
  engine::Value source = engine::Value::object();
  for (const auto& [material, need] : recipe->materials) {
    const int amount = static_cast<int>(need);
    // Counts what is left in the copies after the earlier materials were taken, so no unit is used
    // twice.
    if (Pack::carried(bag, hotbar, material) < amount) {
      return {false, "WORK_NEED_QUANTITY", {Economy::result_name(material), amount}};
    }
    int left = amount;
    if (item == "grain") {
      // Hand hulling: the grain keeps the quality and harvest of the first stack of paddy.
      const ItemPieceRecord* first = first_stack(bag, hotbar, material);
      if (first && source.empty()) {
        // Copied before units are taken, since taking can remove the stack that `first` points to.
        // Only the first material found fills it.
        source = *first;
        const int id = static_cast<int>(engine::get_int(source, "id"));
        // Must choose the same grid as first_stack, because the id is looked up in this grid
        // alone.
        ItemGridRecord& home = Grid::count(bag, material) > 0 ? bag : hotbar;
        // Only what the first stack could not give remains. Needing 5 with 3 in that stack leaves
        // 2 for take_carried below.
        left -= Grid::take_units(home, id, left);
      }
    }
    Pack::take_carried(bag, hotbar, material, left);
  }
  const int made = static_cast<int>(recipe->output_count);
  // The product goes into the bag only, never the hotbar. The materials are already out of the
  // copy, so the room they freed counts.
  if (!Grid::store_piece(bag, item, source, made)) return {false, "MANOR_BAG_FULL"};
  const double cost = Skills::effort(village.player, recipe->skill, recipe->stamina_cost);
  // The last step that can fail, because it works on the real player and dropping the copies would
  // not undo it. A full bag is therefore refused before any stamina is spent.
  if (!Homestead::exert(village.player, cost)) return {false, "MANOR_EXHAUSTED"};
  village.player["bag"] = std::move(bag);
  // The hotbar is written back only when a material came out of it.
  if (hotbar != hotbar_before) village.player["hotbar"] = std::move(hotbar);
  Quests::record(village, "made_" + std::string(item));
  if (is_meal(*recipe, item)) Quests::record(village, "cooked_once");
  ++village.inventory_revision;
  Skills::gain(village, recipe->skill, recipe->skill_xp);
  if (item == "grain") {
    village.player["practiced_rice"] = true;
    Economy::award(village, "hand_hulled");
  }
  return {true, "MANOR_CRAFT_DONE", {Economy::result_name(item), made}};
}

std::string manor_recipe(Village& village, std::string_view item) {
  return craft_at_manor(village, item).message();
}

ProgressBarRecord player_work_progress(Village& village) {
  ProgressBarRecord bar = Craft::progress(village);
  if (bar.is_object() && !bar.empty()) return bar;
  bar = Economy::hand_progress(village);
  if (bar.is_object() && !bar.empty()) return bar;
  return Defense::platform_progress(village);
}

}  // namespace vellmar
