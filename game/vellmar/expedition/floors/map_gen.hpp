// The cave map of a mountain floor: a 56 by 56 rock and open grid with its roads, distance
// fields, named halls, carved paths, pond anchors, choke points and rockfall line, generated from
// the floor's number, biome and shore and shared by every floor with the same layout.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar::MapGen {

// Floor points have their origin at the map's centre (x east, y south); grid cell (gx, gy) is the
// floor point (gx - HALF, gy - HALF) and has the index gy * SIZE + gx in every grid.
inline constexpr int SIZE = 56;
inline constexpr int HALF = 28;
inline constexpr int CELLS = SIZE * SIZE;
inline constexpr double MAX_RIM_RADIUS = 25.5;

struct BiomeRule {
  double wall_p;  // chance of rock in the first fill
  int ca_steps;   // rounds of cellular smoothing
  double ax, ay;  // the rim ellipse's stretch along x and y
  double road_r;  // road radius
  int pool_target;
};
extern const std::array<BiomeRule, 6> BIOME_RULES;

// A layout of six halls and the name the minimap gives it.
struct Archetype {
  MapPoint entry, exit, mid_a, mid_b, alcove_a, alcove_b;
  std::string_view style;
};
extern const std::array<Archetype, 8> ARCHETYPES;

// The base seed by biome and archetype.
extern const std::array<std::array<int, 8>, 6> CURATED_SEEDS;

// One floor's map. Never saved, and shared: callers hold it read-only. A camp floor has the empty
// record (size 0, no grids), which the samplers answer with fixed values.
struct FloorMapRecord {
  int size = 0;  // SIZE, 0 for the empty record
  int half = 0;  // HALF
  int archetype = 0;
  std::string style;
  bool mirrored = false;  // the halls were mirrored east to west
  std::vector<std::uint8_t> grid;  // 1 rock, 0 open floor
  std::vector<std::uint8_t> road;  // 1 road surface
  std::vector<float> wall_dist;     // distance to the nearest rock cell, 0 on rock
  std::vector<float> outside_dist;  // distance to the nearest open cell, 0 on open floor
  MapPoint entry, exit, mid_a, mid_b, alcove_a, alcove_b;
  std::array<MapPoint, 2> alcove_necks;  // the side paths' control points
  std::vector<Cell> rockfall_cells;      // floor cells, maybe none
  MapPoint core;                         // centre of the rock mound between the middle halls
  std::vector<MapPoint> main_path, branch_path, side_path;
  std::vector<MapPoint> pools;   // pond anchors, none unless the biome keeps ponds
  std::vector<MapPoint> chokes;  // up to four narrows with room for a cover
  double phase = 0.0;            // the rim's phase, the generator's first draw

  bool empty() const { return grid.empty(); }
  bool rock(int gx, int gy) const { return grid[static_cast<std::size_t>(gy * SIZE + gx)] != 0; }
  // Open cells of the grid (what the encounter rules size a roster by).
  int open_cells() const;
};

// How a floor's layout is chosen: archetype, mirroring, variant, seed and cache key.
struct LayoutChoice {
  int biome = 0;  // clamped to 0..5
  int archetype = 0;
  bool flip = false;
  int variant = 0;
  int seed = 0;
  std::string key;
};
// `layout_depth` is the floor whose archetype the day gives this one (0: its own).
LayoutChoice choose(int depth, int biome, bool coast, int layout_depth = 0);

// The floor's map from the process-wide cache, generated on first request. Biomes outside 0..5
// take the nearest row.
std::shared_ptr<const FloorMapRecord> build(int depth, int biome, bool coast, int layout_depth = 0);
// The same map generated afresh, past the cache (for measurements).
FloorMapRecord generate(int depth, int biome, bool coast, int layout_depth = 0);
// Maps generated so far by `build`.
int builds();

// The rockfall line below the exit of a finished grid: the cheapest band that crosses open floor.
std::vector<Cell> rockfall_cells(const std::vector<std::uint8_t>& grid, MapPoint exit_pos,
                                 double phase);

// The pond anchors of a map whose halls and wall distances are laid: up to `pool_target` of five
// candidates with room around them, else one between the first alcove and the first hall; none
// when the target is 0.
std::vector<MapPoint> pond_anchors(const FloorMapRecord& m, int pool_target);

// Bilinear reads of the distance fields at a floor point: the wall distance is 10 for the empty
// record and 0 beyond the grid, the open-floor distance 0 and 8.
double sample_dist(const FloorMapRecord& record, MapPoint p);
double sample_outside_dist(const FloorMapRecord& record, MapPoint p);
// Whether the road layer is set under the point (false beyond the grid and for the empty record).
bool is_road(const FloorMapRecord& record, MapPoint p);

// A floor point's grid cell, each coordinate rounded half away from zero and clamped to 2..53.
Cell _to_grid(MapPoint p);

}  // namespace vellmar::MapGen
