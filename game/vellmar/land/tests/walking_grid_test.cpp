// The grid path-finder: optimal paths, no corner cutting, weights, step costs and rail steps.
#include "game/vellmar/land/walking_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/vellmar/testing/land_fixtures.hpp"

namespace vellmar {
namespace {

using testing::expect_walkable;

double cost_of(const WalkingGrid& grid, const std::vector<Cell>& path) {
  double total = 0.0;
  for (std::size_t i = 1; i < path.size(); ++i) total += grid.step_cost(path[i - 1], path[i]);
  return total;
}

double octile(Cell a, Cell b) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  return std::max(dx, dy) + (std::sqrt(2.0) - 1.0) * std::min(dx, dy);
}

TEST(WalkingGrid, OpenGroundGivesCheapestPaths) {
  WalkingGrid grid(10, 8);
  const std::pair<Cell, Cell> cases[] = {
      {{0, 0}, {9, 7}}, {{9, 0}, {0, 7}}, {{4, 4}, {4, 4}}, {{0, 3}, {9, 3}}, {{2, 7}, {3, 0}}};
  for (const auto& [from, to] : cases) {
    const auto path = grid.path(from, to);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    expect_walkable(grid, path);
    EXPECT_NEAR(cost_of(grid, path), octile(from, to), 1e-9);
    EXPECT_EQ(grid.path(from, to), path);  // the same answer every time
  }
}

// Cheapest cost from `from` to every cell by plain Dijkstra over the same moves.
std::vector<double> dijkstra(const WalkingGrid& grid, Cell from) {
  const int w = grid.width(), h = grid.height();
  std::vector<double> best(static_cast<std::size_t>(w * h),
                           std::numeric_limits<double>::infinity());
  std::vector<bool> done(best.size(), false);
  best[from.y * w + from.x] = 0.0;
  for (;;) {
    int at = -1;
    for (int i = 0; i < w * h; ++i) {
      if (!done[i] && std::isfinite(best[i]) && (at < 0 || best[i] < best[at])) at = i;
    }
    if (at < 0) return best;
    done[at] = true;
    const Cell here{at % w, at / w};
    for (Cell step : NEIGHBOR_STEPS) {
      const Cell next{here.x + step.x, here.y + step.y};
      if (grid.is_solid(next)) continue;
      if (step.x && step.y &&
          (grid.is_solid({next.x, here.y}) || grid.is_solid({here.x, next.y}))) {
        continue;
      }
      const double c = best[at] + grid.step_cost(here, next);
      double& b = best[next.y * w + next.x];
      b = std::min(b, c);
    }
  }
}

TEST(WalkingGrid, CheapestOnRoughGroundOfAnyScale) {
  // Weights from 1 to 300 (so estimates never overrate), a few solid cells, fixed pseudo-random.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  WalkingGrid grid(12, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      grid.set_weight({x, y}, 1.0 + (next() >> 8) % 300);
      if ((next() >> 8) % 100 < 15) grid.set_solid({x, y}, true);
    }
  }
  grid.set_solid({0, 0}, false);
  const auto best = dijkstra(grid, {0, 0});
  int reached = 0;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      const auto path = grid.path({0, 0}, {x, y});
      const double b = best[y * 12 + x];
      if (!std::isfinite(b) || grid.is_solid({x, y})) {
        EXPECT_TRUE(path.empty());
        continue;
      }
      ++reached;
      ASSERT_FALSE(path.empty()) << x << "," << y;
      expect_walkable(grid, path);
      EXPECT_NEAR(cost_of(grid, path), b, 1e-9 * b) << x << "," << y;
    }
  }
  EXPECT_GT(reached, 60);
}

TEST(WalkingGrid, EndsThatCannotBeStoodOn) {
  WalkingGrid grid(6, 6);
  grid.set_solid({3, 3}, true);
  EXPECT_TRUE(grid.path({3, 3}, {0, 0}).empty());
  EXPECT_TRUE(grid.path({0, 0}, {3, 3}).empty());
  EXPECT_TRUE(grid.path({0, 0}, {6, 0}).empty());
  EXPECT_TRUE(grid.path({-1, 0}, {0, 0}).empty());
  EXPECT_TRUE(grid.is_solid({-1, 0}));
  // A wall across the grid leaves the far side out of reach.
  for (int y = 0; y < 6; ++y) grid.set_solid({2, y}, true);
  EXPECT_TRUE(grid.path({0, 0}, {5, 5}).empty());
}

