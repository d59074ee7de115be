// TownNavigation: the street and room outlines baked on the walk surface, and their paths.
#include "game/vellmar/town/town_navigation.hpp"

#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

void TownNavigation::build_streets(const TownLayout&, const std::vector<MapRect>&) {}

void TownNavigation::indoors(const IndoorPlan&) {}

std::vector<MapPoint> TownNavigation::path(MapPoint, MapPoint, bool) const { return {}; }

WalkSurface::SourceGeometry TownNavigation::street_geometry(const TownLayout&,
                                                            const std::vector<MapRect>&) {
  return {};
}

WalkSurface::SourceGeometry TownNavigation::indoor_geometry(const IndoorPlan&) { return {}; }

std::int64_t TownNavigation::closed_doors(const IndoorPlan&) { return 0; }

}  // namespace vellmar
