// Test helpers for stock, ground piles and walking: a village with a few buildings west of the
// river, and short ways to fill grids and read revisions.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

inline int at(int x, int y) { return Land::index({x, y}); }

// Counters a store, take or drop may raise, and whether the fit memo was emptied.
struct Revisions {
  std::int64_t inventory = 0;
  std::int64_t goods = 0;
  bool operator==(const Revisions&) const = default;
};

inline Revisions revisions(const Village& v) { return {v.inventory_revision, v.goods_revision}; }
inline Revisions raised(const Revisions& before, const Village& v) {
  return {v.inventory_revision - before.inventory, v.goods_revision - before.goods};
}

// A village with a fresh configuration (patched as asked).
class StockTest : public ::testing::Test {
 protected:
  explicit StockTest(Patch patch = {}) : config_(std::move(patch)) {
    // The hotbar the player's rules give a new player, for the village's own cases, which run
    // without them.
    if (!village.player.contains("hotbar")) {
      village.player["hotbar"] = Grid::create(Pack::HOTBAR_SIZE, 1);
      village.player["hotbar"]["personal"] = true;
    }
  }

  BuildingRecord& build(int x, int y, const char* kind) {
    village.add_house(at(x, y), kind);
    return *village.house(at(x, y));
  }
  // Puts `n` units straight into the grid as one new stack with the given marks.
  static void stack(engine::Value& grid, const char* item, int n,
                    engine::Value marks = engine::Value::object()) {
    ASSERT_TRUE(Grid::put_at(grid, item, marks, n, Grid::empty_cell(grid), Grid::next_id(grid)));
  }
  static int count(const engine::Value& grid, const char* item) { return Grid::count(grid, item); }

  VillageScope config_;
  Village village{1};
};

}  // namespace vellmar::testing
