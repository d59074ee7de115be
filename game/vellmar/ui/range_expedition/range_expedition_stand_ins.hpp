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

class TrailAction;

// Stands in for the route map and the boon cards (the expedition's route map and reward chest):
// counts the panels asked of the trail button.
struct BoonPanelsStandIn {
  int choice_lists = 0, chests_opened = 0;
  void open_choices(TrailAction&) { ++choice_lists; }
  void open_chest(TrailAction&) { ++chests_opened; }
};

// Stands in for the floor minimap (the expedition's minimap): a 180 x 180 square, 1.8 times as
// wide while expanded, that reveals nothing, so a travel request to any point is refused.
class RangeMinimapStandIn : public engine::ui::Control {
 public:
  static constexpr float SIDE = 180.0f, EXPANDED = 1.8f;
  RangeMinimapStandIn();
  bool expanded = false;
  bool short_screen = false;
  void set_short_screen(bool on) { short_screen = on; }
  void toggle_size();
  bool revealed(MapPoint) const { return false; }
  // The reward chest waits on the floor (its marker shows whatever the fog).
  bool chest_waiting = false;
  // Takes the floor's state each step (player, facing, gate, stones, finds, enemies).
  int syncs = 0;
  void sync_state(const RangeExpedition&) { ++syncs; }
  // Asks the screen to walk to a floor point (the expanded map's click).
  std::function<void(MapPoint)> travel_requested;
  std::function<void()> size_changed;
};

}  // namespace vellmar
