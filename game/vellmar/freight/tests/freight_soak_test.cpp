// One day of a freight post, headless: two drivers supply one station, clear another's rack and
// the loose goods on the ground; every good arrives once and no driver is left stuck.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_recipe.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/economy/wages.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_text;
using engine::Value;
using Tally = std::map<std::string, int>;

void count_board(const Value& board, Tally& tally) {
  const Value* pieces = engine::find(board, "pieces");
  if (pieces == nullptr || !pieces->is_array()) return;
  for (const ItemPieceRecord& piece : *pieces) {
    tally[get_text(piece, "item")] += Grid::amount(piece);
    if (const Value* pocket = engine::find(piece, "pocket")) count_board(*pocket, tally);
  }
}

// Units of every item anywhere in the village: building stocks, batches, the ground, whatever
// residents carry, and the player's bag and hotbar.
Tally goods(const Village& v) {
  Tally tally;
  for (const auto& [site, house] : v.houses.items()) {
    if (const Value* grid = engine::find(house, "grid")) count_board(*grid, tally);
  }
  for (const GroundPileRecord& pile : v.ground_piles) {
    tally[get_text(pile, "item")] += Grid::amount(pile);
    if (const Value* pocket = engine::find(pile, "pocket")) count_board(*pocket, tally);
  }
  for (const ResidentRecord& person : v.people) {
    if (!get_text(person, "cargo").empty()) {
      tally[get_text(person, "cargo")] += static_cast<int>(get_int(person, "load"));
    }
  }
  for (const char* key : {"bag", "hotbar"}) {
    if (const Value* board = engine::find(v.player, key)) count_board(*board, tally);
  }
  for (auto it = tally.begin(); it != tally.end();) {
    it = it->second == 0 ? tally.erase(it) : std::next(it);
  }
  return tally;
}

int units(const Village& v, int site, const char* item) { return stored(*v.house(site), item); }

TEST(FreightSoak, OneDayDeliversEveryGoodOnceAndNoDriverIsStuck) {
  testing::BareLand bare;  // the lots below stand where the map grows trees and weeds
  testing::VillageScope config;
  Village v(5);
  // The post, two kilns and a warehouse on the west bank. Iron (2 ore, 1 charcoal) is the
  // kilns' only recipe, and there is no ore in the village: the kiln with a worker stays short
  // of its charcoal until a driver brings it, and nothing is ever made.
  v.player["economy"]["recipes"] = {"kiln_iron"};
  struct Lot {
    const char* kind;
    Cell at;
  };
  const Lot lots[] = {
      {"freight", {1, 18}}, {"kiln", {4, 18}}, {"kiln", {1, 24}}, {"warehouse", {4, 24}}};
  for (const Lot& lot : lots) {
    const int site = Land::index(lot.at);
    const Result placed = check_placement(v, lot.kind, {site}, -1, -1, false, false);
    ASSERT_TRUE(placed.ok) << lot.kind << " " << placed.key;
    v.add_house(site, lot.kind);
  }
  const int post = Land::index(lots[0].at), full = Land::index(lots[1].at),
            needy = Land::index(lots[2].at), store = Land::index(lots[3].at);
  (*v.house(post))["level"] = 2;  // two drivers, six units a load

  // A rack full of charcoal, and loose wood and rock addressed to the warehouse.
  const Value plain = Value::object();
  while (store_batch(v, *v.house(full), "charcoal", plain, 10)) {
  }
  drop_goods(v, Land::index({2, 21}), "wood", 7, store);
  drop_goods(v, Land::index({6, 20}), "rock", 5, store);
  const int charcoal = units(v, full, "charcoal");

  ResidentRecord& burner = testing::add_resident(v, "孙窑");
  Economy::sign(v, burner, needy);
  std::vector<std::int64_t> drivers;
  for (const char* name : {"赵车", "钱车"}) {
    ResidentRecord& d = testing::add_resident(v, name);
    drivers.push_back(get_int(d, "id"));
    Economy::sign(v, d, post);
    ASSERT_EQ(get_int(d, "contract"), post) << name;
  }
  const Tally before = goods(v);
  ASSERT_FALSE(before.contains("ore"));

  // The whole day, watching how long each driver holds one load.
  std::map<std::int64_t, double> holding, longest;
  std::map<std::int64_t, int> loads;
  int direct = 0;
  const double step = 0.05;
  while (Calendar::timeline(v.clock) < testing::hour(23)) {
    update(v, step);
    for (const std::int64_t id : drivers) {
      const ResidentRecord& d = *Residents::find_resident(std::as_const(v), id);
      if (get_text(d, "cargo").empty()) {
        holding[id] = 0.0;
        continue;
      }
      if (holding[id] == 0.0) {
        ++loads[id];
        direct += engine::get_bool(d, "direct_supply");
      }
      holding[id] += step;
      longest[id] = std::max(longest[id], holding[id]);
    }
    ASSERT_EQ(goods(v), before) << "clock " << v.clock;
  }

  // The short kiln got its charcoal straight from the rack; the full rack kept only what its own
  // queue needs; everything else, and all the loose goods, is in the warehouse.
  int needed = 0;
  for (const auto& [item, amount] : Economy::recipe_for("kiln", "iron")->materials) {
    if (item == "charcoal") needed = static_cast<int>(amount);
  }
  EXPECT_GE(direct, 1);
  EXPECT_EQ(units(v, needy, "charcoal"), needed);
  EXPECT_EQ(units(v, full, "charcoal"), needed);
  EXPECT_EQ(Supply::spare_output(v, *v.house(full), "charcoal"), 0);
  EXPECT_EQ(units(v, store, "charcoal"), charcoal - 2 * needed);
  EXPECT_EQ(units(v, store, "wood"), 7);
  EXPECT_EQ(units(v, store, "rock"), 5);
  EXPECT_TRUE(v.ground_piles.empty());
  for (const std::int64_t id : drivers) {
    EXPECT_GT(loads[id], 2) << "driver " << id << " worked";
    // A load goes from rack or pile to its destination in one walk across a few cells.
    EXPECT_LT(longest[id], 30.0) << "driver " << id;
    EXPECT_EQ(get_text(*Residents::find_resident(std::as_const(v), id), "cargo"), "");
  }
}

}  // namespace
}  // namespace vellmar
