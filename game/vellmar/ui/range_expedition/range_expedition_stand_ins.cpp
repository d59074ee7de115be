// Stand-ins for the expedition screen's status card, action buttons, minimap and reward chest
// that later work builds.
#include "game/vellmar/ui/range_expedition/range_expedition_stand_ins.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar {

RangeMinimapStandIn::RangeMinimapStandIn() : Control("RangeMinimap") { set_size({SIDE, SIDE}); }

void RangeMinimapStandIn::toggle_size() {
  expanded = !expanded;
  const float side = expanded ? SIDE * EXPANDED : SIDE;
  set_size({side, side});
  if (size_changed) size_changed();
}

}  // namespace vellmar
