// The scenery around the coastal battle board: the ground from far inland down the beach into
// the shallows, the winding road from the village to the fort gate, its grass and the woods either
// side. `path_x` is the one definition of where that road runs. Board space: a unit a cell, the
// fort toward -z, the sea toward +z. Pure: the view makes nodes and textures of these.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/terrain/flora_ground.hpp"

namespace vellmar {

// The coast stands in for a terrain when the grass planter lays its tufts on it.
class Coast final : public FloraGround {
 public:
  // The road mask's first cell (x, z) and its size in cells: x -42 to 49, z -83 to 15.
  static constexpr glm::ivec2 ORIGIN{-42, -83};
  static constexpr glm::ivec2 SIZE{92, 99};
  // Depths of the beach rows from the wobbling shore line.
  static constexpr std::array<float, 10> BEACH_ROWS{-3.0f,  -1.75f, -1.35f, -0.95f, -0.55f,
                                                    -0.15f, 0.25f,  0.75f,  1.45f,  2.35f};
  static constexpr int CHUNK_SIZE = 8;  // cells per side of a grass chunk
  // The grass chunks, both corners included: cells x -16 to 23 and z -56 to 7.
  static constexpr Cell FIRST_GRASS_CHUNK{-2, -7};
  static constexpr Cell LAST_GRASS_CHUNK{2, 0};
  static constexpr int STRIPS = 184;  // half-unit strips of the ground mesh across x

  // The road's centre line.
  static double path_x(double z);
  // The ground kind of a cell for the grass planter: earth on the beach (z >= 8), in the fort
  // yard and on the road; grass elsewhere.
  static int sample_cell(int x, int z);
  // What the grass planter asks of a terrain: the kinds above, no cell of the coast on the
  // village's grid, and the ground flat at height 0 with the normal up (x, y, z normal; w height).
  int sample_cell(Cell c) const override { return sample_cell(c.x, c.y); }
  int map_index(Cell) const override { return -1; }
  double bed_height(MapPoint, bool = false) const override { return 0.0; }
  glm::vec4 grass_surface(MapPoint, Cell) const override { return {0.0f, 1.0f, 0.0f, 0.0f}; }
  int chunk_cells() const override { return CHUNK_SIZE; }
  bool village_grid() const override { return false; }
  // The 40 grass chunks, z outer then x, both ascending.
  static std::vector<Cell> grass_chunks();
  // One vertex of the beach: the shore line's wobble shifted by `depth`, stepping down into the
  // water, cut into a ramp under the landing steps before the gate.
  static glm::vec3 beach_point(float x, float shore, float depth);
  // How much each cell is road or sand (0 to 255), row by row from ORIGIN.
  static std::vector<std::uint8_t> road_mask(float shore);
  // The ground: 184 strips from far inland down the beach rows into the water.
  static Mesh ground_mesh(float shore);
  // The ground's paint: the village's terrain program with its tile atlas and the coast's soil
  // colours; the view adds the road mask ("road_mask" at "road_mask_origin").
  static MaterialDescription ground_material();

  // A tree or bamboo of the woods: kind 0-2 the kit's "tree" of that variant, 3 bamboo variant
  // 3; standing at `at`, turned by `yaw` radians, scaled by `scale`.
  struct Wood {
    int kind = 0;
    glm::vec3 at{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
  };
  static constexpr std::uint64_t WOODS_SEED = 35771;
  // The woods, the same every time.
  static std::vector<Wood> plant_woods();
  // The kit model of a wood kind: ("tree", 0..2) or ("bamboo", 3).
  static Mesh wood_model(int kind);
};

}  // namespace vellmar
