// The bridge deck's rail rule: where the two hand rails of a bridge or arch stand on the map.
#pragma once

#include <array>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

struct Bridge {
  // Distance past each end of the span where the ramps meet the ground.
  static constexpr double RAMP_END = 1.38;
  // Distance of each rail from the deck's centre line, and the rail's thickness.
  static constexpr double RAIL_OFFSET = 0.35;
  static constexpr double RAIL_WIDTH = 0.047;

  // The two rails (side -1, then +1) of a span of `cells` cells centred on `centre`, in map
  // units. A span along y has its rectangles turned a quarter: offsets and sizes swap axes.
  static constexpr std::array<MapRect, 2> rails(MapPoint centre, int cells, bool along_x) {
    const double reach = cells * 0.5 + RAMP_END;
    std::array<MapRect, 2> out{};
    for (int k = 0; k < 2; ++k) {
      const double side = k == 0 ? -1.0 : 1.0;
      const MapPoint start{-reach - 0.022, side * RAIL_OFFSET - RAIL_WIDTH / 2.0};
      const MapPoint size{2.0 * reach + 0.044, RAIL_WIDTH};
      if (along_x) {
        out[k] = {{centre.x + start.x, centre.y + start.y}, size};
      } else {
        out[k] = {{centre.x + start.y, centre.y + start.x}, {size.y, size.x}};
      }
    }
    return out;
  }
};

}  // namespace vellmar
