// Stand-ins for the expedition screen's status card, action buttons and minimap.
#include "game/vellmar/ui/range_expedition/range_expedition_stand_ins.hpp"

#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

RangeStatusCardStandIn::RangeStatusCardStandIn() : Control("RangeStatusCard") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_custom_minimum_size({228.0f, 40.0f});
}

RangeMinimapStandIn::RangeMinimapStandIn() : Control("RangeMinimap") { set_size({SIDE, SIDE}); }

void RangeMinimapStandIn::toggle_size() {
  expanded = !expanded;
  const float side = expanded ? SIDE * EXPANDED : SIDE;
  set_size({side, side});
  if (size_changed) size_changed();
}

// Stands in for the gates' rules: the answers tests set, and counts.
bool RangeExpedition::can_offer_gate() const { return actions.offer_gate; }
bool RangeExpedition::can_open_chest() const { return actions.open_chest; }
bool RangeExpedition::needs_route() const { return actions.route_needed; }
void RangeExpedition::pass_gate() { ++actions.gate_passes; }
void RangeExpedition::refresh_hud() { ++actions.hud_refreshes; }
// Stands in for the field's tools: tap-and-hold mining is let go.
void RangeExpedition::cancel_tapped_mining() { ++actions.mining_cancels; }

}  // namespace vellmar
