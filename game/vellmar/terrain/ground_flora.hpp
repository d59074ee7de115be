// Grass tufts over a ground's grass cells: one instanced batch of atlas cards per chunk, kept
// off the cells that buildings, orders, walls, bridges and chests occupy.
#pragma once

#include <cstdint>
#include <numbers>
#include <set>
#include <vector>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/terrain/flora_ground.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar {

class Terrain;
class World;
class Village;

class GroundFlora {
 public:
  // The cell the river's inlet holds, and the village well's place once a second house stands.
  static constexpr int INLET_CELL = Land::SOURCE - 1;
  static constexpr int WELL_CELL = 100;
  static constexpr int HASH_SALT = 1033;

  std::set<Cell> patches;                  // chunks that have a batch node
  std::set<int> exclusions;                // map indices without grass
  double facing = std::numbers::pi / 4.0;  // toward the isometric camera
  double facing_spread = 0.2;
  double tuft_scale = 1.0;
  int side = WEB_BUILD ? 3 : 4;  // candidate spots per cell side

  // The card material: the "ground_flora" program with its atlas.
  static MaterialDescription grass_material();
  // The card: a 1 x 1 quad standing upright, its centre 0.4 above its origin.
  static Mesh card();

  // Recomputes the exclusions from the village and rebuilds the chunks around changed cells.
  // Nothing happens while the land, buildings, serial and orders are unchanged.
  void sync_sites(Terrain& terrain, const World& world);
  // The occupied cells of the village as sync_sites sees them.
  static std::set<int> occupied_cells(const World& world, const Village& village);
  // Marks the chunks of the four diagonal neighbours of the cell.
  static void mark_site(std::set<Cell>& dirty, Cell cell, int chunk_size);
  void rebuild_chunk(Terrain& terrain, Cell chunk);
  // Tufts of the rows [first_row, first_row + row_count) of the chunk of any ground (the
  // village's terrain, the coast); touches no node.
  FloraSample sample_chunk(const FloraGround& ground, Cell chunk, int first_row = 0,
                           int row_count = -1) const;
  void apply_chunk(Terrain& terrain, Cell chunk, const FloraSample& sample);

 private:
  void sample_cell(const FloraGround& ground, Cell cell, FloraSample& out) const;
  std::int64_t revision_ = -1, serial_ = -1, order_count_ = -1, building_count_ = -1;
  std::vector<std::uint8_t> handed_mask_;
  Cell handed_origin_{};
};

}  // namespace vellmar
