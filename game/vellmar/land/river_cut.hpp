// The river cut: how deep the ground is dug under a point, from the kinds of the cells around it.
// The rules' banks (`Land::bank_height`) and the drawn ground share this one formula.
#pragma once

#include <cmath>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar {

// Ground kinds that are dug out: water always, a dry channel unless only water counts.
inline double excavation_of(int kind, bool wet_only) {
  return (kind == Land::WATER || (kind == Land::DRY && !wet_only)) ? 1.0 : 0.0;
}

// The slightly wobbled point the river blend samples for p. `sin_y` is std::sin(1.08 * p.y),
// which a caller asking many points of one row can work out once.
inline MapPoint river_wobble(MapPoint p, double sin_y) {
  return {p.x + 0.16 * sin_y + 0.081 * std::sin(0.48 * p.y + 0.65 * p.x),
          p.y + 0.093 * std::cos(1.3 * p.x + 0.59 * p.y)};
}

// The blend at an already wobbled point s (see river_blend).
template <class KindAt>
double river_blend_at(MapPoint s, bool wet_only, const KindAt& kind_at) {
  const Cell k{static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))};
  const MapPoint f{s.x - k.x, s.y - k.y};
  auto e = [&](int dx, int dy) {
    return excavation_of(kind_at(Cell{k.x + dx, k.y + dy}), wet_only);
  };
  const double north = land_math::lerp(e(0, 0), e(1, 0), f.x);
  const double south = land_math::lerp(e(0, 1), e(1, 1), f.x);
  return land_math::lerp(north, south, f.y);
}

// How much of the river lies under p, 0 (dry land) to 1 (open water): the excavation of the
// four cells around a slightly wobbled p, blended bilinearly. kind_at(Cell) gives each cell's
// ground kind, also outside the map.
template <class KindAt>
double river_blend(MapPoint p, bool wet_only, const KindAt& kind_at) {
  return river_blend_at(river_wobble(p, std::sin(1.08 * p.y)), wet_only, kind_at);
}

// Share of the full cut for a river blend: none below 0.39, all above 0.74.
inline double river_cut(double blend) { return land_math::smoothstep(0.39, 0.74, blend); }

}  // namespace vellmar
