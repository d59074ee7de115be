// Stand-ins for the expedition screen's parts that later work builds: the trail's panels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class TrailAction;

// Stands in for the route map and the boon cards (the expedition's route map and reward chest):
// counts the panels asked of the trail button.
struct BoonPanelsStandIn {
  int choice_lists = 0, chests_opened = 0;
  void open_choices(TrailAction&) { ++choice_lists; }
  void open_chest(TrailAction&) { ++chests_opened; }
};

}  // namespace vellmar
