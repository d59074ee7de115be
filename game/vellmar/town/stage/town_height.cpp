// The town's walking height over ground and bridges.
#include "game/vellmar/town/stage/town_height.hpp"

#include "game/vellmar/land/bridge.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

double town_height_at(const TownLayout& layout, const Terrain& terrain, MapPoint p) {
  const double base = terrain.walking_height(p);
  const CellRect bridge = layout.cross_at(p);
  if (bridge.size.x <= 0 || bridge.size.y <= 0) return base;
  // The deck runs along x; across it the crossing zone is three rows deep.
  const MapPoint centre{bridge.position.x + 1.5, bridge.position.y + 1.0};
  const MapPoint delta{p.x - centre.x, (p.y - centre.y) / 3.0};
  return Bridge::foot(base, delta, bridge.size.x, bridge.position.y == ARCHED_BRIDGE_ROW);
}

}  // namespace vellmar
