// Stands in for the village navigation surface's route (walk paths and navigation surfaces): the
// land's walking grid carries the avatar from cell to cell, then straight on to the goal.
#include <algorithm>
#include <cmath>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/village_click.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {

std::vector<MapPoint> navigation_route_stand_in(VillageScene& scene, MapPoint from, MapPoint goal,
                                                bool) {
  if (!scene.pioneer._fits(goal)) return {};
  auto inside = [](MapPoint p) {
    return Cell{std::clamp(int(std::lround(p.x)), 0, Land::W - 1),
                std::clamp(int(std::lround(p.y)), 0, Land::H - 1)};
  };
  const Cell a = inside(from), b = inside(goal);
  std::vector<MapPoint> out;
  if (a != b) {
    const std::vector<Cell>& cells =
        cached_route(scene.sim(), Land::index(a), Land::index(b), false);
    if (cells.empty()) return {};
    for (const Cell& c : cells) out.push_back({double(c.x), double(c.y)});
    if (!out.empty() && std::hypot(out.front().x - from.x, out.front().y - from.y) <= 0.001)
      out.erase(out.begin());
  }
  out.push_back(goal);
  return out;
}

}  // namespace vellmar
