// One floor of the mountain as the trip walks it: its map, placed landmarks, ponds, entrance and
// gate, the walkable cells with their railing and the barriers, and the collision, sight and
// height queries that movement, arrows, tools and placement ask. Flat: every test is in floor
// points; heights come from the relief alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/expedition/floors/floor_relief.hpp"
#include "game/vellmar/expedition/floors/floor_sites.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// A capsule barrier: every point within r of the segment a-b.
struct BarrierRecord {
  MapPoint a, b;
  double r = 0.0;
  std::string impact = "wood_hit";  // "wood_hit", "stone_hit" or "soil_hit"
};

class RangeLandscape {
 public:
  static constexpr double SHELTER_SCALE = 0.5;  // ruin models and their footprints
  static constexpr MapPoint CART{-1.9, 2.0};    // the camp's cart
  static constexpr MapPoint CAMP_EXIT{0.0, -3.8};
  static constexpr MapPoint CAMP_ENTRY{0.0, 4.7};
  static constexpr double BODY_RADIUS = 0.23;  // the player's body as the screen moves it
  // Biome name keys and each biome's characteristic plant or rock kind.
  static const std::array<std::string_view, 6> BIOMES;
  static const std::array<std::string_view, 6> FLORA;
  // Trail cells cover x and y from -28 to 27.
  static constexpr int LOW = -MapGen::HALF, SPAN = MapGen::SIZE;

  // --- State of the floor last laid ----------------------------------------------------------
  FloorGround ground;  // kinds and relief of the floor's terrain
  std::shared_ptr<const MapGen::FloorMapRecord> map_data;  // the empty record on camp floors
  std::vector<FloorSiteRecord> sites;
  std::vector<MapPoint> pools;
  MapPoint entry_point;
  MapPoint exit_point;
  MapPoint elevator_cart;
  MapPoint camp_point;  // a raider camp's centre, else (0, 0)
  int floor_number = 0;
  std::vector<BarrierRecord> cover;

  RangeLandscape();

  // Lays a floor: its map (with the day's layout), sites, ponds, walkable cells and ground. The
  // barriers are cleared; the build adds them.
  void lay(int depth, int layout_depth = 0);

  // --- Walkable cells ------------------------------------------------------------------------
  bool is_trail(Cell c) const {
    const unsigned x = static_cast<unsigned>(c.x - LOW), y = static_cast<unsigned>(c.y - LOW);
    return x < unsigned(SPAN) && y < unsigned(SPAN) &&
           trail_[static_cast<std::size_t>(y * SPAN + x)] != 0;
  }
  int trail_count() const;
  // The walkable cells in row order (y outer, x inner).
  std::vector<Cell> trail_cells() const;
  void set_trail(Cell c, bool walkable);
  // A camp floor's octagon, or the map's open cells less pond cells.
  void rebuild_trail_cells();

  // --- Queries -------------------------------------------------------------------------------
  double elevation(MapPoint p) const;
  void barrier(MapPoint a, MapPoint b, double r, std::string_view impact = "wood_hit");
  static MapPoint closest(MapPoint p, const BarrierRecord& barrier);
  // Whether a body of radius `margin` at p would reach past the railing.
  bool outside_fence(MapPoint p, double margin) const;
  bool blocked(MapPoint p, double margin) const;
  // Whether the straight line a-b is interrupted by the railing or a barrier.
  bool occludes(MapPoint a, MapPoint b) const;
  // In front of a large ruin, from just south of its centre out through its door.
  bool in_doorway(MapPoint p) const;
  double shore_x(double y) const;

  // --- Sites and ponds -----------------------------------------------------------------------
  // The placed sites of an ordinary floor from its table entries and map.
  std::vector<FloorSiteRecord> _design_sites_from_ca(int depth, int biome,
                                                     const std::vector<FloorSiteRecord>& entries) const;
  // A pond centre found around a pond anchor, or none.
  std::optional<MapPoint> _pond_with_bank(MapPoint anchor) const;

  // --- Passage test --------------------------------------------------------------------------
  // Adds a cover site's barrier across its axis.
  void _trail_barrier(const FloorSiteRecord& site);
  // Whether a body can still walk, cell by cell, from the entrance to the gate.
  bool _passage_open() const;
  // Whether the cover site fits on one of its two axes (it is turned when only the second
  // does); on false it keeps its first axis.
  bool _fit_trail_barrier(FloorSiteRecord& site);

 private:
  std::vector<std::uint8_t> trail_;  // SPAN x SPAN, from (LOW, LOW)
};

}  // namespace vellmar
