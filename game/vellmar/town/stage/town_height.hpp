// Where a walker stands in the town: the ground's walking height, or a bridge deck's.
#pragma once

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Terrain;
class TownLayout;

// The arched bridge is the one whose top row is this.
inline constexpr int ARCHED_BRIDGE_ROW = 43;

double town_height_at(const TownLayout& layout, const Terrain& terrain, MapPoint p);

}  // namespace vellmar
