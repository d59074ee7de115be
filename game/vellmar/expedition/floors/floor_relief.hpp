// A mountain floor's ground before it is meshed: the relief field (mounds under hills and ridges,
// valley walls, a camp's rim), the shoreline of a coast floor and the ground kind of every cell
// of the floor's 96 by 96 terrain.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "game/vellmar/expedition/floors/floor_sites.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// Terrain cell (x, z), each 0..95, lies over the floor point (x - 48, z - 48).
inline constexpr int MAP_W = 96;
inline constexpr MapPoint OFFSET{48.0, 48.0};

// Soil colour of each biome (six hex digits).
extern const std::array<std::string_view, 6> SOILS;

// The shoreline of a coast floor: the sea lies east of this x at floor row y.
double shore_x(double y, int depth);

// Heights added to the mesher's ground at the terrain's cell centres (index z * MAP_W + x).
struct FloorRelief {
  std::vector<float> relief;  // empty until sculpted

  // Zeros, then a mound under every hill ("h") and ridge ("r"); overlapping mounds keep the higher.
  void sculpt(const std::vector<FloorSiteRecord>& sites);
  // Blurs the relief with a 1 2 1 kernel each way, edge cells repeated; nothing before `sculpt`.
  void smooth_relief(int passes = 3);
  // The relief at a terrain-local point, bilinear; 0 beyond the last blendable cell.
  double rise(MapPoint local) const;
  // The relief's steepness at a floor point.
  double slope_at(MapPoint floor_point) const;
  float& at(int x, int z) { return relief[static_cast<std::size_t>(z * MAP_W + x)]; }
};

// What the ground of a floor is laid from.
struct FloorGroundPlan {
  int depth = 1;
  int biome = 0;
  bool camp = false;   // a rest camp floor (a multiple of 10)
  bool coast = false;  // a sea shore on the east side
  const MapGen::FloorMapRecord* map = nullptr;       // none on camp floors
  const std::vector<FloorSiteRecord>* sites = nullptr;
  const std::vector<MapPoint>* ponds = nullptr;
  std::optional<MapPoint> raider_camp;                // the camp point of a raider camp floor
};

// A floor's ground: the land kind of every terrain cell (grass, earth or water) and the relief,
// smoothed.
struct FloorGround {
  std::vector<int> kinds;  // MAP_W * MAP_W, index z * MAP_W + x
  FloorRelief relief;
};

// Whether a floor point is trail ground (earth): a camp's plaza and lane, a road, the ground a
// ruin stands on and the path out of a large ruin's door, a raider camp's ground.
bool trail_ground(const FloorGroundPlan& plan, MapPoint p);
// The floor's ground: mounds, kinds, ponds, the camp rim or the valley walls and the shore, and
// three smoothing passes.
FloorGround lay_ground(const FloorGroundPlan& plan);

}  // namespace vellmar
