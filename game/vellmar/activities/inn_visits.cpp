// Land-visit days of the merchant schedule.
#include "game/vellmar/activities/inn_visits.hpp"

#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::Inn {

std::int64_t visit_day(std::int64_t day) {
  const std::int64_t first = ConfigDB::cfg().land_first_day;
  const std::int64_t every = ConfigDB::cfg().land_interval_days;
  if (day <= first) return first;
  if (every <= 0) return -1;
  const std::int64_t steps = (day - first + every - 1) / every;
  return first + steps * every;
}

void house_added(Village& village, const HouseAdded& added) {
  if (added.kind == "inn" && added.first) village.visitor = visit_day(village.day) == village.day;
}

}  // namespace vellmar::Inn
