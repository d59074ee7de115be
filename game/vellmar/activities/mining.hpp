// The village mine as the rest of the village calls it: miners' shifts, their sites and picks.
#pragma once

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Mining {
bool shift(Village& village, ResidentRecord& resident, double seconds);
int site_for(const Village& village, const ResidentRecord& resident);
void dawn(Village& village);
// A leaving miner's pick goes back to the mine.
void return_pick(Village& village, ResidentRecord& resident);
}  // namespace vellmar::Mining
