// Test helpers for the defence rules: a village with an armory, residents, and the player standing
// at a building's work tile.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"

namespace vellmar::testing {

class DefenseTest : public StockTest {
 protected:
  explicit DefenseTest(Patch patch = {}) : StockTest(std::move(patch)) {
    load_shipped_translations();
    engine::set_locale("en");
    village.clock = hour(9);
    village.player["stamina"] = 100.0;
    build(6, 30, "armory");
  }
  ~DefenseTest() override { engine::set_locale(locale_); }

  const int armory = at(6, 30);

  engine::Value& defense() { return Defense::state(village); }
  engine::Value& bag() { return village.player["bag"]; }
  engine::Value& stock(int site) { return (*village.house(site))["grid"]; }
  void carry(const char* item, int n) {
    ASSERT_TRUE(Grid::store_piece(bag(), item, engine::Value::object(), n));
  }
  // The id of the first piece of the item on the board, 0 when none.
  static int piece_of(const engine::Value& grid, const char* item) {
    for (const engine::Value& piece : grid["pieces"]) {
      if (engine::get_text(piece, "item") == item)
        return static_cast<int>(engine::get_int(piece, "id"));
    }
    return 0;
  }
  void stand_at(int tile) {
    const Cell c = Land::cell(tile);
    village.player["x"] = double(c.x);
    village.player["y"] = double(c.y);
  }
  void stand_at_station(int site) { stand_at(Economy::station(village, site)); }
  // A grown, healthy resident standing at the manor.
  ResidentRecord& resident(const std::string& name = "Resident") {
    return add_resident(village, name);
  }
  ResidentRecord& person(std::int64_t id) {
    for (ResidentRecord& p : village.people) {
      if (engine::get_int(p, "id") == id) return p;
    }
    throw std::out_of_range("no resident");
  }
  void enlist(const ResidentRecord& p) { defense()["roster"].push_back(engine::get_int(p, "id")); }

  std::string locale_ = engine::locale();
};

}  // namespace vellmar::testing
