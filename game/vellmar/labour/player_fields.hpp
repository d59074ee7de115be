// The player's labour: building by hand, sowing, watering and harvesting fields; idle residents'
// rest. The harvest and the watering the farmers share are in activities/field_harvest.hpp.
#pragma once

#include "game/vellmar/activities/field_harvest.hpp"
#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// Why the player cannot work the order now (a fixed Chinese text), or "".
std::string player_build_problem(const Village& village, const OrderRecord& order);
// The player works the village's order with the order's id for the seconds. Answers its progress
// text, the problem, the translated "TOOL_PASSED_OUT", the completion news once the order is
// done, or "" when no order has that id. A problem or a passed-out player leaves the order
// untouched. A completed order leaves the orders, so a reference into them must not be used
// afterwards.
std::string player_build(Village& village, const OrderRecord& order, double seconds);
// Spends the stamina of that much building work; false when the player passes out.
bool exert_construction(Village& village, double seconds);

// Puts a crop on a field record: a pending seed goes back, the hand-harvest rest day ends and the
// guided tutorial's first spring wheat is marked. `site` -1 finds the field among the houses.
void plant_field(Village& village, BuildingRecord& field, std::string_view crop, int site = -1);
// The player sows the bare field at the site with the crop's seed, or a wild seed when none is
// carried. A refusal changes nothing, except that a sowing that exhausts the player has already
// spent the stamina.
Result sow(Village& village, int site, std::string_view crop);
// The player harvests the ripe field at the site: the translated "FARM_HARVEST_RECEIPT" with the
// product's name, else "".
std::string player_harvest(Village& village, int site);

// An idle resident strolls through the village.
void rest(Village& village, ResidentRecord& resident, double seconds);

}  // namespace vellmar
