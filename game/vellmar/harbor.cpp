// The dock's facing toward open water.
#include "game/vellmar/harbor.hpp"

#include "game/vellmar/land.hpp"

namespace vellmar::Harbor {

// Finds a dock's facing by trying turns 0 to 3 in order, so the lowest one that fits wins. Each
// try checks the lot's second cell first, then the water before both cells. A site out of range
// gives 0, like a dock with no fit.
int dock_turn(const Land& land, int site) {
  if (site < 0 || site >= 5 * Land::CELL_COUNT) return 0;
  const Cell a = Land::cell(site);
  constexpr Cell FRONT[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  auto open_water = [&](Cell c) {
    const int i = Land::index(c);
    return i >= 0 && land.ground[i] == Land::WATER && !land.is_bridge(i);
  };
  for (int turn = 0; turn < 4; ++turn) {
    const Cell b = turn % 2 == 0 ? Cell{a.x + 1, a.y} : Cell{a.x, a.y + 1};
    const int bi = Land::index(b);
    if (bi < 0 || land.ground[bi] == Land::WATER || land.ground[bi] == Land::DRY) continue;
    const Cell f = FRONT[turn];
    if (open_water({a.x + f.x, a.y + f.y}) || open_water({b.x + f.x, b.y + f.y})) return turn;
  }
  return 0;
}

}  // namespace vellmar::Harbor
