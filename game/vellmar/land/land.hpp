// The village's land grid: ground kinds, bridges, walls, building doors, banks and walking graphs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/land/walking_grid.hpp"

namespace vellmar {

// What the land reads from the building catalogue and the configuration. A default value holds
// until the configuration has loaded: every lot 1 by 1, every ground at speed 1, bridges at 1.25.
// The village passes configured_land_catalog() (land_config.hpp); tests pass fixtures.
struct LandCatalog {
  // Lot size (width, height) of a building kind, already exchanged when rotated.
  std::function<Cell(std::string_view kind, bool rotated)> lot_size;
  // Walking speed factor by ground kind; a kind missing here walks at 1.
  std::map<int, double> ground_speed;
  double bridge_speed = 1.25;
};

// Tile of the ground atlas: each kind owns five rows of ten tiles.
struct AtlasTile {
  int column = 0;
  int row = 0;
  friend constexpr bool operator==(AtlasTile, AtlasTile) = default;
};

class Land {
 public:
  // Ground kinds: DRY is an empty channel, EARTH an earth path, STONE a paved road.
  enum GroundKind : int { GRASS = 0, WATER = 1, DRY = 2, EARTH = 3, STONE = 4 };

  static constexpr int W = 32;
  static constexpr int H = 48;
  static constexpr int BAND_WIDTH = 16;
  static constexpr int CELL_COUNT = W * H;
  static constexpr int SOURCE = 5;  // the cell (5, 0), where the river enters
  static constexpr Cell EAST_SPRING{22, 12};
  static constexpr std::array<Cell, 8> NEIGHBORS = NEIGHBOR_STEPS;
  static constexpr CellRect TOWN_PATH{{-4, 7}, {4, 2}};
  static constexpr CellRect COAST_MOUTH{{3, 48}, {2, 3}};
  static constexpr MapPoint COAST_ENTRANCE{3.5, 48.35};
  static constexpr MapPoint COAST_VILLAGE_SPAWN{3.5, 47.0};
  static constexpr MapPoint COAST_ROAD_EXIT{3.5, -41.0};
  static constexpr MapPoint ORIGIN{0.0, 0.0};
  static constexpr double HALF_X = 32.0;
  static constexpr double HALF_Y = HALF_X / 1.7320508075688772;
  static constexpr double BED_DEPTH = -0.46;
  static constexpr double DOCK_DECK_HEIGHT = 0.109;
  static constexpr double PEDESTRIAN_RADIUS = 0.105;

  // A new village's land: generated ground, the two bridges of the main path, graphs built.
  explicit Land(LandCatalog catalog = {});

  // Saved with the village. Writers change these directly, then call `reconnect` and `refresh`
  // (and `register_rails` after a bridge change, `register_lots` after a building change).
  std::array<int, CELL_COUNT> ground{};
  std::vector<int> bridges;
  std::vector<int> walls;
  std::vector<int> blocked;

  // Derived, never saved.
  // Every cell covered by a building with doors -> that building's door cells (one shared list).
  std::map<int, std::shared_ptr<const std::vector<int>>> entrances;
  std::map<int, int> dock_tiles;       // deck cell -> the dock's site
  std::map<int, MapPoint> dock_sizes;  // dock site -> footprint (width, height)
  std::array<int, 47> masks{};         // the normalised neighbour masks, ascending
  std::int64_t revision = 0;           // grows with every refresh; caches of the map compare it
  int paved_tiles = 0;                 // player-paved cells (a quest counter)
  WalkingGrid nav{W, H};               // walls, work sites and buildings stop a walker
  WalkingGrid footpaths{W, H};         // water and dry channels also stop, except on bridges
  std::map<Cell, std::vector<MapRect>> rail_boxes;  // rails near each cell (edge cells too)

  LandCatalog catalog;

  // Cells and sites. index is -1 outside the map; cell folds any site onto its tile's cell.
  static int index(Cell c);
  static Cell cell(int site);
  static int quarter_at(MapPoint p);  // the quarter lot containing p, -1 outside the map
  static MapPoint lot_point(int site);
  static MapPoint iso(MapPoint p);

  // The generated ground of any cell, also outside the map.
  static int base_ground(Cell c);
  static bool coastal_trail(Cell c);
  // The 47 distinct normalised neighbour masks, ascending (the last is the full mask 255).
  static std::array<int, 47> normalised_masks();

  // Which channels carry water: those joined by sides to the source or the eastern spring.
  void reconnect();
  // Smooth bed depth under p: 0 on dry land down to BED_DEPTH. With wet_only, dry channels are
  // land.
  double bank_height(MapPoint p, bool wet_only = false) const;
  // Whether a lot stands clear of the bank: its centre no deeper than centre_limit, and at most
  // `wet_corners_allowed` of the corners centre ± half_extent deeper than corner_limit.
  bool lot_bank_clear(MapPoint centre, double half_extent, double centre_limit = -0.05,
                      double corner_limit = -0.16, int wet_corners_allowed = 1) const;
  // Walking height at p: on the dock's deck it rises from the ground to DOCK_DECK_HEIGHT within
  // 0.16 of the deck's rim; elsewhere the ground height given.
  double dock_height(MapPoint p, double ground_height) const;

  // Rebuilds entrances and the dock maps from the building records (an object keyed by the site
  // as text), then refreshes.
  void register_lots(const engine::Value& houses);
  // New revision, paved count and walking graphs.
  void refresh();
  // The ground atlas tile of cell index i: by the cell's normalised neighbour mask, and one of
  // four interior tiles (picked by the stable hash of (i, kind)) on grass and full masks.
  AtlasTile atlas_cell(int i) const;

  // Walking.
  // Walking speed factor of cell index i: the bridge speed on a bridge, else its ground's.
  double speed(int i) const;
  bool is_bridge(int i) const;
  // spans: the village's bridges, each its cell indices in order along the bridge; axes: cell
  // index as text -> "x" or "y".
  void register_rails(const std::vector<std::vector<int>>& spans,
                      const std::map<std::string, std::string>& axes);
  // Whether a circle at p touches a rail listed for the cell nearest to p.
  bool hits_rail(MapPoint p, double radius) const;
  // Paths are lists of cells from start to finish, both included, empty when there is none;
  // starts and finishes are cell indices (sites above the cell count stand for their tile).
  // route: dry-foot first; failing that a shore walker, or any walk to or from the dock, only
  // wades out of the water it stands in; other walkers wade.
  std::vector<Cell> route(int start, int finish, bool shore_only = false) const;
  // The path on one graph, entering a building at its first reachable door and leaving one
  // through its doors (the start cell, then the door).
  std::vector<Cell> route_on(const WalkingGrid& graph, int start, int finish) const;
  // A wader's way out: side steps (east, south, west, north first) to the nearest bank cell
  // from which a dry-foot path to finish exists, then that path.
  std::vector<Cell> return_to_bank(int start, int finish) const;

 private:
  int kind_at(Cell c) const;
  bool is_channel(int i) const { return ground[i] == WATER || ground[i] == DRY; }
  void rebuild_graphs();
};

}  // namespace vellmar
