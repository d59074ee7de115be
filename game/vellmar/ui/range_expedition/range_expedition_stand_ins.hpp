// Stand-ins for the expedition screen's parts that later work builds: the status card, the trail
// action button, the floating gate and chest buttons, the reward chest and the floor minimap.
// Each keeps the size and the answers the screen's layout and the village scene rely on.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class RangeExpedition;

// Stands in for the floor's status card (the expedition's status card): an empty strip.
class RangeStatusCardStandIn : public engine::ui::Control {
 public:
  RangeStatusCardStandIn();
};

// Stands in for the trail action button (the expedition's action buttons): hidden, and counting
// the choice lists asked of it.
class TrailActionStandIn : public engine::ui::Control {
 public:
  TrailActionStandIn();
  void setup(RangeExpedition& owner) { owner_ = &owner; }
  void take_route(int depth) { route_depth = depth; }
  void open_choices() { ++choice_lists; }
  int choice_lists = 0, route_depth = 0;

 private:
  RangeExpedition* owner_ = nullptr;
};

// Stands in for the floating gate and chest buttons (the expedition's action buttons): hidden.
class FloatingActionStandIn : public engine::ui::Control {
 public:
  explicit FloatingActionStandIn(std::string name);
  std::string role;  // "gate" or "chest" once set up
};

// Stands in for the reward chest beside the exit (the expedition's reward chest).
struct RewardChestStandIn {
  bool taken = false;
  void reset() { taken = false; }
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
  // Asks the screen to walk to a floor point (the expanded map's click).
  std::function<void(MapPoint)> travel_requested;
  std::function<void()> size_changed;
};

}  // namespace vellmar
