// The eight small yards the construction catalogue shows behind its sector pages: each sector's
// extent, where its building kinds stand, its paving, field beds, props and fences, and the
// ground kind of every cell of a yard. Pure data and one rule; no state.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// A strip of paving: its first cell, its size in cells and its surface ("stone", "earth",
// "ditch" or "fill").
struct YardPaving {
  Cell first;
  Cell size;
  std::string surface;
};

// A bed of field lots: its corner (cells from the yard's centre), its size in quarter lots (each
// half a cell wide), the crop ("" for tilled soil only), its growth 0..1 and its moisture.
struct YardField {
  MapPoint corner;
  Cell size;
  std::string crop;
  double growth = 0.0;
  double moisture = 0.0;
};

// A decoration: a mesh kit kind, "dye_line", "logpile" or "goods:<item id>", at a spot.
struct YardProp {
  std::string kind;
  MapPoint at;
};

// A wooden fence from a point along +x for `length` cells.
struct YardRail {
  MapPoint at;
  double length = 0.0;
};

struct YardRecord {
  double width = 0.0, depth = 0.0;  // the least area the stage's camera shows
  // Building kind -> its spot, in listed order; only these kinds are offered in the sector.
  std::vector<std::pair<std::string, MapPoint>> sites;
  std::vector<YardPaving> paving;
  std::vector<YardField> fields;
  std::vector<YardProp> props;
  std::vector<YardRail> rails;
  // The spot of a kind; null when the yard has no site for it.
  const MapPoint* site(std::string_view kind) const;
};

namespace SectorYards {

// The cell of the village land grid around which every yard is laid out.
inline constexpr Cell CENTER{16, 24};
// The sectors in the catalogue's tab order.
const std::vector<std::string>& sectors();
// Sector -> its yard.
const std::map<std::string, YardRecord, std::less<>>& yards();
// The yard of a sector; null for one that is not a sector.
const YardRecord* yard(std::string_view sector);
// The ground kind (Land::GroundKind) of the cell at `offset` from CENTER in the sector's yard.
int ground(std::string_view sector, Cell offset);
// v rounded to the nearest whole number, halves away from zero.
int round_half_away(double v);
// 0 for v <= a, 1 for v >= b, the smooth step t * t * (3 - 2t) between.
double smooth_step(double a, double b, double v);

}  // namespace SectorYards

}  // namespace vellmar
