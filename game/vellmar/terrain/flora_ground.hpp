// What the grass planter reads of the ground it plants on, so a scenery that is not a terrain
// (the coast) can carry the village's grass too.
#pragma once

#include <glm/vec4.hpp>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class FloraGround {
 public:
  virtual ~FloraGround() = default;
  // The cell's index on its map's grid (exclusions are kept by it); -1 for a cell off the grid.
  virtual int map_index(Cell c) const = 0;
  // The cell's ground kind (Land's kinds): tufts grow on GRASS alone.
  virtual int sample_cell(Cell c) const = 0;
  // The ground's height under p; `wet_only` counts only water as cut (a terrain's channels).
  virtual double bed_height(MapPoint p, bool wet_only = false) const = 0;
  // The drawn ground under p: the normal in x, y, z and the height in w.
  virtual glm::vec4 grass_surface(MapPoint p, Cell cell) const = 0;
  // Cells per side of a grass chunk; chunk (x, z) covers the cells from (x, z) times it.
  virtual int chunk_cells() const = 0;
  // Whether map indices are the village land's, whose field nodes mark its woodland cells.
  virtual bool village_grid() const = 0;

 protected:
  FloraGround() = default;
  FloraGround(const FloraGround&) = default;
  FloraGround& operator=(const FloraGround&) = default;
};

}  // namespace vellmar
