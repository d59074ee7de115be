// Stand-ins for the screens and helpers of other subsystems that the village's input reaches:
// the mountain expedition as the village book (mountain expedition) and the street pets' pick
// (town).
// Each behaves as far as the scene relies on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/scene/scene_stand_ins.hpp"

namespace vellmar {

// The mountain expedition as the village book (stand-in of the expedition's): what the scene's
// input and touch questions read of it.
struct RangeExpedition {
  // Opens at the mine stop of the start depth (coast hooks' village book).
  void open(int from_depth) { start_depth = from_depth, depth = 0, ended = false; }
  int start_depth = 0;
  int depth = 0;  // 0 at the mine stop
  bool ended = false;
  bool dialogue_visible = false;
  bool disabled = false;
  double camera_scale = 1.0;
  int packs_opened = 0, equipment_refreshes = 0;
  void open_personal_pack() { ++packs_opened; }
  void refresh_pack_equipment() { ++equipment_refreshes; }
  // The pad's buttons on the trail: the trail's action button (shown while the trail offers a
  // choice), its choice list, the hero's dodge, the map's two sizes and the item in hand.
  bool trail_action_shown = false;
  bool large_map = false;
  int choice_lists = 0, dodges = 0, hand_selections = 0;
  void open_choices() { ++choice_lists; }
  void dodge() { ++dodges; }
  void toggle_map_size() { large_map = !large_map; }
  void select_hand() { ++hand_selections; }
};

class StreetPet;
// The street pets' pick (stand-in of the town's): the nearest pet within 0.78 of the point whose
// body is drawn within 40 pixels of the pointer (when a projection is given): {kind "pet", id,
// point, text}, or an empty object.
engine::Value pet_target(const std::vector<StreetPet*>& pets, MapPoint point,
                         const std::function<std::optional<engine::ui::vec2>(MapPoint)>& project,
                         std::optional<engine::ui::vec2> pointer);

}  // namespace vellmar
