// FieldNodes: the natural resource spots of the village's cells (trees, bamboo, bushes, rocks).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/map_geometry.hpp"

namespace vellmar::FieldNodes {

// The spot kind at a tile ("tree", "bamboo", "bush", "outcrop", "weed"), "" when none. The
// generated layout is not placed yet: only spots set by hand (set_spot) exist.
std::string kind_at(int tile);
// Sets (or, with an empty kind, removes) a spot by hand; clear_spots removes them all. Fixtures
// and the map editor use these; the land's spot kinds must not change while a village runs.
void set_spot(int tile, std::string_view kind);
void clear_spots();
// Old-growth trees and outcrops, which residents never gather (none until the layout lands).
bool giant(int tile, std::string_view kind);
// Radius of the disc a walker goes around: the resource-node table's value, 0 for a kind
// without a row (also for the empty kind).
double solid_radius(std::string_view kind, int tile = -1);
// How close a worker stands to the spot's point: the table's value, 0.34 without a row.
double contact_distance(std::string_view kind, int tile = -1);
// Strokes a fresh spot of the kind takes, which is also its yield (0 without a row).
int full_yield(std::string_view kind);
// The wild seed a weed at the tile gives when struck out on that day, or "" (none yet: the
// seed roll comes with the generated layout).
std::string seed_at(int tile, std::int64_t day);
// The spot's own point in its cell, a small fixed offset from the cell's centre that keeps the
// spot's disc inside the cell.
MapPoint deposit_point(int tile);

}  // namespace vellmar::FieldNodes
