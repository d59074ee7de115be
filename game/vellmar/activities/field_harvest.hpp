// The harvest and the watering every field shares, by the player's hand or by a farmer.
#pragma once

#include <string>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// Harvests a ripe field: the produce, with its quality stars (and a paddy's provenance), goes
// into the bag one unit at a time by the player (`personal`), and whatever is left lies at the
// drop cell bound for the field. A worker harvests with its farming level.
void harvest_field(Village& village, BuildingRecord& field, int site, int drop_cell,
                   bool personal = false, int worker_level = 1);
// Waters a dry, unripe field: "这格田已浇水。", else "" (nothing changes).
std::string water_field(Village& village, int site);

}  // namespace vellmar
