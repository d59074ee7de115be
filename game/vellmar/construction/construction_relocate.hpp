// Moving construction orders and finished buildings to another lot, free of charge.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// Moves an order (not a bridge, arch or long road) to the target tile, or the quarter lot of a
// chest; its work, price and builder stay: "RELOCATE_ORDER_DONE" with [title].
Result relocate_order(Village& village, std::int64_t order_id, int to_tile, bool rotated = false);
// Whether the building at the site may move: "RELOCATE_SELECT", "RELOCATE_FIXED",
// "DEMOLISH_BUSY", else success.
Result can_relocate_building(Village& village, int site);
// Moves the building record whole and points every record that named the old site at the new
// one: "RELOCATE_DONE" with [title], or "RELOCATE_UNCHANGED" when it already stands so.
Result relocate_building(Village& village, int from_site, int to_tile, bool rotated = false);
// Puts the player and every walker standing on the building's lot at its first open door (the
// manor's door when none is open). Only lots with doors.
void nudge_actors_from_lot(Village& village, int site, std::string_view kind);

}  // namespace vellmar
