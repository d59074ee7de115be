// Supply: the load-time parts of the input supply of workplaces.
#pragma once

#include "game/vellmar/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Supply {

// The save check of a building's collecting batch: true without a batch object or without
// "gathered"; otherwise "gathered" is a non-empty map of whole counts from 1 to the recipe's
// units of each material, "time" is 0, "parcels" an empty array, "cross_supply" a flag if set.
bool valid_collection(const Village& village, const BuildingRecord& house);
// Recomputes the status of a worker waiting for an item or a blocked path. Until the supply
// planner runs here the waiting status is kept as saved; the next step replans it.
void refresh_wait(Village& village, ResidentRecord& worker);

}  // namespace vellmar::Supply
