// The bridge deck: its height along the span, where walkers stand on it, and its two hand rails.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

struct Bridge {
  // Flat deck height above ground level 0, and the extra crown of an arch at mid-span.
  static constexpr double DECK = 0.54;
  static constexpr double ARCH_RISE = 0.12;
  // Distance past each end of the span where the ramp starts to fall.
  static constexpr double LANDING = 0.5;
  // Half the width of the walkable deck.
  static constexpr double HALF_WIDTH = 0.38;
  // Distance past each end of the span where the ramps meet the ground.
  static constexpr double RAMP_END = 1.38;
  // Distance of each rail from the deck's centre line, and the rail's thickness.
  static constexpr double RAIL_OFFSET = 0.35;
  static constexpr double RAIL_WIDTH = 0.047;

  // Deck height at `along` from the span's centre: level (or arched) over the span, falling to 0
  // between LANDING and RAMP_END past each end.
  static double height(double along, int cells, bool arch) {
    const double half = cells / 2.0;
    const double bank = std::abs(along) - half;
    double crown = 0.0;
    if (arch) {
      const double t = std::clamp(std::abs(along) / half, 0.0, 1.0);
      crown = ARCH_RISE * (1.0 - t * t);
    }
    return (DECK + crown) * (1.0 - land_math::smoothstep(LANDING, RAMP_END, bank));
  }

  // Where a walker at `delta` (along, across) from the span's centre stands, over ground at
  // `base`: on the deck across its width, sliding down to the ground over 0.3 beside it, never
  // below the ground.
  static double foot(double base, MapPoint delta, int cells, bool arch) {
    const double side =
        1.0 - land_math::smoothstep(HALF_WIDTH, HALF_WIDTH + 0.3, std::abs(delta.y));
    if (side <= 0.0 || std::abs(delta.x) >= cells / 2.0 + RAMP_END) return base;
    return std::max(base, land_math::lerp(base, height(delta.x, cells, arch), side));
  }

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
