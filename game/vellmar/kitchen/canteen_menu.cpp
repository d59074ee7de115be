// The canteen menu: dishes from the dish table, their materials and which are unlocked.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::Canteen {
namespace {

// Built from the dish table on first use. Lookups hand out pointers into this vector and
// init_menu() refills it, so a MenuEntry pointer must not be kept across a rebuild.
std::vector<MenuEntry> g_menu;
bool g_ready = false;
// Bit n set when some dish id is n bytes long (n < 64): most goods asked about are no dish.
std::uint64_t g_id_lengths = 0;
// Raised by each rebuild, so an answer remembered under an older number can be told apart. The 0 a
// fresh memo starts with matches no built menu.
std::uint64_t g_menu_revision = 0;

}  // namespace

void init_menu() {
  ++g_menu_revision;
  g_menu.clear();
  const CfgTables& t = ConfigDB::tables();
  for (const VlCanteenDish& dish : t.tbCanteenDish.get_data_list()) {
    const VlGlobalConfig& cfg = ConfigDB::cfg();
    MenuEntry entry{dish.id, dish.recipe_id, {}, dish.servings, dish.hunger};
    entry.mood = dish.mood;
    entry.hp = dish.hp;
    entry.precious = dish.precious;
    entry.cost_rank = dish.cost_rank;
    // Null for a dish without a recipe. The dish's own materials and the configured base effort
    // and xp are used then; with a recipe, its materials replace the dish's list and are not added
    // to it.
    const VlRecipe* recipe = dish.recipe_id.empty() ? nullptr : t.tbRecipe.get_item(dish.recipe_id);
    entry.skill = recipe != nullptr && !recipe->skill.empty() ? recipe->skill : "craft";
    entry.stamina_cost = recipe != nullptr ? recipe->stamina_cost : cfg.canteen_base_effort;
    entry.skill_xp = recipe != nullptr ? recipe->skill_xp : cfg.canteen_base_xp;
    for (const auto& [item, amount] : recipe != nullptr ? recipe->materials : dish.materials) {
      entry.materials.emplace_back(item, amount);
    }
    g_menu.push_back(std::move(entry));
  }
  // Cleared first, or a rebuild would keep the lengths of dishes no longer in the table.
  // "steamed_rice" has 12 bytes and sets bit 12.
  g_id_lengths = 0;
  for (const MenuEntry& entry : g_menu) {
    // Shifting a 64-bit value by 64 or more is undefined, so longer ids set no bit.
    g_id_lengths |= entry.id.size() < 64 ? std::uint64_t{1} << entry.id.size() : 0;
  }
  g_ready = true;
}

double COOK_SECONDS() { return ConfigDB::cfg().canteen_cook_seconds; }
double HUNGER_TRIGGER() { return static_cast<double>(ConfigDB::cfg().canteen_hunger_trigger); }
double EAT_SECONDS() { return ConfigDB::cfg().canteen_eat_seconds; }

const std::vector<MenuEntry>& MENU() {
  if (!g_ready) init_menu();
  return g_menu;
}

std::uint64_t menu_revision() {
  if (!g_ready) init_menu();
  return g_menu_revision;
}

const MenuEntry* entry_for(std::string_view item) {
  const std::vector<MenuEntry>& menu = MENU();
  // MENU() has to run before this, as it fills the bits on first use. A set bit only says that
  // some dish has this length, so the ids are still compared; names of 64 bytes or more go
  // straight to the search.
  if (item.size() < 64 && (g_id_lengths >> item.size() & 1) == 0) return nullptr;
  for (const MenuEntry& entry : menu) {
    if (entry.id == item) return &entry;
  }
  return nullptr;
}

bool is_meal(std::string_view item) { return entry_for(item) != nullptr; }

// An item that is no dish counts as locked, and a dish without a recipe id is open from the start.
bool unlocked(const Village& village, std::string_view item) {
  const MenuEntry* entry = entry_for(item);
  if (entry == nullptr) return false;
  if (entry->recipe_id.empty()) return true;
  return Economy::owns(village, ConfigDB::tables().tbRecipe.get_item(entry->recipe_id));
}

// Keeps the menu's order, which Granary::estimate() relies on when it shares out ingredients.
std::vector<const MenuEntry*> unlocked_entries(const Village& village) {
  std::vector<const MenuEntry*> out;
  for (const MenuEntry& entry : MENU()) {
    if (unlocked(village, entry.id)) out.push_back(&entry);
  }
  return out;
}

std::vector<const MenuEntry*> locked_entries(const Village& village) {
  std::vector<const MenuEntry*> out;
  for (const MenuEntry& entry : MENU()) {
    if (!unlocked(village, entry.id)) out.push_back(&entry);
  }
  return out;
}

// Names each dish once, in shelf order. A piece without an amount counts as one unit, and a piece
// with none left is passed over.
std::vector<std::string> meal_list_in(const BuildingRecord& house) {
  std::vector<std::string> out;
  const engine::Value* stock = engine::find(house, "grid");
  const engine::Value* pieces = stock != nullptr ? engine::find(*stock, "pieces") : nullptr;
  if (pieces == nullptr || !pieces->is_array()) return out;
  for (const engine::Value& piece : *pieces) {
    const std::string item = engine::get_text(piece, "item");
    if (is_meal(item) && engine::get_int(piece, "amount", 1) > 0 &&
        std::find(out.begin(), out.end(), item) == out.end()) {
      out.push_back(item);
    }
  }
  return out;
}

// Adds up units over all pieces: two pieces of one dish with 2 and 3 units make 5, where
// meal_list_in() names the dish once.
int ready_meals(const BuildingRecord& house) {
  const engine::Value* stock = engine::find(house, "grid");
  const engine::Value* pieces = stock != nullptr ? engine::find(*stock, "pieces") : nullptr;
  if (pieces == nullptr || !pieces->is_array()) return 0;
  int units = 0;
  for (const engine::Value& piece : *pieces) {
    if (is_meal(engine::get_text(piece, "item"))) {
      units += static_cast<int>(engine::get_int(piece, "amount", 1));
    }
  }
  return units;
}

}  // namespace vellmar::Canteen
