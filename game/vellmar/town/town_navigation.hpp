// The town's navigation surfaces: the streets and the camp outside, or the floor of the room the
// player is in, baked on the walk surface, and the paths click-to-walk follows on them.
#pragma once

#include <cstdint>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/player/walk_surface.hpp"

namespace vellmar {

class TownLayout;

// What an interior's mesh is baked from, in room coordinates: the floor parts (the hall first,
// then each wing), everything on the floor that blocks walking, and the bedroom doors.
struct IndoorPlan {
  struct Door {
    MapPoint point;  // the middle of the opening on the partition line
    bool open = false;
  };
  std::vector<MapRect> floor_parts;
  std::vector<MapRect> furniture;
  std::vector<Door> doors;  // in bedroom order
};

class TownNavigation : public WalkSurface {
 public:
  // What the player keeps from furniture, buildings and props, and from a room's floor edges.
  static constexpr double CLEARANCE = 0.131;
  // The sliver by which outlines are shrunk, grown or made to overlap.
  static constexpr double EDGE = 0.008;
  // A bedroom door's width, and half the depth of the strip a closed one blocks.
  static constexpr double DOOR_WIDTH = 0.78;
  static constexpr double DOOR_HALF_DEPTH = 0.16;
  // A landmark goal farther than this from walkable ground has no path.
  static constexpr double LANDMARK_REACH = 1.8;
  // The streets' outline: the grid and the camp up to the clearing's top row.
  static constexpr MapRect STREET_OUTLINE{{-0.5, -11.5}, {88.0, 75.0}};

  // The closed bedroom doors (bit i for bedroom i) the indoor mesh was baked for; -1 before the
  // first indoor bake.
  std::int64_t latches = -1;
  // Bakes done by this surface, streets and interiors alike.
  int bakes = 0;

  // Bakes the street mesh from the layout's impassable cells and the world's solid bodies.
  void build_streets(const TownLayout& layout, const std::vector<MapRect>& bodies);
  // Bakes the room's mesh, unless its closed doors are those of the last bake.
  void indoors(const IndoorPlan& room);
  // The path from start to goal (start left out, goal last), or empty. A landmark goal moves to
  // the nearest point of the mesh first and has no path when that lies beyond LANDMARK_REACH.
  std::vector<MapPoint> path(MapPoint start, MapPoint goal, bool landmark) const;

  // The outlines of the two bakes, for the checks of what they hold.
  static SourceGeometry street_geometry(const TownLayout& layout,
                                        const std::vector<MapRect>& bodies);
  static SourceGeometry indoor_geometry(const IndoorPlan& room);
  // The closed-door bits of a plan.
  static std::int64_t closed_doors(const IndoorPlan& room);
};

}  // namespace vellmar
