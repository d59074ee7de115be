// Stand-ins for the expedition screen's status card, action buttons, minimap and reward chest
// that later work builds.
#include "game/vellmar/ui/range_expedition/range_expedition_stand_ins.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar {

RangeStatusCardStandIn::RangeStatusCardStandIn() : Control("RangeStatusCard") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_custom_minimum_size({228.0f, 40.0f});
}

// Stands in for the gates' rules: the answers tests set, and counts.
bool RangeExpedition::can_offer_gate() const { return actions.offer_gate; }
bool RangeExpedition::can_open_chest() const { return actions.open_chest; }
bool RangeExpedition::needs_route() const { return actions.route_needed; }
void RangeExpedition::pass_gate() { ++actions.gate_passes; }
void RangeExpedition::refresh_hud() { ++actions.hud_refreshes; }
// Stands in for the reward chest's return: a won floor is recorded as won (camp floors never
// are), and while its boon is untaken the chest stands beside the gate and on the minimap.
bool RangeExpedition::_restore_chest() {
  ++actions.chest_returns;
  if (!sim || depth <= 0 || depth % 10 == 0 || !tracks.empty() || !gate_unlocked) return false;
  if (!Mining::mark_victory(*sim, depth)) return false;
  if (trail_action && trail_action->claimed(depth)) return false;
  chest.spawn(*this);
  if (minimap) minimap->chest_waiting = true;
  return true;
}

// Stands in for the claim's aftermath: the chest is taken, the minimap's mark goes, the HUD
// refreshes.
void RangeExpedition::on_chest_claimed() {
  chest.collect(*this);
  if (minimap) minimap->chest_waiting = false;
  refresh_hud();
}

}  // namespace vellmar
