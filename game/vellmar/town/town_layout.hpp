// The market town's grid as the village's other screens see it: ground kinds, plots, bridge
// spans, walls, groves and its fixed places. The town itself is built by later work; until then
// a small plan of ours stands in for it (stand_ins.cpp).
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// One plot of the town: a building's lot ("kind" its building) or an open place ("kind" "").
struct PlotRecord {
  std::string id;
  std::string kind;
  std::string side;  // which street its door faces: "north", "east", "south" or "west"
  MapPoint door;
  MapRect area;
};

class TownLayout {
 public:
  static constexpr Cell SIZE{88, 64};
  // The east exit, where the road to the village leaves.
  static constexpr MapPoint RETURN{87.0, 44.0};
  static constexpr MapPoint MINE_MOUTH{55.0, -8.0};
  static constexpr MapRect MINE_CLEARING{{48.0, -11.0}, {11.0, 8.0}};
  static constexpr MapPoint HUNTER_LODGE{50.0, -6.0};
  static constexpr MapPoint NOTICE_BOARD{59.1, 41.5};
  static constexpr MapPoint MARKET_WELL{62.4, 35.6};
  static constexpr MapPoint STALL_ORIGIN{59.7, 29.05};
  static constexpr MapPoint STALL_SPACING{2.7, 3.9};
  static constexpr MapPoint GRAIN_STALL{STALL_ORIGIN.x + 2.7, STALL_ORIGIN.y};

  struct CampProp {
    const char* kind;
    MapPoint point;
    double scale;
    int variant;
  };
  static const std::array<CampProp, 10> CAMP_PROPS;
  struct WallRun {
    double x1, y1, x2, y2;
  };
  static const std::array<WallRun, 8> WALL_RUNS;
  static const std::array<CellRect, 9> GROVES;
  // The unit step out of a plot through its door, by side name ((0, 0) for an unknown side).
  static Cell OUTWARD(std::string_view side);

  // Builds the grid.
  TownLayout();

  std::vector<int> ground;          // a ground kind of the land's, by index
  std::vector<PlotRecord> plots;    // in the layout's order
  std::vector<CellRect> bridges;    // spans over the river
  std::set<Cell> occupied;          // cells under buildings, stalls and walls

  // The cell's index, -1 outside the grid.
  int index(Cell c) const;
  int ground_at(Cell c) const;
  const PlotRecord* plot(std::string_view id) const;
  // A walker may stand there: on the grid, not water (bridges excepted), not occupied.
  bool passable(Cell c) const;
  // The ground around the town: earth on the mine road and its camp, water on the river's span
  // of that row, earth on the east pass, else grass.
  static int outside_ground(Cell c);
  // The plot's display name: the translation of "TOWN_PLOT_" + the id in upper case.
  static std::string plot_title(std::string_view id);
  // The river's span of a row: its first water cell and how many.
  static std::pair<int, int> river_span(int row);
};

// Depth of a plot's building: its hall plus its first wing (0 for an open plot).
double total_depth(const PlotRecord& plot);

}  // namespace vellmar
