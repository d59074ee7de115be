// Residents: the beds of the homes, the answer of the hire button and leaving the village.
#pragma once

#include <cstdint>
#include <string>

namespace vellmar {
class Village;

// Beds of the village: 4 per level of every home still standing.
int capacity(const Village& village);
// Residents are never hired by command: they move in by themselves as the village prospers and
// homes stand free. The fixed answer of the hire button.
std::string hire();
// The resident leaves: its road commission, pay, dining, seeds and work end, its friends lose
// 16 mood and the friendship, and "NEWS_LEFT" is logged. Answers the news line; during a raid
// the translation of "PEOPLE_WARTIME" (nothing changes), for an unknown id "PEOPLE_ALREADY_LEFT".
std::string dismiss(Village& village, std::int64_t id);

}  // namespace vellmar
