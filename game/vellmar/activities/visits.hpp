// Inn guests and town visitors as the rest of the village calls them, and the player's table order.
#pragma once

#include <string_view>

#include "game/vellmar/activities/inn_visits.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Inn {
void advance(Village& village, double seconds);
void clear(Village& village);
}  // namespace vellmar::Inn

namespace vellmar::TownVisits {
void advance(Village& village, double seconds);
void close_day(Village& village);
void plan(Village& village);
}  // namespace vellmar::TownVisits

namespace vellmar::Visits {
// The player's table order is held (its dish put aside) for this town guest's booked dish today
// at the restaurant on the site.
bool held_for(const Village& village, std::string_view guest, int site, std::string_view dish);
// The player's pending dish booking at the site is settled as failed.
void settle_table_order(Village& village, int site);
// The town visitors' bookings at a restaurant follow it to a new site.
void move_bookings(Village& village, int from_site, int to_site);
}  // namespace vellmar::Visits
