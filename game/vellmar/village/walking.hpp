// Walking: the route memo, walking points around standing resource spots, and stepping actors.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// A JourneyRecord of the village's journeys, by actor id: "goal", "path" (walking points as
// [x, y]), "next" (the point to reach next), "last" (the actor's position after the last
// step), "shore_only", "offset" (the end point relative to the goal cell's centre),
// "resources" (the player_resource_revision it was planned at) and "on_site_time" (seconds of
// the last step left after its last point).

// A natural resource spot that still stands in a cell: walkers go around its disc.
struct StandingSpot {
  MapPoint point;       // the spot's own point in the cell
  double radius = 0.0;  // the disc's radius; 0 walks straight through
};
// The standing spot of a cell index, if any.
using SpotLookup = std::function<std::optional<StandingSpot>(int cell)>;

// Pace factors of a walker: health below 60, the trait "hauling", cargo with a freight yard.
inline constexpr double WOUNDED_PACE = 0.64;
inline constexpr double HAULER_PACE = 1.22;
inline constexpr double FREIGHT_PACE = 1.4;

// The cell under the actor's rounded position (halves away from zero), -1 off the map.
int current(const Village& village, const ResidentRecord& actor);
// The land's route from start to goal (a cell or a building site), memoised per land revision;
// empty when there is none. A new land revision also drops every walking plan. The reference
// holds until the land's revision changes.
const std::vector<Cell>& cached_route(Village& village, int start, int goal, bool shore_only);
// The points an actor at `position` walks through along the route, bent around standing spots.
std::vector<MapPoint> walking_points(const Village& village, const std::vector<Cell>& route,
                                     MapPoint position, MapPoint end_offset);
// The same with the standing spots given by `spots`.
std::vector<MapPoint> walking_points(const std::vector<Cell>& route, MapPoint position,
                                     MapPoint end_offset, const SpotLookup& spots);
// The walking speed of the actor in cells per second on ground of speed 1.
double pace(const Village& village, const ResidentRecord& actor);
// Walks the actor toward the goal for `seconds`; true once the end point is reached. False, and
// the actor stays, when it stands off the map or no route leads there.
bool step_to(Village& village, ResidentRecord& actor, int goal, double seconds,
             bool shore_only = false, MapPoint end_offset = {});

}  // namespace vellmar
