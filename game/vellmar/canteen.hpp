// Canteen: kitchen settings of canteens and restaurants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Canteen {

// One dish of the menu: its servings are items of the same id.
struct MenuEntry {
  std::string id;
  std::string recipe_id;  // the recipe that unlocks it; "" for always available
  // The recipe row's materials when that row exists, else the dish row's, in row order.
  std::vector<std::pair<std::string, std::int64_t>> materials;
  std::int64_t servings = 0;  // servings made by one batch
  double hunger = 0.0;        // hunger restored by one serving
};

// The dishes in table order, built on first use from the dish and recipe tables.
const std::vector<MenuEntry>& MENU();
// Rebuilds MENU from the configuration.
void init_menu();
// The menu entry of a dish, or nullptr.
const MenuEntry* entry_for(std::string_view item);
bool is_meal(std::string_view item);
// The dish needs no recipe or its recipe has been bought.
bool unlocked(const Village& village, std::string_view item);
std::vector<const MenuEntry*> unlocked_entries(const Village& village);
// Dish units on the kitchen's shelf.
int ready_meals(const BuildingRecord& house);

// The precious dishes, left out of automatic cooking unless the player allows them.
std::vector<std::string> default_auto_disabled();
// For a canteen or restaurant, gives every missing or ill-typed kitchen setting its default;
// nothing for other kinds.
void ensure_config(BuildingRecord& house);

}  // namespace vellmar::Canteen
