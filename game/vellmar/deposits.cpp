// Natural deposits: whether a cell's resource spot can still be worked.
#include "game/vellmar/deposits.hpp"

#include <algorithm>

#include "game/vellmar/village.hpp"

namespace vellmar {
namespace {

bool listed(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The natural resource spots of the map are not placed yet, so no cell holds one.
bool holds_spot(const Village&, int) { return false; }

}  // namespace

bool deposit_open(const Village& village, int cell) {
  if (cell < 0 || cell >= Land::CELL_COUNT) return false;
  if (village.land.ground[cell] != Land::GRASS) return false;
  if (listed(village.land.walls, cell) || listed(village.land.bridges, cell) ||
      listed(village.land.blocked, cell)) {
    return false;
  }
  if (village.building_at(cell) >= 0) return false;
  return holds_spot(village, cell);
}

}  // namespace vellmar
