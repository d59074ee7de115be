// The checks a fish row must pass beyond its column kinds: the waters it names and its seasons.
#pragma once

#include <string>

namespace vellmar {

struct VlFish;

// Why the row cannot be fished, naming it ("fish carp: unknown water \"lake\""), or "" when it is
// sound: every water is "river", "sea" or "pond", every season 0 to 3, there is at least one of
// each, and the biting hours are not empty.
std::string fish_row_problem(const VlFish& row);

}  // namespace vellmar
