// Prosperity and arrivals: the village's prosperity, the raid alarm, readiness of the next
// newcomer, moving in and the evening's moods.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vellmar {
class Village;
}

namespace vellmar::Economy {

// Residents per home level.
inline constexpr int HOME_BEDS_PER_LEVEL = 4;

// Readiness of the next arrival.
struct ArrivalRecord {
  bool first = false;         // this would be the first household
  std::int64_t required = 0;  // prosperity needed
  std::int64_t beds = 0;      // free beds in reachable homes
  std::vector<int> homes;     // home sites with a free bed
  std::int64_t score = 0;     // prosperity now
  std::int64_t meals = 0;     // meals still missing
  bool ready = false;
};

// Sales, food, industries, services, each capped.
std::array<std::int64_t, 4> prosperity_parts(const Village& village);
std::int64_t prosperity(const Village& village);
// Schedules the raid alarm once, when prosperity allows.
void check_alarm(Village& village);
// Intact homes with a free bed that are reachable on foot from the manor, in house order.
std::vector<int> vacant_homes(Village& village);
// Dishes an early newcomer still lacks in the stores reachable from the manor.
std::int64_t missing_arrival_meals(Village& village);
ArrivalRecord arrival(Village& village);
// Lets the next resident move in if the arrival is ready.
void arrive_resident(Village& village);
// The 18:00 rule: moods of the displaced, discontent and leaving, the sales ledger pruned.
void evening(Village& village);

}  // namespace vellmar::Economy

namespace vellmar::Residents {
// A home was completed at the site: the settlement opens and an invited household may come.
void on_player_home_built(Village& village, int site);
}  // namespace vellmar::Residents
