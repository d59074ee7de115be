// The village mine as the rest of the village calls it: miners' shifts, their sites and picks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Mining {
// How many strikes a blow of the pick takes off a rock, by its tool tier 0 to 4: 0, 1, 2, 2, 3.
int pick_power(std::string_view item);
bool shift(Village& village, ResidentRecord& resident, double seconds);
int site_for(const Village& village, const ResidentRecord& resident);
void dawn(Village& village);
// A leaving miner's pick goes back to the mine.
void return_pick(Village& village, ResidentRecord& resident);
// Takes the resident off the mine at the site (a digger idles, the pick goes back to the player
// or is dropped at the mine); answers the message to show.
std::string release(Village& village, int site, std::int64_t id);
}  // namespace vellmar::Mining
