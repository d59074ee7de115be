// Stand-ins for the work activities still to be written (the mine's shift and dawn, managed
// fields, inn and town visitors): each does the least that keeps the village sound until its
// issue replaces it.
#include <string>
#include <string_view>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace Mining {
// Stand-in for the miners' shift: hired miners stay where they are and dig nothing yet.
bool shift(Village&, ResidentRecord&, double) { return false; }
// Stand-in for the mine's dawn: no ore is stored yet.
void dawn(Village&) {}
}  // namespace Mining

namespace Fields {
// Stand-in for a managed field's seed trip: none is pending.
void return_seed(Village&, int) {}
// Stand-in for the managed field's reserved seeds: none are reserved.
void release_seeds(Village&, int) {}
// Stand-in for the managed field groups: no field belongs to one.
int managed_anchor(const Village&, int) { return -1; }
// Stand-in for the managed-field worker's step: the shift is paid, nothing is worked.
bool managed_work(Village& village, ResidentRecord& resident, double) {
  Economy::settle_pay(village, resident);
  return false;
}
// Stand-in for the field rules' sowing: a worker's field takes the crop.
void sow(Village& village, int site, std::string_view crop) {
  BuildingRecord* field = village.house(site);
  if (field == nullptr) return;
  (*field)["crop"] = std::string(crop);
  (*field)["growth"] = 0.0;
}
// Stand-in for the managed fields' clean-up: a field holds nothing that must be returned first.
void before_remove(Village&, int) {}
// Stand-in for managed field groups: no field is managed.
bool managed(const Village&, int, int* plots) {
  if (plots != nullptr) *plots = 0;
  return false;
}
}  // namespace Fields

namespace Inn {
// Stand-in for the inn guests' day: no guest comes.
void advance(Village&, double) {}
// Stand-in for the inn's clearing: the guest list is emptied.
void clear(Village& village) { village.inn_guests.clear(); }
}  // namespace Inn

namespace TownVisits {
// Stand-in for the town visitors' walk: nobody visits.
void advance(Village&, double) {}
// Stand-in for the town visitors' day end: the guest list is emptied.
void close_day(Village& village) { village.town_guests.clear(); }
// Stand-in for the town visitors' plan of the day.
void plan(Village&) {}
}  // namespace TownVisits

namespace Visits {
// Stand-in for the settling of the player's dish booking.
void settle_table_order(Village&, int) {}
// Stand-in for the town visitors' bookings following a moved restaurant.
void move_bookings(Village&, int, int) {}
}  // namespace Visits

}  // namespace vellmar
