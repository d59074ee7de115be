// The road drag: the L-shaped run, cells that already carry the road skipped, and the bill.
#include "game/vellmar/construction/road_plan.hpp"

#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Plans a dragged road from the stored start to a given end and keeps the outcome in its fields
// for the caller to read. Each preview resets the results of the last one but keeps start and
// reverse_bend, walks the L, checks its cells one by one and then prices those still to be built.
// The traced cells go to the caller's vector, which clear does not touch.
void RoadPlan::clear() { *this = RoadPlan(); }

bool RoadPlan::preview(Village& village, std::string_view kind, int end, std::vector<int>& trace) {
  cells.clear();
  bill.reset();
  trace.clear();
  error.clear();
  blocked = -1;
  has_bend = false;
  if (end < 0 || end >= Land::CELL_COUNT || start >= Land::CELL_COUNT) {
    error = engine::tr("BUILD_INVALID");
    return false;
  }
  // Before the drag begins the end cell serves as the start, giving a run of one cell.
  Cell at = Land::cell(start >= 0 ? start : end);
  const Cell target = Land::cell(end);
  has_bend = at.x != target.x && at.y != target.y;
  // From 2,3 to 5,1 the corner is 5,3, or 2,1 when reversed. On a straight run it falls on one of
  // the two ends, so one leg is empty.
  const Cell bend = reverse_bend ? Cell{at.x, target.y} : Cell{target.x, at.y};
  trace.push_back(Land::index(at));
  for (const Cell goal : {bend, target}) {
    while (at != goal) {
      if (at.x != goal.x) {
        at.x += goal.x > at.x ? 1 : -1;
      } else {
        at.y += goal.y > at.y ? 1 : -1;
      }
      trace.push_back(Land::index(at));
    }
  }
  for (const int cell : trace) {
    // The price is left out per cell, because the whole run is billed at once below.
    const Result check = check_placement(village, kind, {cell}, -1, -1, false);
    if (check.ok) {
      cells.push_back(cell);
    } else if (check.key != "BUILD_ROAD_EXISTS") {
      // Stops at the first real obstacle: cells keeps those accepted before it and bill stays
      // empty.
      error = check.message();
      blocked = cell;
      return false;
    }
  }
  if (cells.empty()) {
    error = engine::tr("ROAD_COMPLETE");
    return false;
  }
  bill = construction_quote(village, kind, static_cast<int>(cells.size()));
  // A success has an empty message, so an empty error means the plan can be ordered. If the budget
  // falls short, cells and bill stay filled and blocked stays -1.
  error = check_construction_budget(village, *bill).message();
  return error.empty();
}

}  // namespace vellmar
