// Stand-ins for the expedition screen's parts that later work builds: the status card, the floor's
// gates and chest.
// Each keeps the size and the answers the screen's layout and the village scene rely on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class RangeExpedition;

// Stands in for the floor's status card (the expedition's status card): an empty strip.
class RangeStatusCardStandIn : public engine::ui::Control {
 public:
  RangeStatusCardStandIn();
};

// Stands in for the floor's gates, chest and driver (the expedition's gates issue): the answers
// the buttons and the floor entry ask, set by tests, and counts of what was asked.
struct FloorActionsStandIn {
  bool offer_gate = false;    // can_offer_gate: the hero stands at the open exit
  bool open_chest = false;    // can_open_chest: the hero stands at the waiting chest
  bool route_needed = false;  // needs_route: no route chosen yet at this floor's gate
  int gate_passes = 0, hud_refreshes = 0, chest_returns = 0;
  int chest_walk_stops = 0;
};

}  // namespace vellmar
