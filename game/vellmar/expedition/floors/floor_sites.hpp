// The landmarks of the mountain's floors: which hill, ridge, ruin and covers each floor has, where
// a camp floor's landmark stands, the ruined shelters' footprints and the ponds' shape.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// One landmark of a floor. Kinds: 'h' hill, 'r' rock ridge, 'f' stake fence, 'l' fallen logs,
// 'w' stone wall (the covers), 's' small and 'H' large ruined shelter (the ruins).
struct FloorSiteRecord {
  MapPoint p;             // centre, in floor points
  char kind = 'h';
  bool vertical = false;  // the long axis runs along y
  int biome = 0;
  friend bool operator==(const FloorSiteRecord&, const FloorSiteRecord&) = default;
};

namespace FloorSites {

// Each floor's landmarks, floor 1 first: "camp h" or "camp r" on camp floors; elsewhere the ruin
// kind ("-" for none), a slash and the cover kinds in order ("-" for none).
extern const std::array<std::string_view, 120> FLOORS;

bool is_cover(char kind);
bool is_ruin(char kind);

// The floor's table entry: a camp floor's one landmark in its place; elsewhere the ruin (if any)
// then the covers, to be placed on the floor's map.
std::vector<FloorSiteRecord> sites(int depth);

// Inside the pond around `centre`: the ellipse |(q - centre) * (0.77, 1.1)| < 2.1.
bool in_pond(MapPoint q, MapPoint centre);

// The footprint of a ruined shelter model in model units (width along x, depth along y), by
// biome modulo 6: what the shelter models are built to and what the floors keep clear for them.
MapPoint shelter_size(int biome, bool large);

}  // namespace FloorSites

}  // namespace vellmar
