// Rural: food values of items, tool tiers, the stamina cost of gathering and tool kinds.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar {

class Rural {
 public:
  struct Food {
    int stamina = 0;  // stamina restored by one unit
    int health = 0;   // health restored by one unit
    bool operator==(const Food&) const = default;
  };

  // Filled once from the item table. An item is food exactly when it has a FOOD_ENERGY entry.
  static std::map<std::string, Food, std::less<>> FOOD_ENERGY;
  static std::map<std::string, int, std::less<>> EQUIPMENT;  // item -> tool tier (> 0)

  // From ConfigDB's item table, or from the given one.
  static void init();
  static void init(const VlTbItem& items);

  // The item's tool tier, 0 for anything that is not a tool.
  static int tier(std::string_view item);
  // Stamina effort of one gathering stroke before skill reductions: 6 - tier, the tier clamped
  // to 1..4 (no tool counts as tier 1).
  static double gathering_cost(int tool_tier);
  // Stamina effort of a field stroke (tilling, reaping) of the given base cost before skill
  // reductions: each tool tier above the first takes 0.4 off, never below 1.
  static double field_cost(double base, int tool_tier);
  static bool is_hoe(std::string_view item);   // "hoe" or "..._hoe", whatever its tier
  static bool is_pick(std::string_view item);  // "..._pick" with a tier above 0
  static bool is_axe(std::string_view item);   // "..._axe" with a tier above 0
  static bool is_weapon(std::string_view item);

 private:
  static std::set<std::string, std::less<>> WEAPONS;
};

}  // namespace vellmar
