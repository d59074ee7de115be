// The village's navigation surface: the land grid's walkable ground with its rails, chests and
// resource spots cut out, rebuilt when the village changes, and routes that take the roads on
// long walks when that is faster.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/player/walk_surface.hpp"

namespace vellmar {

class Land;
class Pioneer;

class VillageNavigation : public WalkSurface {
 public:
  // The land grid's pedestrian radius plus a little: blocked ground and rails grow by it.
  static constexpr double PAD = 0.109;
  // Walks shorter than this never detour over roads.
  static constexpr double ROAD_DETOUR_MIN = 3.0;
  // A road cell within this squared distance is near a point.
  static constexpr double ROAD_NEAR_SQUARED = 9.0;
  // The roads are taken only when their walk takes less than this share of the direct one.
  static constexpr double ROAD_GAIN = 0.98;

  // The key of the last rebuild: [land grid identity, its revision, the village's player resource
  // revision, the number of building records]; zeros before the first.
  using Key = std::array<std::int64_t, 4>;
  Key revision{};
  // The centres of the road cells found at the last rebuild.
  std::vector<MapPoint> roads;

  // The waypoints from the avatar's position to `goal`, the goal last; empty when the avatar
  // does not fit at the goal or the surface does not reach it. Rebuilds first when the village
  // changed since the last query.
  std::vector<MapPoint> route(const Pioneer& avatar, MapPoint goal, bool prefer_roads = true);

  // A polygon enclosing the circle 0.002 wider than `radius` (16 vertices, 32 above 0.45), times
  // SCALE.
  static engine::nav::Outline disk(MapPoint centre, double radius);
  // Bakes the village's surface for the avatar's village and world.
  void rebuild(const Pioneer& avatar);
  // The key the village has now.
  static Key key_of(const Pioneer& avatar);
  // The nearest road cell centre within 3 cells of p, else p.
  MapPoint _road_near(MapPoint p) const;
  // The walking time along start → points by the land's terrain speeds (earth speed off the map).
  static double _time(const Land& land, MapPoint start, const std::vector<MapPoint>& points);
};

}  // namespace vellmar
