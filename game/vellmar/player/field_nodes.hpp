// FieldNodes: the natural resource spots of the village's cells (trees, bamboo, bushes, rocks).
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/map_geometry.hpp"

namespace vellmar::FieldNodes {

// The spot kind at a tile ("tree", "bamboo", "bush", "outcrop", "weed"), "" when none. The
// layout of the spots is not placed yet: no tile holds one.
std::string kind_at(int tile);
// Radius of the disc a walker goes around: the resource-node table's value, 0 for a kind
// without a row (also for the empty kind).
double solid_radius(std::string_view kind, int tile = -1);
// The spot's own point in its cell, a small fixed offset from the cell's centre that keeps the
// spot's disc inside the cell.
MapPoint deposit_point(int tile);

}  // namespace vellmar::FieldNodes
