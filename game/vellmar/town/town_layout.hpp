// The market town's layout, built from its plan: ground kinds per cell, the lanes residents walk,
// plots, bridges and the river, the ground around the grid, walkable cells and lane routes.
// Building it is deterministic, so every screen that needs the town builds its own.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// One plot of the town: a home, a shop or a civic place.
struct PlotRecord {
  std::string id;
  std::string title;
  CellRect area;
  std::string side;  // the street side the door faces; "" for the yard, landing and square
  Cell door;
  std::optional<Cell> lane;  // the lane cell the door connects to; none for the open places
  std::string kind;          // "home", a village building kind, or "" for an open place
  std::string room;          // homes: the household's workroom
  std::string residents;     // homes: who lives there
  std::string ties;          // homes: the household's ties to its neighbours
  std::string use;           // what the player can do there
  std::string house;         // shops: the keeper's home
  std::string keeper;        // shops: the keeper's resident id (only shops have one)
};

// The plots by id, in the order they were added.
class PlotTable {
 public:
  const PlotRecord* find(std::string_view id) const;
  bool contains(std::string_view id) const { return find(id) != nullptr; }
  std::size_t size() const { return rows_.size(); }
  std::vector<PlotRecord>::const_iterator begin() const { return rows_.begin(); }
  std::vector<PlotRecord>::const_iterator end() const { return rows_.end(); }
  // Stores the record under its id: in place of one with that id, else at the end.
  void put(PlotRecord plot);

 private:
  std::vector<PlotRecord> rows_;
};

class TownLayout {
 public:
  static constexpr Cell SIZE{88, 64};
  // The road from the east gate to the grid's edge: the only walkable cells with x of 80 or more.
  static constexpr CellRect EAST_TRAIL{{80, 43}, {8, 3}};
  // Where the mountain pass east of the town begins.
  static constexpr MapPoint EAST_PASS{79.0, 44.0};
  // Where the player stands on walking in from the village.
  static constexpr MapPoint ARRIVAL{86.0, 44.0};
  // The town end of the road home.
  static constexpr MapPoint RETURN{87.0, 44.0};
  static constexpr MapPoint MINE_MOUTH{55.0, -8.0};
  static constexpr MapPoint HUNTER_LODGE{50.0, -6.0};
  static constexpr MapPoint HUNTER_LODGE_ENTRANCE{HUNTER_LODGE.x, HUNTER_LODGE.y + 1.6};
  static constexpr CellRect MINE_ROAD{{54, -10}, {3, 23}};
  static constexpr CellRect MINE_CLEARING{{48, -11}, {11, 8}};
  static constexpr MapPoint NOTICE_BOARD{59.1, 41.5};
  static constexpr MapPoint MARKET_WELL{62.4, 35.6};
  // The market stalls: two rows of four at STALL_ORIGIN + (column x 2.7, row x 3.9).
  static constexpr MapPoint STALL_ORIGIN{59.7, 29.05};
  static constexpr MapPoint STALL_SPACING{2.7, 3.9};
  static constexpr MapPoint STALL_SIZE{2.02, 0.97};
  // The morning grain stall, second of the north row.
  static constexpr MapPoint GRAIN_STALL{STALL_ORIGIN.x + STALL_SPACING.x, STALL_ORIGIN.y};
  // The two tilled garden beds.
  static constexpr std::array<CellRect, 2> GARDENS{{{{17, 21}, {5, 2}}, {{34, 49}, {3, 4}}}};
  // Neighbour order of the lane route: east, south, west, north.
  static constexpr std::array<Cell, 4> DIRECTIONS{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

  // A prop of the mine camp: a kind of the village mesh kit, its place, uniform scale and style.
  struct CampProp {
    const char* kind;
    MapPoint point;
    double scale;
    int style;
  };
  static const std::array<CampProp, 10> CAMP_PROPS;
  // A straight run of the town wall, horizontal or vertical.
  struct WallRun {
    double x1, y1, x2, y2;
  };
  static const std::array<WallRun, 8> WALL_RUNS;
  // A patch of trees: centre (x, y) with semi-axes a and b to the town's planting, origin (x, y)
  // and size a x b to the regional map.
  struct Grove {
    int x, y, a, b;
  };
  static const std::array<Grove, 9> GROVES;

  // The unit step from a building toward its door side; (0, 0) for an unknown side.
  static Cell OUTWARD(std::string_view side);
  // The turn of a building about the vertical by its door side (south 0, east pi/2, north pi,
  // west -pi/2); 0 for an unknown side.
  static double DOOR_ROT(std::string_view side);
  // The village building kind of a shop or civic plot; "" for any other id.
  static std::string_view BUILDINGS(std::string_view plot_id);

  // Builds every field from the plan.
  TownLayout();

  std::vector<int> ground;               // a ground kind per grid cell, index y * 88 + x
  PlotTable plots;                       // homes, then shops, then civic places
  std::vector<CellRect> bridges;         // in plan order
  std::set<Cell> lanes;                  // the cells residents route over
  std::map<Cell, std::string> occupied;  // every cell of a plot's area, to its plot id
  std::array<std::pair<int, int>, 64> water_banks{};  // river_span of each grid row

  // The plot's display title: the town shop row's title, else "TOWN_PLOT_" + the id upper-cased.
  static std::string plot_title(std::string_view id);
  // A cell rectangle from (x, y, width, height).
  static CellRect rect(const std::array<double, 4>& row);
  // The cell of a pair of numbers (rounded).
  static Cell cell_from(double x, double y);

  // Row-major index, -1 outside the grid.
  int index(Cell c) const;
  // The cell of an index.
  Cell cell(int index) const;
  // Sets the ground of every cell of the rectangle that is on the grid and not water to `kind`
  // and makes it a lane; with `preserve_lanes`, cells already lanes are left as they are.
  void pave(const CellRect& r, int kind, bool preserve_lanes = false);
  // Stores the plot, marks its area occupied and paves its door connector.
  void add_plot(PlotRecord plot);

  // The ground kind of a cell beyond the grid: the camp's trodden ground, the river running on,
  // the road east, else grass.
  static int outside_ground(Cell c);
  // Grass, except the road east of the gate (earth).
  static int east_pass_ground(Cell c);
  // The river's water of a row (any row: it is clamped to the grid) as (first, past-last).
  static std::pair<int, int> river_span(int row);
  // The x of the river's middle at a real y, blended smoothly between rows.
  static double river_center(double y);
  // The bridge whose crossing zone holds the point, or a rectangle of zero size.
  CellRect cross_at(MapPoint p) const;
  // True when the cell may be walked.
  bool passable(Cell c) const;
  // The lane path from one cell to another, both included (breadth first, neighbours in
  // DIRECTIONS order); empty when `to` cannot be reached.
  std::vector<MapPoint> route(Cell from, Cell to) const;

 private:
  void add_lane(Cell c);
  std::vector<std::uint8_t> lane_mask_;  // lanes by grid index, for the route's search
};

}  // namespace vellmar
