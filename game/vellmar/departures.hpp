// Residents leaving the village.
#pragma once

#include <cstdint>
#include <string>

namespace vellmar {
class Village;

// The resident leaves: its road commission, pay, dining, seeds and work end, its friends lose
// 16 mood and the friendship, and "NEWS_LEFT" is logged. Answers the news line; during a raid
// the translation of "PEOPLE_WARTIME" (nothing changes), for an unknown id "PEOPLE_ALREADY_LEFT".
std::string dismiss(Village& village, std::int64_t id);

}  // namespace vellmar
