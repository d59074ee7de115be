// Natural deposits: strokes and yields, stumps, and residents gathering for stations.
#include "game/vellmar/player/deposits.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Bare land: only the spots a case sets stand on the map.
using SpotsScope = testing::BareLand;

// Units of the item lying on the ground at the cell, and where they are bound.
int lying(const Village& v, int cell, std::string_view item, int* destination = nullptr) {
  // Adds up the amounts of the matching piles. `destination` takes the value of the last match and
  // keeps what the caller put there when nothing matches, so a caller can preset a marker and
  // recognise it afterwards.
  int units = 0;
  for (const Value& pile : v.ground_piles) {
    if (engine::get_int(pile, "cell", -1) != cell || engine::get_text(pile, "item") != item)
      continue;
    units += static_cast<int>(engine::get_int(pile, "amount", 1));
    if (destination) *destination = static_cast<int>(engine::get_int(pile, "destination", -1));
  }
  return units;
}

// A grass tile far from the river and the starter buildings.
int open_tile(Village& v, Cell c) {
  const int tile = Land::index(c);
  v.land.ground[tile] = Land::GRASS;
  return tile;
}

TEST(Deposits, StrokesFellASpotAndYieldAtTheLast) {
  testing::VillageScope config;
  SpotsScope spots;
  Village v(1);
  struct Case {
    const char* kind;
    int power;
    // The answer to a stroke is what remains: 0 is the stroke that fells the spot, -1 means there
    // was nothing left to work. A tree under power 1 runs 2, 1, 0, -1; power 5 exceeds its three
    // strokes and still answers 0, not a negative number.
    std::vector<int> left;  // strokes left after each stroke
    const char* item;
    int units;
  };
  const std::vector<Case> cases = {
      {"tree", 1, {2, 1, 0, -1}, "wood", 3},
      {"tree", 5, {0, -1}, "wood", 3},
      {"outcrop", 2, {2, 0, -1}, "rock", 4},
      {"weed", 1, {0, -1}, "", 0},  // no wild seed today: nothing at the last stroke
  };
  // The cases stand in columns 4, 6, 8 and 10, so the units found on a drop tile in row 31 come
  // from one spot.
  int x = 4;
  for (const Case& c : cases) {
    const int tile = open_tile(v, {x, 30});
    const int drop = open_tile(v, {x, 31});
    x += 2;
    FieldNodes::set_spot(tile, c.kind);
    EXPECT_TRUE(deposit_open(v, tile));
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      const auto revision = v.player_resource_revision;
      EXPECT_EQ(work_deposit(v, tile, drop, false, c.power), c.left[i]) << c.kind << i;
      if (c.left[i] >= 0) {
        EXPECT_GT(v.player_resource_revision, revision);
      }
      // The yield falls as a whole with the last stroke, so the drop tile must stay empty while
      // strokes remain.
      if (c.left[i] > 0) {
        EXPECT_EQ(lying(v, drop, c.item), 0) << c.kind;
      }
    }
    if (*c.item) {
      // The marker -2 differs from the -1 that `lying` writes for a pile without a destination.
      int bound = -2;
      EXPECT_EQ(lying(v, drop, c.item, &bound), c.units) << c.kind;
      EXPECT_EQ(bound, v.MARKET >= 0 ? v.MARKET : bound);
    }
    EXPECT_FALSE(deposit_open(v, tile));
  }
  // An older save's recorded yield replaces the kind's once; a station's bonus adds to it.
  const int tile = open_tile(v, {20, 30});
  FieldNodes::set_spot(tile, "bamboo");
  // The record is keyed by the tile number as text. With the station's bonus of 1 the load becomes
  // 5 + 1 = 6, and because a carrier is passed the wood goes into its cargo. The entry must be
  // gone afterwards, or the next felling would use it again.
  v.player["legacy_yields"][std::to_string(tile)] = 5;
  ResidentRecord carrier = Value{{"id", 50}};
  EXPECT_EQ(work_deposit(v, tile, tile, false, 9, &carrier, v.manor_site, 1), 0);
  EXPECT_EQ(engine::get_text(carrier, "cargo"), "wood");
  EXPECT_EQ(engine::get_int(carrier, "load"), 6);
  EXPECT_EQ(engine::get_int(carrier, "depot"), v.manor_site);
  EXPECT_FALSE(v.player["legacy_yields"].contains(std::to_string(tile)));
}

