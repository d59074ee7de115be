// Rural: food values, tool tiers, gathering costs and tool kinds from the item table.
#include "game/vellmar/data/rural.hpp"

#include <algorithm>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

// Sorts the rows of the item table into three lookups, for food values, tool tiers and weapons,
// which the queries then read. init empties all three before refilling them, so a second run keeps
// nothing from an earlier table. The lookups start out empty, and until init has run tier answers
// 0 and no item counts as a pick, an axe or a weapon.
std::map<std::string, Rural::Food, std::less<>> Rural::FOOD_ENERGY;
std::map<std::string, int, std::less<>> Rural::EQUIPMENT;
std::set<std::string, std::less<>> Rural::WEAPONS;

namespace {
int _clamped(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void Rural::init() { init(ConfigDB::tables().tbItem); }

void Rural::init(const VlTbItem& items) {
  FOOD_ENERGY.clear();
  EQUIPMENT.clear();
  WEAPONS.clear();
  for (const auto& [id, row] : items.get_data_map()) {
    if (row->stamina_restore > 0 || row->hp_restore > 0) {
      FOOD_ENERGY[id] = {_clamped(row->stamina_restore), _clamped(row->hp_restore)};
    }
    if (row->tool_tier > 0) EQUIPMENT[id] = _clamped(row->tool_tier);
    if (row->is_weapon) WEAPONS.insert(id);
  }
}

int Rural::tier(std::string_view item) {
  auto it = EQUIPMENT.find(item);
  return it == EQUIPMENT.end() ? 0 : it->second;
}

double Rural::gathering_cost(int tool_tier) { return 6.0 - std::clamp(tool_tier, 1, 4); }

double Rural::field_cost(double base, int tool_tier) {
  // Base 5 at tier 3 costs 5 - 0.8 = 4.2; base 1.2 at tier 3 would come to 0.4 and is raised to 1.
  // Tier 0 costs the same as tier 1.
  return std::max(1.0, base - 0.4 * std::max(0, tool_tier - 1));
}

bool Rural::is_hoe(std::string_view item) { return item == "hoe" || item.ends_with("_hoe"); }
bool Rural::is_pick(std::string_view item) { return item.ends_with("_pick") && tier(item) > 0; }
bool Rural::is_axe(std::string_view item) { return item.ends_with("_axe") && tier(item) > 0; }
bool Rural::is_weapon(std::string_view item) { return WEAPONS.count(item) > 0; }

}  // namespace vellmar
