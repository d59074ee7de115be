// A building's production queue as the player edits it: moving an entry earlier or removing it,
// with the cursor kept on its index and then clamped into the queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/vellmar/data/records.hpp"

namespace vellmar::Economy {

// The queue's entries as text (a missing or damaged queue reads empty; non-text entries are
// kept as their printed form so that nothing is lost by reading).
std::vector<std::string> queue_entries(const BuildingRecord& house);
// The cursor as stored, 0 when absent or not a number.
std::int64_t queue_cursor(const BuildingRecord& house);
// Removes the entry at `index`, and with `move` puts it back one place earlier. The cursor keeps
// its index and is then clamped into 0 .. length - 1 (0 for an empty queue). An index outside
// the queue changes nothing but the clamp.
void edit_queue(BuildingRecord& house, std::int64_t index, bool move);

}  // namespace vellmar::Economy
