// The harvest every field shares, by the player's hand or by a contracted farmer.
#pragma once

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// Harvests a ripe field: the produce, with its quality stars (and a paddy's provenance), goes
// into the bag one unit at a time by the player (`personal`), and whatever is left lies at the
// drop cell bound for the field. A worker harvests with its farming level.
void harvest_field(Village& village, BuildingRecord& field, int site, int drop_cell,
                   bool personal = false, int worker_level = 1);

}  // namespace vellmar
