// Test fixtures for the land: a small lot-size table and path checks shared by the land tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/vellmar/land/land.hpp"

namespace vellmar::testing {

// Lot sizes of a few kinds (unrotated width, height); the rest are 1 by 1.
inline LandCatalog fixture_catalog() {
  LandCatalog c;
  c.lot_size = [](std::string_view kind, bool rotated) {
    static const std::map<std::string, Cell, std::less<>> sizes{
        {"house", {2, 3}}, {"market", {2, 3}}, {"farm", {2, 2}}, {"locker", {1, 1}}};
    const auto at = sizes.find(kind);
    const Cell s = at == sizes.end() ? Cell{1, 1} : at->second;
    return rotated ? Cell{s.y, s.x} : s;
  };
  c.ground_speed = {{Land::GRASS, 1.0},
                    {Land::WATER, 0.5},
                    {Land::DRY, 0.75},
                    {Land::EARTH, 1.2},
                    {Land::STONE, 1.5}};
  c.bridge_speed = 1.25;
  return c;
}

inline int at(int x, int y) { return Land::index({x, y}); }

// A path is walkable on a graph: neighbouring steps, no solid cell, no rail step, no corner cut.
inline void expect_walkable(const WalkingGrid& graph, const std::vector<Cell>& path,
                            std::size_t skip_front = 0) {
  for (std::size_t i = skip_front; i < path.size(); ++i) {
    EXPECT_FALSE(graph.is_solid(path[i])) << "solid cell " << path[i].x << "," << path[i].y;
    if (i == skip_front) continue;
    const Cell a = path[i - 1], b = path[i];
    const int dx = b.x - a.x, dy = b.y - a.y;
    ASSERT_TRUE(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx || dy))
        << "jump " << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    EXPECT_FALSE(graph.is_rail_edge(a, b)) << "rail step " << a.x << "," << a.y;
    if (dx && dy) {
      EXPECT_FALSE(graph.is_solid({b.x, a.y}) || graph.is_solid({a.x, b.y}))
          << "corner cut " << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    }
  }
}

}  // namespace vellmar::testing
