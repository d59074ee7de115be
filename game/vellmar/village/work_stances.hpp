// Work stances: plot centres, bench points, facing, footholds beside a tile and station slots.
#pragma once

#include <array>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Work {

// A point in a plot's own frame: x across the front, y toward the front.
struct LocalPoint {
  std::string_view kind;
  MapPoint point;
};

// Where the worker of each bench kind looks, and where it stands, in plot-local coordinates.
inline constexpr std::array<LocalPoint, 13> BENCH_LOCAL = {{
    {"timber", {0.06, 0.28}},
    {"smith", {0.22, 0.32}},
    {"weaver", {0.38, 0.21}},
    {"workshop", {0.42, 0.16}},
    {"armory", {-0.24, 0.37}},
    {"freight", {-0.55, 0.4}},
    {"quarry", {-0.1, 0.16}},
    {"kiln", {0.0, 0.34}},
    {"pasture", {0.0, 0.16}},
    {"mine", {0.0, 0.24}},
    {"farm", {0.0, 0.0}},
    {"canteen", {-0.92, -0.3}},
    {"restaurant", {-0.92, -0.3}},
}};
inline constexpr std::array<LocalPoint, 13> STANCE_LOCAL = {{
    {"timber", {0.06, 0.68}},
    {"smith", {0.22, 0.68}},
    {"weaver", {0.38, 0.66}},
    {"workshop", {0.42, 0.66}},
    {"armory", {-0.24, 0.7}},
    {"freight", {-0.55, 0.72}},
    {"quarry", {0.14, 0.68}},
    {"kiln", {0.0, 0.7}},
    {"pasture", {0.0, 0.7}},
    {"mine", {-0.04, 0.72}},
    {"farm", {0.0, 0.64}},
    {"canteen", {-0.95, 1.18}},
    {"restaurant", {-0.95, 1.18}},
}};

// Foothold rows in foothold-local coordinates (x across, y outward from the building).
inline constexpr std::array<MapPoint, 3> DELIVERY_ROW = {{{-0.38, 0.2}, {0.38, 0.2}, {0, 0.35}}};
inline constexpr std::array<MapPoint, 3> MINE_ROW = {{{0, -0.28}, {-0.37, -0.32}, {0.37, -0.32}}};
inline constexpr std::array<MapPoint, 6> GUARD_ROW = {
    {{0, -0.2}, {-0.34, -0.2}, {0.34, -0.2}, {0, 0.18}, {-0.34, 0.18}, {0.34, 0.18}}};
inline constexpr std::array<MapPoint, 3> PILE_RING = {{{-0.37, 0.19}, {0.37, 0.19}, {0, -0.38}}};
// Tried after any row.
inline constexpr std::array<MapPoint, 9> EXTRA_FOOTHOLDS = {{{-0.38, -0.38},
                                                             {0.38, -0.38},
                                                             {-0.38, 0.38},
                                                             {0.38, 0.38},
                                                             {0, -0.36},
                                                             {0, 0.36},
                                                             {-0.36, 0},
                                                             {0.36, 0},
                                                             {0, 0}}};

// The kind's bench or stance point, nullptr for a kind outside the tables.
const MapPoint* bench_local(std::string_view kind);
const MapPoint* stance_local(std::string_view kind);

// Map centre of the plot the kind takes at the site (rotation or dock turn of the building there).
MapPoint lot_center(const Village& village, int site, std::string_view kind);
// The bench point of the building at the site (a field's own plot point).
MapPoint bench_world(const Village& village, int site);
// atan2(dx, dy) of target minus from; pi when the points are closer than 0.01.
double look_yaw(MapPoint target, MapPoint from);
// Facing from the point toward the building's bench.
double station_yaw(const Village& village, int site, MapPoint from);

// Standing place of the slot-th of `count` people sharing the tile: the delivery row before a
// building, a ring around goods on the ground when site is -1; (0, 0) when no place is free.
MapPoint shared_stance(Village& village, int site, int tile, int slot, int count = 3);
// A miner's or a guard's foothold at the tile.
MapPoint mine_stance(Village& village, int site, int tile, int slot);
MapPoint guard_stance(Village& village, int site, int tile, int slot);
// The offset from the cell point where a worker stands: the preferred one when the ground there
// is high enough above the water, else the highest of a few nearer ones.
MapPoint dry_stance(const Village& village, MapPoint cell, MapPoint preferred);
// Where the worker of the building's bench stands when it arrives at the tile, each coordinate
// within about 0.46 of the tile's centre, moved off the river bank when it would stand in it.
MapPoint station_offset_for_tile(const Village& village, int site, std::string_view kind, int tile);

// Rebuilds the station slots when the land or the buildings' looks changed since the last build.
void refresh(Village& village);
// Another resident stages a job on the tile or holds a station slot there within 0.36 of the
// offset.
bool claimed(const Village& village, const ResidentRecord& actor, int tile, MapPoint offset = {});
// The resident leaves its station slot ("act" resets when it held one).
void release(ResidentRecord& actor);

}  // namespace vellmar::Work
