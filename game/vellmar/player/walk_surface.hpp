// WalkSurface: the base of the navigation surfaces (one baked navigation mesh) answering path
// legs between two points in world units.
#pragma once

#include <vector>

#include "engine/nav/nav_mesh.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class WalkSurface {
 public:
  // Outlines are given in world units times SCALE.
  static constexpr double SCALE = 1000.0;
  // A leg must end this close (world units) to its goal, or there is none.
  static constexpr double REACH = 0.04;

  struct SourceGeometry {
    std::vector<engine::nav::Outline> traversable;
    std::vector<engine::nav::Outline> obstructions;
  };

  virtual ~WalkSurface() = default;

  // The rectangle's corners (top-left, top-right, bottom-right, bottom-left) times SCALE.
  static engine::nav::Outline box(MapRect rect);
  // Bakes the surface at once from the outlines (already grown by the caller); the next query
  // sees the new surface.
  void bake(const SourceGeometry& source);
  // A corner-to-corner path from start to goal in world units, the goal last and the start left
  // out; empty unless the surface reaches within REACH of the goal.
  std::vector<MapPoint> _leg(MapPoint start, MapPoint goal) const;

  const engine::nav::NavMesh& mesh() const { return mesh_; }

 protected:
  engine::nav::NavMesh mesh_;
};

}  // namespace vellmar
