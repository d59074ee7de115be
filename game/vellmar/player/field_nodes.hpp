// FieldNodes: the natural resource spots of the village's cells (trees, bamboo, bushes, rocks,
// weeds): where they stand, their geometry, old-growth giants, wild seeds and daily regrowth.
#pragma once

#include <optional>

#include "game/vellmar/village/subject_hooks.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::FieldNodes {

// The spot kind the layout gives a tile ("tree", "bamboo", "bush", "outcrop", "weed"), "" when
// none. The layout is fixed by the cell and the stable hash and never changes during a game; it
// names kinds on any ground, and only grass cells free of buildings hold a spot (deposit_ground).
const std::string& kind_at(int tile);
// Fixtures only: set_spot replaces the kind of one tile (an empty kind removes its spot),
// clear_spots leaves the whole map without spots, reset_spots brings back the generated layout.
// Nothing else may change the layout while a village runs.
void set_spot(int tile, std::string_view kind);
void clear_spots();
void reset_spots();
// Old-growth trees and outcrops (tile 208 and on, picked by the tile's hash): they block a wider
// disc, never regrow, and residents never gather them.
bool giant(int tile, std::string_view kind);
// Radius of the disc a walker goes around: 0.49 for a giant, else the resource-node table's
// value, 0 for a kind without a row (also for the empty kind).
double solid_radius(std::string_view kind, int tile = -1);
// How close a worker stands to the spot's point: the table's value, 0.34 without a row.
double contact_distance(std::string_view kind, int tile = -1);
// Strokes a fresh spot of the kind takes, which is also its yield (0 without a row).
int full_yield(std::string_view kind);
// The wild seed a weed at the tile gives when struck out on that day, or "": on day 1 the first
// starter weed always gives it, otherwise a daily roll against wild_seed_percent.
std::string seed_at(int tile, std::int64_t day);
// A point of the cell, moved from its centre by up to `spread` on each axis by the hash of the
// cell and the salt.
MapPoint cell_point(Cell cell, int salt, double spread);
// The spot's own point in its cell, a small fixed offset from the cell's centre that keeps the
// spot's disc inside the cell.
MapPoint deposit_point(int tile);
// The spot walkers keep clear of at the tile: one that stands and can still be worked. The
// village keeps each answer until its land, its buildings or the player's strokes on the spots
// change (land.revision, the houses, player_resource_revision), or the configuration or the
// layout do.
std::optional<SpotObstacle> obstacle(const Village& village, int tile);
// The day's regrowth, run once the day number has advanced: up to regrow_daily_limit worked-out
// spots (in the text order of their keys) grow back by chance, more likely beside living plants.
void regrow(Village& village);
// The save check of a "nodes" or "legacy_yields" map: at most one entry per cell, each key a
// cell index in plain decimal (no sign, no leading zero) whose cell holds a spot kind, each value
// a whole number from 0 (-1 for a dug-out tree or bamboo stump) up to that kind's full yield.
bool valid_nodes(const engine::Value& data);

// A model placed in a cell: its horizontal position (map x and y, the 3D x and z), its basis
// (the model's own x, y, z axes in its parent's space, rotation and scale together, each as
// parent x, y, z) and its bounding box in its own space.
struct CellModel {
  MapPoint position;
  std::array<std::array<double, 3>, 3> basis{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<double, 3> box_min{};
  std::array<double, 3> box_max{};
};
// The basis that keeps the turned and scaled box within the cell around the nearest cell centre
// (0.499 from it on each side): the model shrinks along its parent's horizontal axes only, its
// height kept; a model already inside (past a 0.001 margin) keeps its basis.
std::array<std::array<double, 3>, 3> fit_cell(const CellModel& model);

}  // namespace vellmar::FieldNodes
