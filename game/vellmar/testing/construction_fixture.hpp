// Test helpers for construction: a fresh village on the generated map, goods in the bag, builders.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

inline int tile(int x, int y) { return Land::index({x, y}); }

// A village (weather seed 1) on the shipped configuration, patched as asked. The river runs down
// from (5, 0); the one bridge of a new village crosses it at (6, 7) and (7, 7). The land is bare
// of resource spots, so lots are free wherever the ground allows; the cases about spots bring the
// generated layout back (FieldNodes::reset_spots) and make a village of their own.
class ConstructionTest : public ::testing::Test {
 protected:
  explicit ConstructionTest(Patch patch = {}) : config_(std::move(patch)) {
    load_shipped_translations();
    engine::set_locale("en");
  }
  ~ConstructionTest() override { engine::set_locale(locale_); }

  // Puts `n` units of the item into the player's bag.
  void carry(const char* item, int n) {
    ASSERT_TRUE(Grid::store_piece(village.player["bag"], item, engine::Value::object(), n));
  }
  int carried(const char* item) const { return Grid::count(village.player["bag"], item); }
  // Units of the item lying on the ground at the cell.
  int lying(int cell, const char* item) const {
    int n = 0;
    for (const engine::Value& pile : village.ground_piles) {
      if (engine::get_int(pile, "cell") == cell && engine::get_text(pile, "item") == item) {
        n += Grid::amount(pile);
      }
    }
    return n;
  }
  // A resident standing at the cell, appended to the village's people.
  ResidentRecord& resident_at(int x, int y) {
    ResidentRecord person = village.actor(village.take_serial(), "builder", -1);
    person["x"] = double(x);
    person["y"] = double(y);
    village.people.push_back(person);
    return village.people.back();
  }

  BareLand bare_;
  std::string locale_ = engine::locale();
  VillageScope config_;
  Village village{1};
};

}  // namespace vellmar::testing