TEST(WalkingGrid, DiagonalsNeverCutACorner) {
  struct Case {
    std::vector<Cell> solid;
    std::size_t length;  // cells in the path from (0, 0) to (1, 1); 0 for none
  };
  const Case cases[] = {
      {{}, 2},                // straight across
      {{{1, 0}}, 3},          // one side blocked: around the open side
      {{{0, 1}}, 3},          // the other side
      {{{1, 0}, {0, 1}}, 0},  // both sides blocked: the cells only touch at a corner
  };
  for (const Case& k : cases) {
    WalkingGrid grid(2, 2);
    for (Cell c : k.solid) grid.set_solid(c, true);
    const auto path = grid.path({0, 0}, {1, 1});
    EXPECT_EQ(path.size(), k.length);
    expect_walkable(grid, path);
  }
}

TEST(WalkingGrid, WeightsSteerThePath) {
  WalkingGrid grid(7, 3);
  for (int y = 0; y < 2; ++y) grid.set_weight({3, y}, 10.0);  // mud everywhere but the bottom row
  const auto path = grid.path({0, 0}, {6, 0});
  ASSERT_FALSE(path.empty());
  for (Cell c : path) {
    if (c.x != 3) continue;
    EXPECT_EQ(c.y, 2);
  }
  // Cells cheaper than 1 make the estimate too high; a path is still found.
  grid.fill(false, 0.3);
  const auto fast = grid.path({0, 0}, {6, 2});
  ASSERT_FALSE(fast.empty());
  expect_walkable(grid, fast);
  // An infinite weight closes a cell.
  for (int y = 0; y < 3; ++y) grid.set_weight({3, y}, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(grid.path({0, 0}, {6, 2}).empty());
}

// A graph on which nobody may step west.
struct EastboundGrid : WalkingGrid {
  using WalkingGrid::WalkingGrid;
  double step_cost(Cell from, Cell to) const override {
    if (to.x < from.x) return std::numeric_limits<double>::infinity();
    return WalkingGrid::step_cost(from, to);
  }
};

TEST(WalkingGrid, OverriddenStepCost) {
  EastboundGrid grid(5, 5);
  EXPECT_FALSE(grid.path({0, 2}, {4, 2}).empty());
  EXPECT_TRUE(grid.path({4, 2}, {0, 2}).empty());
  EXPECT_FALSE(grid.path({2, 0}, {2, 4}).empty());
}

TEST(WalkingGrid, RailStepsAreDirected) {
  WalkingGrid grid(1, 3);  // a corridor one cell wide
  auto edges = std::make_shared<RailEdges>(1, 3);
  edges->add({0, 0}, {0, 1});
  edges->add({0, 5}, {0, 6});  // outside the grid: listed, never asked for by a search
  edges->add({0, 0}, {0, 2});  // not a neighbour step: ignored
  grid.rail_edges = edges;
  EXPECT_EQ(edges->size(), 2u);
  EXPECT_TRUE(grid.is_rail_edge({0, 0}, {0, 1}));
  EXPECT_FALSE(grid.is_rail_edge({0, 1}, {0, 0}));
  EXPECT_TRUE(grid.is_rail_edge({0, 5}, {0, 6}));
  EXPECT_TRUE(std::isinf(grid.step_cost({0, 0}, {0, 1})));
  EXPECT_TRUE(grid.path({0, 0}, {0, 2}).empty());
  EXPECT_EQ(grid.path({0, 2}, {0, 0}).size(), 3u);
  EXPECT_TRUE(grid.crosses_rail({{0, 2}, {0, 1}, {0, 0}, {0, 1}}));
  EXPECT_FALSE(grid.crosses_rail({{0, 2}, {0, 1}, {0, 0}}));
}

}  // namespace
}  // namespace vellmar
