// Stand-ins for the helpers of other subsystems that the village's input reaches: the street
// pets' pick (town). Each behaves as far as the scene relies on it.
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

class StreetPet;
// The street pets' pick (stand-in of the town's): the nearest pet within 0.78 of the point whose
// body is drawn within 40 pixels of the pointer (when a projection is given): {kind "pet", id,
// point, text}, or an empty object.
engine::Value pet_target(const std::vector<StreetPet*>& pets, MapPoint point,
                         const std::function<std::optional<engine::ui::vec2>(MapPoint)>& project,
                         std::optional<engine::ui::vec2> pointer);

}  // namespace vellmar
