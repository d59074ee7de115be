// Canteen: the menu, kitchen settings, stock targets and cooking of canteens and restaurants,
// and dining, seats and meal billing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;
struct HouseAdded;
}

namespace vellmar::Canteen {

// One dish of the menu: its servings are items of the same id.
struct MenuEntry {
  std::string id;
  std::string recipe_id;  // the recipe that unlocks it; "" for always available
  // The recipe row's materials when that row exists, else the dish row's, in row order.
  std::vector<std::pair<std::string, std::int64_t>> materials;
  std::int64_t servings = 0;   // servings made by one batch
  double hunger = 0.0;         // hunger restored by one serving
  std::int64_t mood = 0;       // mood gained by one serving
  double hp = 0.0;             // health restored by one serving (0 = none)
  bool precious = false;       // left out of automatic cooking by default
  std::int64_t cost_rank = 0;  // automatic cooking prefers lower ranks
  std::string skill = "craft";
  double stamina_cost = 0.0;
  std::int64_t skill_xp = 0;
};
using MenuEntryRecord = MenuEntry;

// Highest per-dish stock target of a restaurant.
inline constexpr int MAX_TARGET = 24;
// Longest manual menu.
inline constexpr int MAX_QUEUE = 5;

// The dishes in table order, built on first use from the dish and recipe tables.
const std::vector<MenuEntry>& MENU();
// Rebuilds MENU (and the cook and meal constants) from the configuration.
void init_menu();
// A new building: the dining memo is dropped (a record may change kind in place) and a kitchen
// gets its settings.
void house_added(Village& village, const HouseAdded& added);
// Raised by every rebuild of MENU, whose entries then move.
std::uint64_t menu_revision();
// The cook's work per batch, in seconds.
double COOK_SECONDS();
// The menu entry of a dish, or nullptr.
const MenuEntry* entry_for(std::string_view item);
bool is_meal(std::string_view item);
// The dish needs no recipe or its recipe has been bought.
bool unlocked(const Village& village, std::string_view item);
std::vector<const MenuEntry*> unlocked_entries(const Village& village);
std::vector<const MenuEntry*> locked_entries(const Village& village);
// Dish units on the kitchen's shelf.
int ready_meals(const BuildingRecord& house);
// The distinct dishes with units on the shelf, in shelf order.
std::vector<std::string> meal_list_in(const BuildingRecord& house);

// ---- Settings ----
// The precious dishes, left out of automatic cooking unless the player allows them.
std::vector<std::string> default_auto_disabled();
// For a canteen or restaurant, gives every missing or ill-typed kitchen setting its default;
// nothing for other kinds.
void ensure_config(BuildingRecord& house);
bool is_kitchen(const BuildingRecord& house);
bool auto_enabled(const BuildingRecord& house, std::string_view item);
// Adds the menu dish to, or removes it from, the dishes left out of automatic cooking.
void toggle_auto_dish(BuildingRecord& house, std::string_view item);
// A restaurant cooking automatically keeps a stock per dish.
bool by_dish(const BuildingRecord& house);
// The stock target of the dish, 0 to MAX_TARGET.
int target(const BuildingRecord& house, std::string_view item);
// Restaurants and menu dishes only; the amount is clamped to 0..MAX_TARGET.
void set_target(BuildingRecord& house, std::string_view item, std::int64_t amount);
// Servings the shelf is kept at.
int effective_cap(const Village& village, const BuildingRecord& house);
bool needs_batch(const Village& village, const BuildingRecord& house);

// ---- Ingredients and cooking ----
// Units of the item over the kitchen's sources, counted from its station tile, or from the
// player's tile with the player's carried goods added.
int available_count(Village& village, int site, const BuildingRecord& house, std::string_view item,
                    bool include_player = false);
// The sources hold every material of the dish, counted from the station tile.
bool can_supply(Village& village, int site, const BuildingRecord& house, std::string_view dish);
// The ingredient stores of a kitchen: itself, then (unless "local") the reachable intact
// warehouses and lockers, nearest first.
std::vector<int> sources(Village& village, int site, const BuildingRecord& house, int origin);
// The dish to cook next, or "" (a manual pick moves the queue's cursor to it).
std::string pick_next_dish(Village& village, int site, BuildingRecord& house,
                           bool include_player = false, const std::vector<int>* from = nullptr);
// Appends to the manual menu; the message key, "" for a building that is no kitchen.
std::string append_order(Village& village, int site, std::string_view dish);
// The player cooks one batch at once; refusals change nothing.
Result cook_manual(Village& village, int site, std::string_view dish = "");
// The kitchen at the site has something to cook (false for no kitchen).
bool needs_batch(const Village& village, int site);
// The contracted cook's step at the kitchen of its contract.
bool work(Village& village, ResidentRecord& cook, double seconds);
// One step of the contracted cook (always true).
bool work(Village& village, ResidentRecord& person, int site, BuildingRecord& house,
          double seconds);

// ---- Dining ----
// A seat in map coordinates; dish is (map x, height, map y) of the bowl.
struct SeatRecord {
  MapPoint pos;
  double yaw = 0.0;
  double dish[3] = {0.0, 0.0, 0.0};
};
double HUNGER_TRIGGER();
double EAT_SECONDS();
int seat_count(const BuildingRecord& house);
std::vector<SeatRecord> world_seats(const Village& village, int site);
// Diners seated in stage "sit" at the site (residents, inn guests, town guests).
std::vector<const ResidentRecord*> active_diners(const Village& village, int site);
// Seat index -> diner, for stages "sit" and "leave".
std::map<int, const ResidentRecord*> occupied_seats(const Village& village, int site);
// One step of dining; true when dining used the diner's step.
bool dine(Village& village, ResidentRecord& diner, double seconds);
// Ends dining at once; a serving taken is not returned.
void abort_dining(Village& village, ResidentRecord& diner);
// The night's meal for `loss` points of hunger.
void rest_meal(Village& village, ResidentRecord& resident, double loss);
// The door tile diners use, or -1.
int _dining_door(const Village& village, int site);
// The dish the diner would get at the kitchen at the site, or "". A diner's booked dish held
// for it there (put aside already) counts even when the shelf has none.
std::string _pick_best_meal(const Village& village, const BuildingRecord& house,
                            const ResidentRecord& diner, int site = -1);
// Straight walk at 1.15 times the walking pace; true on arrival.
bool _move_direct(ResidentRecord& diner, MapPoint target, double seconds);

// ---- Prices ----
std::int64_t meal_price(const Village& village, std::string_view dish,
                        std::int64_t service_day = 0);
std::int64_t order_price(const Village& village, std::string_view dish, std::int64_t day);
// Books a guest's meal into the cash, the day's sales and the restaurant's counters.
std::int64_t bill_meal(Village& village, BuildingRecord& house, std::string_view dish,
                       bool booked = false);

}  // namespace vellmar::Canteen
