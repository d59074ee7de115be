// The hunter as the rest of the village calls it.
#pragma once

namespace vellmar {
class Village;
}

#include <array>
#include <string_view>

namespace vellmar::Hunter {
// The first day the hunter may come to the manor gate.
inline constexpr int DAY = 5;
// The pages of the hunter's welcome visit.
inline constexpr std::array<std::string_view, 4> VISIT = {
    "HUNTER_UI_VISIT_1", "HUNTER_UI_VISIT_2", "HUNTER_UI_VISIT_3", "HUNTER_UI_VISIT_4"};
// The hunter has been met: the quest counters hold "mountain_visit" or "hunter_sword", the
// player has climbed past the mountain's first floor, or has hunted.
bool unlocked(const Village& village);
}  // namespace vellmar::Hunter
