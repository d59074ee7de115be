// Stand-ins for the expedition screen's parts that later work builds: the status card, the trail's
// panels, the floor's gates and chest, the reward chest and the floor minimap.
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

class TrailAction;

// Stands in for the route map and the boon cards (the expedition's route map and reward chest):
// counts the panels asked of the trail button.
struct BoonPanelsStandIn {
  int choice_lists = 0, chests_opened = 0;
  void open_choices(TrailAction&) { ++choice_lists; }
  void open_chest(TrailAction&) { ++chests_opened; }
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

// Stands in for the reward chest beside the exit (the expedition's reward chest).
struct RewardChestStandIn {
  bool taken = false;
  int resets = 0;
  // A tap's walk to the chest, opening its offer on arrival.
  bool approaching = false;
  MapPoint spot{0.0, -12.0};
  // Whether a pixel of the field shows the chest: never, while no chest stands.
  bool hit(engine::ui::vec2) const { return false; }
  MapPoint point() const { return spot; }
  void reset() {
    taken = approaching = false;
    ++resets;
  }
};

}  // namespace vellmar
