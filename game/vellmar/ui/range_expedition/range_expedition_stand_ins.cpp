// Stand-ins for the expedition screen's status card, action buttons, minimap, and for the
// strikes, injuries, leaving, tools and hand sounds that later work builds.
#include "game/vellmar/ui/range_expedition/range_expedition_stand_ins.hpp"

#include <algorithm>
#include <cmath>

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

// Stands in for a blow on an enemy: only its health falls (not below 0).
void RangeExpedition::strike(FloorEnemyRecord& enemy, int amount, MapPoint, double push, bool,
                             bool) {
  ++actions.strikes;
  actions.last_damage = amount;
  actions.last_push = push;
  enemy.hp = std::max(0, enemy.hp - std::max(0, amount));
  enemy.hit = true;
}
// Stands in for the player's injuries: counted only.
void RangeExpedition::injured(int, MapPoint, double) { ++actions.injuries; }
// Stands in for leaving: the trip ends at once and the arrival runs.
void RangeExpedition::leave_range(const std::string& destination, std::function<void()> arrive) {
  if (ended) return;
  ++actions.leaves;
  actions.left_for = destination;
  ended = true;
  if (arrive) arrive();
}
// Stand in for the tools on the floor: what was asked is counted.
bool RangeExpedition::_is_range_farm_tool(const std::string& item) {
  return item == "pick" || item == "hoe" || item == "axe" || item == "scythe" ||
         item == "watering_can";
}
std::pair<int, int> RangeExpedition::_front_tool_cell() const {
  return {int(std::floor(pos.x + face.x)), int(std::floor(pos.y + face.y))};
}
void RangeExpedition::_start_tool_swing(const std::string&, const std::string&, double,
                                        std::pair<int, int>, MapPoint, const engine::Value&,
                                        const engine::Value&, const engine::Value&) {
  ++actions.tool_swings;
}
void RangeExpedition::_start_pick_swing(const engine::Value&, const engine::Value&,
                                        const engine::Value&) {
  ++actions.pick_swings;
}
void RangeExpedition::show_pick_tool(const std::string&) {}
void RangeExpedition::sync_pick_tool() {}
void RangeExpedition::contact_lode() { ++actions.tool_contacts; }
void RangeExpedition::_contact_range_field_action() { ++actions.tool_contacts; }
bool RangeExpedition::_tap_pick(vec2, bool) {
  ++actions.pick_taps;
  return false;
}
void RangeExpedition::_update_tool_marker() { ++actions.tool_markers; }
bool RangeExpedition::cast_into_water(vec2) {
  ++actions.casts;
  return false;
}

// Stand in for the tools' targets and the hand's other tool work: nothing stands in front, no
// cell can be dug, there is no water; the can's work, a tapped stone's next swing and the check
// whether moving interrupts the mining are counted or refused.
engine::Value RangeExpedition::_front_container(MapPoint) const { return engine::Value::object(); }
engine::Value RangeExpedition::_front_pick_target(MapPoint) const { return engine::Value::object(); }
bool RangeExpedition::_can_dig_cell(std::pair<int, int>) const { return false; }
bool RangeExpedition::_is_water_cell(MapPoint) const { return false; }
void RangeExpedition::_use_watering_can(std::pair<int, int>, MapPoint) { ++actions.tool_swings; }
void RangeExpedition::_swing_at_stone() { ++actions.pick_swings; }
bool RangeExpedition::_mining_interrupted(MapPoint dir) const { return dir.x != 0.0 || dir.y != 0.0; }

}  // namespace vellmar
