// Hauling from the ground: a carrier picks the nearest pile it may carry, walks there and loads
// it, bound for a depot.
#pragma once

#include <cstddef>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// One step of hauling the nearest settled pile the carrier may take (its claimed pile first;
// bound for `destination` when that is 0 or more); a carrier takes 1 unit without a contract, 4
// with one, a freight driver its cart's load. On a farm shift the step first pays the "farm"
// shift. False only when no pile qualifies; true when the step went on hauling (walking,
// loading, or waiting for a wage the cash cannot pay).
bool pickup_goods(Village& village, ResidentRecord& carrier, double seconds, int destination = -1,
                  bool farm_shift = false);
// The carrier takes up to `capacity` units of the pile (its index in the village's piles) as
// cargo for the depot, with the pile's marks; the pile keeps the rest and goes when empty.
void load_ground_goods(Village& village, ResidentRecord& carrier, std::size_t pile, int depot,
                       int capacity);

}  // namespace vellmar
