// Homestead: the rules acting on the player record: stamina, the hotbar, the starter chest, the
// guided farming tutorial, eating, what the field tools would do to a lot, and the waterworks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/pack/pack.hpp"

namespace vellmar {
class Village;
struct HouseAdded;
}

namespace vellmar::Homestead {

inline constexpr int HOTBAR_SIZE = Pack::HOTBAR_SIZE;
// The keyboard key of each hotbar slot, by index.
inline constexpr std::array<std::string_view, HOTBAR_SIZE> HOTBAR_KEYS = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "minus", "equals"};
// Where the starter chest stands when its quarter lot is free (a map point).
inline constexpr MapPoint STARTER_POINT{3.25, 5.75};
// The further places tried in turn, as offsets from STARTER_POINT.
inline constexpr MapPoint STARTER_OFFSETS[] = {{0.75, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {1.0, 1.0}};
// Centre of the search for the lot the tilling lesson points at.
inline constexpr MapPoint STARTER_TILL_SITE{3.25, 8.25};
// Effort of sowing one field, before the farming skill's reduction.
inline constexpr double SOW_EFFORT = 1.0;

// Configured values (the bracketed defaults until the configuration is read).
double max_stamina();       // full stamina (100)
double tired_stamina();     // tired at or below (15)
double pass_out_stamina();  // the floor; reaching it passes the player out (-15)
int can_capacity();         // water of a full watering can (12)
const std::vector<std::string>& starter_items();

// ---- Stamina and the player record ----

// Adds the 12 by 1 hotbar and every missing homestead default to a player record.
void initialize(PlayerRecord& player, bool legacy = false);
// The save check of the keys these rules own (saves of version 22 and later): the hotbar (7 wide
// before version 23), its slot, stamina (not below 0 before version 24), the exhausted latch,
// the guide step (up to 6 from version 29, 5 before) and the tutorial flags.
bool valid(const PlayerRecord& player, std::int64_t version);
// Places the starter chest near STARTER_POINT and fills it with the configured starter items.
void supplies(Village& village);
// A new village's player record: made whole (initialize).
void founded(Village& village);
// Spends the stamina cost: false at once when the player has passed out; otherwise the stamina
// falls by the cost, not below the pass-out level; at 0 or below the player is exhausted, at the
// pass-out level the player passes out. True unless the player passed out.
bool exert(PlayerRecord& player, double cost);
// 0 rested, 1 tired (at or below the tired level), 2 exhausted (at or below 0).
int fatigue_level(const PlayerRecord& player);
// The tool action key uses the item: the can, the rod, food, tools with a tier and seeds.
bool tool_action(std::string_view item);

// ---- Using a hotbar piece on a lot ----

// What using a piece on a lot would do: {"effect" "harvest"/"till"/"sow"/"water", "motion",
// "cost"} an action with its base stamina cost; {"effect" "refill", "motion" "Refill"};
// {"effect" "eat"}; {"message"} nothing to do and why; {"key" "TOOL_REFILL_REQUIRED",
// "message"}; or empty: no use at all.
using UsePlanRecord = engine::Value;
// Plans the use of the piece (an empty record: the bare hand) on the site (-1 for eating). Has no
// effect on anything.
UsePlanRecord prepare_use(const Village& village, int site, const ItemPieceRecord& piece);
// The text for a field the current item cannot work: a ripe field asks to be picked; otherwise
// its status, with the watering hint when it needs water.
std::string field_hint(const Village& village, const BuildingRecord& field);
// "GUIDE_WATER" while a watering can with water is at hand, "TOOL_REFILL_REQUIRED" when the cans
// at hand are empty, "GUIDE_EQUIP_CAN" when the can is only in the bag, else "GUIDE_TAKE_CAN".
std::string watering_hint(const Village& village);

// ---- Eating ----

// {"board": "hotbar" or "bag", "piece"} the meal the belt offers now, or empty. The offered
// piece is held (Pack::hold), so the copy in the offer can be eaten until the board changes.
engine::Value meal_offer(Village& village);
// Eats one unit of the piece from the player's hotbar or bag. The board must be that very grid
// and the piece the very piece on it with its id (its record stamp, Pack::hold); otherwise "".
// Answers the translated "FARM_ATE", the reason not to eat, or "".
std::string eat(Village& village, const ItemGridRecord& board, const ItemPieceRecord& piece);
// Adds a food's stamina and health, scaled, up to their caps; the exhausted latch stays.
void restore_food(PlayerRecord& player, std::string_view item, double quality_scale = 1.0);

// ---- The guided farming tutorial ----

// The lesson's key of the moment ("GUIDE_START_CHEST", "GUIDE_TILL", ...), "" outside the guided
// training. Moves the lesson to 5 once the first harvest is in.
std::string tutorial_key(Village& village);
// The player is still learning to farm: the exits to the coast and the town turn them back.
bool farming_turnback(const PlayerRecord& player);
// The quarter lot the tilling lesson points at: STARTER_TILL_SITE when it can be tilled, else the
// nearest tillable lot on square rings around it; -1 when none.
int preferred_till_lot(const Village& village);

// ---- Waterworks ----

// Intake step of each turn 0 to 3: east, north, west, south.
inline constexpr std::array<Cell, 4> INTAKE_DIRECTIONS = {{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};
// Chests a water pestle may use lie within this distance (between lot points).
inline constexpr double WATERWORKS_CHEST_REACH = 2.0;
// Working seconds of one hulled unit (water_pestle_seconds; 6 until the configuration is read).
double BATCH_SECONDS();
// Water machines: "water_pestle" and "irrigator" when the building table has them.
bool is_water_machine(std::string_view kind);

// The first of east, north, west, south (0 to 3) whose neighbour is flowing water; -1 when none,
// off the map, on a quarter lot, or when the site is river or dry channel itself.
int bank_turn(const Village& village, int site);
// A water machine at the site has flowing water on its intake side; any other site has flowing
// water beside it.
bool water_access(const Village& village, int site);
// The chest is a non-ruined small chest within reach of the site.
bool waterworks_chest_in_range(const Village& village, int site, int chest_site);
// Two different chests, both in reach.
bool waterworks_pair_valid(const Village& village, int site, int source_site, int output_site);
// Links both chests of the water pestle at the site; relinking resets the batch. False for
// another building or an invalid pair; true without change for the pair it already uses.
bool waterworks_route(Village& village, int site, int source_site, int output_site);
// Sets one end (the input with `input`, else the output) of a non-ruined water pestle to a chest
// in reach. Choosing the chest of the other end swaps the ends when the end's previous chest is
// still in reach, else leaves the other end unset. Choosing the chest an end already holds keeps
// the batch running.
bool select_waterworks_chest(Village& village, int site, int chest_site, bool input);
// Gives each water pestle (or only the one at `only_site`) with two chests in reach a valid pair
// of input and output chests; a valid pair is kept.
void auto_connect_waterworks(Village& village, int only_site = -1);
// A new building: a water machine takes its turn toward the bank, and a new pestle or chest is
// connected to the waterworks.
void house_added(Village& village, const HouseAdded& added);
// The status key of the water pestle or irrigator at the site: "WATERWORKS_STOPPED",
// "WATERWORKS_NO_FLOW", "WATERWORKS_IRRIGATING", "WATERWORKS_CONNECT_BOXES",
// "WATERWORKS_NO_PADDY", "WATERWORKS_OUTPUT_FULL" or "WATERWORKS_MILLING".
std::string waterworks_status(Village& village, int site);
// Runs every water pestle for the seconds: a work beat per whole second worked, one paddy hulled
// into one grain per batch. Off the live step (the night's rest) no contacts are shown.
void advance_waterworks(Village& village, double seconds, bool live = true);
// An active irrigator of `pumps` with flowing water reaches the site.
bool irrigated(const Village& village, int site, const std::vector<int>& pumps);

}  // namespace vellmar::Homestead

namespace vellmar {

// Why the quarter lot cannot be tilled (the first reason that applies), or "" when it can.
std::string till_error(const Village& village, int site);
// Whether the starter chest has been looted (its hoe is gone); true without a starter chest.
// Looting it marks the player record, moves the guide past its first step and reaches the
// first story's milestone, the achievement "seed".
bool starter_taken(Village& village);
// The village's waterworks queries for its pages: the live chests in reach of a water pestle
// (in house order), its status key, and linking its two chests.
std::vector<int> waterworks_chests(const Village& village, int site);
std::string waterworks_status(Village& village, int site);
bool waterworks_route(Village& village, int site, int source_site, int output_site);

}  // namespace vellmar
