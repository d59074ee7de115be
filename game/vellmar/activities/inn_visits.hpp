// Inn: the merchant schedule's land-visit days.
#pragma once

#include <cstdint>

namespace vellmar {
class Village;
struct HouseAdded;
}  // namespace vellmar

namespace vellmar::Inn {

// Hours of a traveller day: guests arrive from 7 and the inn's shop closes at 20.
inline constexpr int FIRST_ARRIVAL = 7;
inline constexpr int SHOP_CLOSE = 20;

// The first land-visit day on or after `day` of the merchants' land schedule: its first day,
// then every interval.
std::int64_t visit_day(std::int64_t day);

// A new building: the village's first inn makes today a visit day when the schedule says so.
void house_added(Village& village, const HouseAdded& added);

}  // namespace vellmar::Inn
