// Residence: the village's seat (the manor the player lives in), its integrity and repair.
#pragma once

#include <cstdint>
#include <string>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Residence {

// Where a missing manor is placed when it fits there.
inline constexpr Cell DEFAULT_LOT{0, 5};

// The seat's full integrity (the configured manor hit points).
std::int64_t max_hp();
// Chooses the seat, placing a new manor when the village has none, and sets manor_site.
void restore(Village& village);
// Whether a manor's footprint at the site is on dry, free land: no building, wall, bridge,
// construction order or ground pile in the way.
bool available(const Village& village, int site);
// The price of one repair: {"copper", "wood"}.
engine::Value repair_quote();
// Pays one repair and raises the integrity; answers the message to show.
std::string repair(Village& village);

}  // namespace vellmar::Residence
