// Homestead: the player record's homestead defaults, the starter chest and the water machines'
// banks and chests.
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Homestead {

inline constexpr int HOTBAR_SIZE = 12;
// Where the starter chest stands when its quarter lot is free (a map point).
inline constexpr MapPoint STARTER_POINT{3.25, 5.75};
// The further places tried in turn, as offsets from STARTER_POINT.
inline constexpr MapPoint STARTER_OFFSETS[] = {{0.75, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {1.0, 1.0}};
// Chests a water pestle may use lie within this distance (between lot points).
inline constexpr double WATERWORKS_CHEST_REACH = 2.0;
// Effort of sowing one field, before the farming skill's reduction.
inline constexpr double SOW_EFFORT = 1.0;

// The configured full stamina (100 until the configuration is read).
double max_stamina();
// Water machines: "water_pestle" and "irrigator" when the building table has them.
bool is_water_machine(std::string_view kind);

// Spends the stamina cost: false at once when the player has passed out; otherwise the stamina
// falls by the cost, not below the pass-out level; at 0 or below the player is exhausted, at the
// pass-out level the player passes out. True unless the player passed out.
bool exert(PlayerRecord& player, double cost);
// The status key of the water pestle or irrigator at the site: "WATERWORKS_STOPPED",
// "WATERWORKS_NO_FLOW", "WATERWORKS_IRRIGATING", "WATERWORKS_CONNECT_BOXES",
// "WATERWORKS_NO_PADDY", "WATERWORKS_OUTPUT_FULL" or "WATERWORKS_MILLING".
std::string waterworks_status(Village& village, int site);

// Adds the 12 by 1 hotbar and every missing homestead default to a player record.
void initialize(PlayerRecord& player, bool legacy = false);
// Places the starter chest near STARTER_POINT and fills it with the configured starter items.
void supplies(Village& village);
// The first of +x, -y, -x, +y (0, 1, 2, 3) whose neighbour is flowing water; -1 when none, off
// the map, or when the site is river ground itself.
int bank_turn(const Village& village, int site);
// The chest is a non-ruined small chest within reach of the site.
bool waterworks_chest_in_range(const Village& village, int site, int chest_site);
// Gives each water pestle (or only the one at `only_site`) with two chests in reach a valid pair
// of input and output chests; a valid pair is kept.
void auto_connect_waterworks(Village& village, int only_site = -1);

}  // namespace vellmar::Homestead

namespace vellmar::Homestead {
void advance_waterworks(Village& village, double seconds, bool live);
bool irrigated(const Village& village, int site);
// A water machine at the site has flowing water on its intake side; any other site has flowing
// water beside it.
bool water_access(const Village& village, int site);
}  // namespace vellmar::Homestead
