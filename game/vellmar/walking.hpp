// Walking: the route memo, walking points around standing resource spots, and stepping actors.
#pragma once

#include <vector>

#include "game/vellmar/map_geometry.hpp"
#include "game/vellmar/village.hpp"

namespace vellmar {

// The cell under the actor's rounded position, -1 off the map.
int current(const Village& village, const ResidentRecord& actor);
// The land's route from start to goal (a cell or a building site), memoised per land revision;
// empty when there is none.
const std::vector<Cell>& cached_route(Village& village, int start, int goal, bool shore_only);
// The points an actor at `position` walks through along the route, bent around standing spots.
std::vector<MapPoint> walking_points(const Village& village, const std::vector<Cell>& route,
                                     MapPoint position, MapPoint end_offset);
// Walks the actor toward the goal for `seconds`; true once the end point is reached.
bool step_to(Village& village, ResidentRecord& actor, int goal, double seconds,
             bool shore_only = false, MapPoint end_offset = {});

}  // namespace vellmar
