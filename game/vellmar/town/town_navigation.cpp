// TownNavigation: the street and room outlines baked on the walk surface, and their paths.
#include "game/vellmar/town/town_navigation.hpp"

#include <cmath>

#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {
namespace {

// The streets' rows: the clearing's top row to the grid's last; columns across the grid.
constexpr int FIRST_ROW = TownLayout::MINE_CLEARING.position.y;
constexpr int LAST_ROW = TownLayout::SIZE.y - 1;
constexpr int COLUMNS = TownLayout::SIZE.x;

// A body's grown rectangle with its corners moved outward to whole hundredths. The slack keeps a
// corner already on a hundredth (0.29 is 28.999... hundredths in binary) where it is.
MapRect outward_hundredths(MapRect r) {
  constexpr double SLACK = 1e-7;
  const double x0 = std::floor(r.left() * 100.0 + SLACK) / 100.0;
  const double y0 = std::floor(r.top() * 100.0 + SLACK) / 100.0;
  const double x1 = std::ceil(r.right() * 100.0 - SLACK) / 100.0;
  const double y1 = std::ceil(r.bottom() * 100.0 - SLACK) / 100.0;
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace

WalkSurface::SourceGeometry TownNavigation::street_geometry(const TownLayout& layout,
                                                            const std::vector<MapRect>& bodies) {
  SourceGeometry source;
  source.traversable.push_back(box(STREET_OUTLINE.grown(-EDGE)));
  // Impassable cells in row runs, so that the outlines stay near the number of runs.
  for (int y = FIRST_ROW; y <= LAST_ROW; ++y) {
    int x = 0;
    while (x < COLUMNS) {
      if (layout.passable({x, y})) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < COLUMNS && !layout.passable({x, y})) ++x;
      const MapRect run{{first - 0.5, y - 0.5}, {double(x - first), 1.0}};
      source.obstructions.push_back(box(run.grown(EDGE)));
    }
  }
  // Bodies are padded by the clearance; cells are not, so lanes beside the river stay open.
  for (const MapRect& body : bodies) {
    source.obstructions.push_back(box(outward_hundredths(body.grown(CLEARANCE))));
  }
  return source;
}

void TownNavigation::build_streets(const TownLayout& layout, const std::vector<MapRect>& bodies) {
  bake(street_geometry(layout, bodies));
  ++bakes;
}

std::int64_t TownNavigation::closed_doors(const IndoorPlan& room) {
  std::int64_t closed = 0;
  for (std::size_t i = 0; i < room.doors.size() && i < 63; ++i) {
    if (!room.doors[i].open) closed |= std::int64_t{1} << i;
  }
  return closed;
}

WalkSurface::SourceGeometry TownNavigation::indoor_geometry(const IndoorPlan& room) {
  SourceGeometry source;
  for (std::size_t i = 0; i < room.floor_parts.size(); ++i) {
    MapRect part = room.floor_parts[i].grown(-CLEARANCE);
    if (i > 0) {
      // A wing reaches back over the gap the two shrinkings leave, overlapping the hall's floor.
      const double reach = 2.0 * CLEARANCE + EDGE;
      part.position.y -= reach;
      part.size.y += reach;
    }
    if (part.size.x > 0.0 && part.size.y > 0.0) source.traversable.push_back(box(part));
  }
  for (const MapRect& f : room.furniture) source.obstructions.push_back(box(f.grown(CLEARANCE)));
  for (const IndoorPlan::Door& door : room.doors) {
    if (door.open) continue;
    const double hx = DOOR_WIDTH / 2.0 + CLEARANCE, hy = DOOR_HALF_DEPTH + EDGE;
    source.obstructions.push_back(
        box({{door.point.x - hx, door.point.y - hy}, {2.0 * hx, 2.0 * hy}}));
  }
  return source;
}

void TownNavigation::indoors(const IndoorPlan& room) {
  const std::int64_t closed = closed_doors(room);
  if (closed == latches) return;
  latches = closed;
  bake(indoor_geometry(room));
  ++bakes;
}

std::vector<MapPoint> TownNavigation::path(MapPoint start, MapPoint goal, bool landmark) const {
  if (landmark) {
    const std::optional<engine::nav::Point> near = mesh_.nearest({goal.x * SCALE, goal.y * SCALE});
    if (!near) return {};
    const MapPoint snapped{near->x / SCALE, near->y / SCALE};
    const double dx = snapped.x - goal.x, dy = snapped.y - goal.y;
    if (std::sqrt(dx * dx + dy * dy) > LANDMARK_REACH) return {};
    goal = snapped;
  }
  return _leg(start, goal);
}

}  // namespace vellmar
