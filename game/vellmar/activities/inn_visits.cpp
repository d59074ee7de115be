// Land-visit days of the merchant schedule.
#include "game/vellmar/activities/inn_visits.hpp"

#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Inn {

std::int64_t visit_day(std::int64_t day) {
  return Harbor::next_visit(day, Harbor::LAND_FIRST, Harbor::LAND_INTERVAL);
}

void house_added(Village& village, const HouseAdded& added) {
  if (added.kind == "inn" && added.first) village.visitor = visit_day(village.day) == village.day;
}

}  // namespace vellmar::Inn
