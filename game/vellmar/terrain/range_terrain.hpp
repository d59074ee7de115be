// A mountain floor's ground mesher: the chunked terrain over the floor's 96 by 96 cells, raised
// by the floor's relief (hills and ridges, valley walls, a camp's rim), and its one-go set-up at
// floor entry.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "game/vellmar/expedition/floors/floor_relief.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

class RangeLandscape;

class RangeTerrain : public Terrain {
 public:
  static constexpr int FLOOR_CHUNK = 16;  // 6 x 6 chunks cover the floor
  // Where the node stands in the floor's space: local (x, z) lies over floor point (x - 48, z - 48).
  static constexpr glm::vec3 ORIGIN{-48.0f, 0.0f, -48.0f};
  const FloorRelief* relief = nullptr;  // the floor's, owned by its landscape

  // The relief at a terrain-local point (0 without one).
  double rise(MapPoint local) const { return relief ? relief->rise(local) : 0.0; }
  // The mesher's height plus the relief; the water query (wet only) leaves the relief out, so a
  // pond on a mound still reads as water.
  double bed_height(MapPoint p, bool wet_only = false) const override;
};

// The floor's terrain as the floor build sets it up: the mesher's settings and ground kinds, the
// road mask, the day's season, the biome's soil and turf shading, every chunk built once and the
// caches cleared. The stage receives the meshes and material values.
std::unique_ptr<RangeTerrain> set_up_floor_terrain(const RangeLandscape& floor, int season,
                                                   TerrainStage& stage);

}  // namespace vellmar
