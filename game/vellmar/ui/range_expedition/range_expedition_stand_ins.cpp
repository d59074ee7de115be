// Stand-ins for the expedition screen's status card, action buttons and minimap.
#include "game/vellmar/ui/range_expedition/range_expedition_stand_ins.hpp"

namespace vellmar {

RangeStatusCardStandIn::RangeStatusCardStandIn() : Control("RangeStatusCard") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_custom_minimum_size({228.0f, 40.0f});
}

TrailActionStandIn::TrailActionStandIn() : Control("TrailAction") {
  set_custom_minimum_size({228.0f, 0.0f});
  hide();
}

FloatingActionStandIn::FloatingActionStandIn(std::string name) : Control(std::move(name)) {
  hide();
}

RangeMinimapStandIn::RangeMinimapStandIn() : Control("RangeMinimap") { set_size({SIDE, SIDE}); }

void RangeMinimapStandIn::toggle_size() {
  expanded = !expanded;
  const float side = expanded ? SIDE * EXPANDED : SIDE;
  set_size({side, side});
  if (size_changed) size_changed();
}

}  // namespace vellmar