TEST(Deposits, AFelledTreeLeavesAStumpUntilItIsDugOut) {
  testing::VillageScope config;
  testing::load_shipped_translations();
  engine::set_locale("zh_CN");
  SpotsScope spots;
  Village v(1);
  const int tile = open_tile(v, {12, 30});
  FieldNodes::set_spot(tile, "tree");
  EXPECT_FALSE(is_stump(v, tile));
  clear_stump(v, tile);  // not a stump yet: nothing happens
  EXPECT_EQ(lying(v, tile, "wood"), 0);
  // Power 5 covers the tree's three strokes at once. The wood is counted before the stump is dug
  // out, so that the stump's own single unit can be told apart from the tree's yield.
  work_deposit(v, tile, tile, false, 5);
  const int felled = lying(v, tile, "wood");
  EXPECT_TRUE(is_stump(v, tile));
  EXPECT_FALSE(deposit_open(v, tile));
  EXPECT_EQ(till_error(v, tile + Land::CELL_COUNT), "用镐挖掉这块地上的树根。");
  clear_stump(v, tile);
  EXPECT_FALSE(is_stump(v, tile));
  // The strike map tells two states of a worked-out tree apart: 0 while the stump stands, -1 once
  // it is dug out.
  EXPECT_EQ(engine::get_int(v.player["nodes"], std::to_string(tile)), -1);
  EXPECT_EQ(lying(v, tile, "wood"), felled + 1);
  EXPECT_EQ(till_error(v, tile + Land::CELL_COUNT), "");
  // An outcrop worked out is no stump.
  const int rock = open_tile(v, {10, 34});
  FieldNodes::set_spot(rock, "outcrop");
  work_deposit(v, rock, rock, false, 9);
  EXPECT_FALSE(is_stump(v, rock));
}

// Runs a gatherer until the spot is exhausted (answer 2); answers the steps taken or -1.
int gather_until_felled(Village& v, ResidentRecord& r, int site, bool mastered) {
  // Gives up after 3999 steps of 0.1, so a gatherer that cannot finish fails the test instead of
  // hanging it. Answer 1 means still busy and simply goes round again.
  for (int step = 1; step < 4000; ++step) {
    const int answer = gather_deposit_for_station(v, r, 0.1, "timber", site, mastered);
    if (answer == 2) return step;
    if (answer == 0) return -1;
  }
  return -1;
}

TEST(Deposits, GatherersTakeNearestSpotsAndNeverShareOne) {
  testing::VillageScope config;
  SpotsScope spots;
  Village v(1);
  const int near = open_tile(v, {10, 36});
  const int far = open_tile(v, {10, 39});
  for (const int t : {near, far}) FieldNodes::set_spot(t, "tree");
  for (const Cell c : {Cell{10, 35}, Cell{9, 36}, Cell{11, 36}, Cell{10, 37}, Cell{10, 38},
                       Cell{9, 39}, Cell{11, 39}, Cell{10, 40}, Cell{10, 34}}) {
    open_tile(v, c);
  }
  // The ground was written directly, so the land is refreshed before a gatherer has to find a way
  // over it.
  v.land.refresh();
  ResidentRecord a = Value{{"id", 60}, {"x", 10.0}, {"y", 34.0}};
  ResidentRecord b = Value{{"id", 61}, {"x", 10.0}, {"y", 34.0}};
  EXPECT_EQ(gather_deposit_for_station(v, a, 0.1, "timber", v.manor_site), 1);
  // The second call is given the village and its own resident only, so the first claim can be seen
  // only through the village's people. Without this line both gatherers would go for the near
  // tree.
  v.people.push_back(a);
  EXPECT_EQ(gather_deposit_for_station(v, b, 0.1, "timber", v.manor_site), 1);
  EXPECT_EQ(engine::get_int(a, "resource_site"), near);
  EXPECT_EQ(engine::get_int(b, "resource_site"), far);
  // (10, 35) lies between the start at (10, 34) and the near tree at (10, 36), so it is the first
  // side reached.
  EXPECT_EQ(engine::get_int(a, "resource_approach"), Land::index({10, 35}));
  v.people.push_back(b);
  ResidentRecord c = Value{{"id", 62}, {"x", 10.0}, {"y", 34.0}};
  // Both trees are claimed by now, so the third gatherer gets 0: nothing to gather.
  EXPECT_EQ(gather_deposit_for_station(v, c, 0.1, "timber", v.manor_site), 0);
}

TEST(Deposits, AMasteredStationGathersFasterAndOneUnitMore) {
  testing::VillageScope config;
  SpotsScope spots;
  struct Case {
    bool mastered;
    int load;
  };
  std::vector<int> steps;
  for (const Case c : std::vector<Case>{{false, 3}, {true, 4}}) {
    Village v(1);
    const int tile = open_tile(v, {10, 36});
    FieldNodes::set_spot(tile, "tree");
    for (const Cell cell : {Cell{10, 35}, Cell{10, 34}}) open_tile(v, cell);
    v.land.refresh();
    ResidentRecord r = Value{{"id", 60}, {"x", 10.0}, {"y", 34.0}};
    steps.push_back(gather_until_felled(v, r, v.manor_site, c.mastered));
    // Ends the test here, because a -1 stored for the mastered case would pass the comparison of
    // the two counts below.
    ASSERT_GT(steps.back(), 0) << c.mastered;
    EXPECT_EQ(engine::get_text(r, "cargo"), "wood");
    EXPECT_EQ(engine::get_int(r, "load"), c.load);
    EXPECT_FALSE(r.contains("resource_site"));
    EXPECT_TRUE(is_stump(v, tile));
  }
  EXPECT_LT(steps[1], steps[0]);
}

}  // namespace
}  // namespace vellmar
