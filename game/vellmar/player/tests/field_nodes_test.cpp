// Natural resource spots: the generated layout, giants, points, wild seeds, regrowth, and walkers
// and gatherers on the generated map.
#include "game/vellmar/player/field_nodes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::Value;

int tile(int x, int y) { return Land::index({x, y}); }

bool timber(const std::string& kind) { return kind == "tree" || kind == "bamboo"; }

TEST(FieldNodesLayout, FixedSpotsAndWhereEachKindMayGrow) {
  struct Case {
    int tile;
    const char* kind;
  };
  // Bamboo or tree is decided by the tile number: 36 is 12 x 3 and holds bamboo, 85 leaves a
  // remainder of 1 and holds a tree. The starter spots are laid over that rule, which is why 81,
  // also a multiple of 3, is a tree.
  const std::vector<Case> fixed = {
      {tile(0, 8), ""},      // the town road's mouth
      {tile(3, 47), ""},     // the coastal trail
      {36, "bamboo"},        // grove tiles divisible by 3 hold bamboo ...
      {85, "tree"},          // ... the others trees
      {tile(1, 5), "tree"},  // starter trees, even on a tile divisible by 3 (81)
      {tile(2, 9), "tree"},
      {tile(3, 12), "tree"},
      {tile(4, 9), "outcrop"},
      {tile(0, 6), "outcrop"},
      {tile(2, 4), "outcrop"},
      {tile(3, 9), "weed"},
      {tile(4, 10), "weed"},
      {tile(4, 11), "weed"},
      {tile(0, 10), "weed"},
  };
  for (const Case& c : fixed) EXPECT_EQ(FieldNodes::kind_at(c.tile), c.kind) << c.tile;

  // The starter trees and outcrops, which are exempt from the rules tested below. The starter
  // weeds are left out because no rule in the loop restricts weeds.
  const std::vector<Cell> starters = {{1, 5}, {2, 9}, {3, 12}, {4, 9}, {0, 6}, {2, 4}};
  const auto starter = [&](Cell c) {
    return std::find(starters.begin(), starters.end(), c) != starters.end();
  };
  std::map<std::string, int> counts;
  for (int t = 0; t < Land::CELL_COUNT; ++t) {
    const std::string& kind = FieldNodes::kind_at(t);
    const Cell c = Land::cell(t);
    ++counts[kind];
    // Tile numbers below 208 are the village's own; the wild land begins at 208.
    const bool wild = t >= 208;
    const bool south_east = c.y >= 13 && c.x >= 9;
    // Each of these checks reads as "if it is this kind, then it must lie there": the first half
    // is true for any other kind, so such a cell passes at once.
    EXPECT_TRUE(!Land::coastal_trail(c) || kind.empty()) << t;
    EXPECT_TRUE(kind != "bamboo" || t % 3 == 0) << t;
    EXPECT_TRUE(kind != "tree" || t % 3 != 0 || starter(c)) << t;
    EXPECT_TRUE(kind != "bush" || south_east) << t;
    EXPECT_TRUE(kind != "outcrop" || wild || south_east || starter(c)) << t;
  }
  // The whole layout in one figure: the same on every machine and in the browser.
  const std::map<std::string, int> expected = {{"", 668},       {"bamboo", 80}, {"bush", 77},
                                               {"outcrop", 92}, {"tree", 160},  {"weed", 459}};
  // The empty key counts the cells without a spot, so the six figures add up to the whole map: 668
  // + 80 + 77 + 92 + 160 + 459 = 1536 cells. A change to the layout rules that moves spots between
  // kinds shows up here even when the rules above still hold.
  EXPECT_EQ(counts, expected);
}

TEST(FieldNodesLayout, FixturesCanClearAndRestoreTheLayout) {
  const int grove = 36;
  testing::BareLand bare;
  EXPECT_EQ(FieldNodes::kind_at(grove), "");
  FieldNodes::set_spot(grove, "outcrop");
  EXPECT_EQ(FieldNodes::kind_at(grove), "outcrop");
  // Brings the generated layout back while `bare` is still in scope, so the outcrop set by hand
  // gives way to the grove's bamboo.
  FieldNodes::reset_spots();
  EXPECT_EQ(FieldNodes::kind_at(grove), "bamboo");
  // Numbers just outside the map on both sides answer the empty kind, so callers may ask about
  // them without a range check.
  EXPECT_EQ(FieldNodes::kind_at(-1), "");
  EXPECT_EQ(FieldNodes::kind_at(Land::CELL_COUNT), "");
}

TEST(FieldNodesLayout, GiantsBlockWideAtTheCentreAndEverySpotStaysInItsCell) {
  testing::VillageScope config;
  int giant_trees = 0, giant_rocks = 0;
  for (int t = 0; t < Land::CELL_COUNT; ++t) {
    const std::string& kind = FieldNodes::kind_at(t);
    if (kind.empty()) continue;
    const Cell c = Land::cell(t);
    const MapPoint p = FieldNodes::deposit_point(t);
    const double r = FieldNodes::solid_radius(kind, t);
    // Offset from the cell's centre plus radius may not pass 0.495 on either axis, so a spot stays
    // inside its cell, half a cell being 0.5. The 1e-12 only absorbs rounding.
    EXPECT_LE(std::abs(p.x - c.x) + r, 0.495 + 1e-12) << t;
    EXPECT_LE(std::abs(p.y - c.y) + r, 0.495 + 1e-12) << t;
    if (!FieldNodes::giant(t, kind)) continue;
    EXPECT_GE(t, 208);
    EXPECT_TRUE(kind == "tree" || kind == "outcrop") << kind;
    // With a radius of 0.49 the limit of 0.495 leaves a giant 0.005 of offset on each axis, hence
    // the diagonal bound of 0.005 times the root of 2 on the next line.
    EXPECT_EQ(r, 0.49);
    EXPECT_LE(std::hypot(p.x - c.x, p.y - c.y), 0.005 * std::sqrt(2.0) + 1e-12);
    (kind == "tree" ? giant_trees : giant_rocks) += 1;
  }
  // Without giants on the map the checks in the loop would pass without having tested anything.
  EXPECT_GT(giant_trees, 0);
  EXPECT_GT(giant_rocks, 0);
  EXPECT_FALSE(FieldNodes::giant(85, "tree")) << "no giants on the village's own tiles";
  EXPECT_EQ(FieldNodes::solid_radius("tree", 85), 0.32);
  EXPECT_EQ(FieldNodes::solid_radius("", 85), 0.0);

  // Residents' deposits: every tree, bamboo and outcrop but the giants, in tile order.
  Village v(1);
  // The qualified name is needed: inside its own initialiser the local `deposits` already hides
  // the function.
  const auto& deposits = vellmar::deposits(v);
  std::vector<int> timber_tiles, rock_tiles;
  for (int t = 0; t < Land::CELL_COUNT; ++t) {
    const std::string& kind = FieldNodes::kind_at(t);
    if (FieldNodes::giant(t, kind)) continue;
    if (timber(kind)) timber_tiles.push_back(t);
    if (kind == "outcrop") rock_tiles.push_back(t);
  }
  // Comparing whole vectors also fixes the order, which is ascending because the loop above walks
  // the tiles upwards.
  EXPECT_EQ(deposits.at("timber"), timber_tiles);
  EXPECT_EQ(deposits.at("quarry"), rock_tiles);
}

TEST(FieldNodesLayout, ANewVillageKeepsItsLotsPathsAndStartClearOfSpots) {
  testing::VillageScope config;
  Village v(1);
  for (int t = 0; t < Land::CELL_COUNT; ++t) {
    if (!deposit_open(v, t)) continue;
    EXPECT_EQ(v.land.ground[t], Land::GRASS) << t;
    EXPECT_LT(v.building_at(t), 0) << t;
  }
  // The manor, the starter chest's cell, the player's first cell and the bridge hold none.
  for (const auto& [key, house] : v.houses.items()) {
    // House keys can lie beyond one map's worth of cells; the remainder brings them back to a
    // plain cell number.
    EXPECT_FALSE(deposit_open(v, std::stoi(key) % Land::CELL_COUNT)) << key;
  }
  EXPECT_FALSE(deposit_open(v, tile(3, 7)));
  for (const int b : v.land.bridges) EXPECT_FALSE(deposit_open(v, b));
  // The starter spots west of the river are there to be worked.
  for (const Cell c : {Cell{2, 9}, Cell{4, 9}, Cell{3, 9}}) {
    EXPECT_TRUE(deposit_open(v, tile(c.x, c.y))) << c.x << "," << c.y;
  }
}

TEST(FieldNodesLayout, WalkersGoRoundTheTreesOfTheGeneratedMap) {
  testing::VillageScope config;
  Village v(1);
  // Column 2 from row 21 down crosses two trees of the wild land.
  const std::vector<int> trees = {tile(2, 23), tile(2, 24)};
  // If the layout changed and these trees were gone, the walk would prove nothing, so the test
  // stops here.
  for (const int t : trees) ASSERT_EQ(FieldNodes::kind_at(t), "tree") << t;
  // Start and goal share column 2, at rows 21 and 26, with the trees at rows 23 and 24 in between,
  // so a straight walk would run into both of them.
  ResidentRecord walker = v.actor(11, "p", tile(2, 21));
  bool arrived = false;
  for (int step = 0; step < 400 && !arrived; ++step) {
    arrived = step_to(v, walker, tile(2, 26), 0.05);
    const MapPoint at{engine::get_real(walker, "x"), engine::get_real(walker, "y")};
    for (const int t : trees) {
      // The distance is checked after each step and not just on arrival, since a walker that cut
      // through a trunk would still arrive. The 1e-9 allows for one that slides exactly along the
      // edge.
      const MapPoint p = FieldNodes::deposit_point(t);
      EXPECT_GE(std::hypot(at.x - p.x, at.y - p.y), FieldNodes::solid_radius("tree", t) - 1e-9)
          << "step " << step;
    }
  }
  EXPECT_TRUE(arrived);
}

// The village keeps what it answered for each cell between walks: after every kind of change an
// answer reads, a spot is gone round exactly when it stands and can still be worked.
TEST(FieldNodesLayout, TheSpotsToGoRoundAreAnsweredAsTheyStandAfterEveryChange) {
  testing::VillageScope config;
  Village v(1);
  const int felled = tile(2, 23), built_over = tile(2, 24), paved = tile(4, 9);
  // The fourth cell, (2, 9), is touched by no single change. It shows that a change elsewhere
  // leaves its answer alone, until the clearing of the layout turns all four.
  const std::vector<int> watched = {felled, built_over, paved, tile(2, 9)};
  for (const int t : watched) ASSERT_TRUE(FieldNodes::obstacle(v, t).has_value()) << t;
  // Taken before the first change, so that loading it later has to bring back the felled, the
  // built-over and the paved spot together.
  const engine::Value saved = testing::through_text(testing::section_of(v));
  // Held as an optional so that the layout can be cleared in the middle of the test and stays
  // cleared until the test ends.
  std::optional<testing::BareLand> bare;
  struct Change {
    const char* name;
    std::function<void()> apply;
    std::vector<int> turned;  // the cells whose answer it changes
  };
  // The changes build on one another and their order matters: the last stroke needs the tree that
  // the first one left standing, the load undoes the three changes before it, and the clearing
  // comes last because it removes the layout that the others rely on.
  const std::vector<Change> changes = {
      {"a stroke", [&] { ASSERT_GT(work_deposit(v, felled, tile(2, 22)), 0); }, {}},
      {"the last stroke",
       [&] { ASSERT_EQ(work_deposit(v, felled, tile(2, 22), false, 5), 0); }, {felled}},
      {"a building over a spot", [&] { v.add_house(built_over, "warehouse"); }, {built_over}},
      {"the ground paved",
       [&] {
         v.land.ground[std::size_t(paved)] = Land::STONE;
         v.land.refresh();
       },
       {paved}},
      {"a load of the village as it was",
       [&] {
         Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(saved);
         ASSERT_EQ(decoded.error, engine::Error::OK);
         ASSERT_TRUE(Migration::restore_sim(v, decoded, "vellmar"));
       },
       {felled, built_over, paved}},
      {"the layout cleared", [&] { bare.emplace(); }, watched},
  };
  for (const Change& change : changes) {
    std::vector<bool> before;
    // Asking before the change also makes the village hold an answer for these cells, so one that
    // is not renewed by the change is caught below.
    for (const int t : watched) before.push_back(FieldNodes::obstacle(v, t).has_value());
    // An ASSERT that fails inside `apply` leaves only the lambda; the checks below still run for
    // that change.
    change.apply();
    for (std::size_t i = 0; i < watched.size(); ++i) {
      const int t = watched[i];
      const double radius = FieldNodes::solid_radius(FieldNodes::kind_at(t), t);
      // The expected answer is worked out afresh from the kind and `deposit_open`, without asking
      // `obstacle` itself. After the last stroke the felled tile still has the tree's radius but
      // is no longer open, so it must not be gone round.
      const bool stands = radius > 0.0 && deposit_open(v, t);
      const std::optional<SpotObstacle> spot = FieldNodes::obstacle(v, t);
      ASSERT_EQ(spot.has_value(), stands) << change.name << ": tile " << t;
      const bool turned =
          std::find(change.turned.begin(), change.turned.end(), t) != change.turned.end();
      EXPECT_EQ(stands != before[i], turned) << change.name << ": tile " << t;
      if (!stands) continue;
      EXPECT_EQ(spot->point, FieldNodes::deposit_point(t)) << change.name << ": tile " << t;
      EXPECT_EQ(spot->radius, radius) << change.name << ": tile " << t;
    }
  }
}

TEST(FieldNodesSeeds, TheFirstStarterWeedSeedsOnDayOneAndOthersByTheDailyRoll) {
  struct Case {
    int percent;
    int low, high;  // seeding (cell, day) pairs of the 1000 tried, day 1 at (3, 9) aside
  };
  // Ten days times a block of 10 by 10 cells gives the 1000 pairs. At 25 percent about 250 should
  // seed, and 200 to 300 leaves room for the spread; 0 and 100 percent must hit exactly.
  for (const Case c : {Case{0, 0, 0}, Case{25, 200, 300}, Case{100, 1000, 1000}}) {
    testing::VillageScope config(testing::set_global("wild_seed_percent", c.percent));
    EXPECT_EQ(FieldNodes::seed_at(tile(3, 9), 1), "seed_wild") << c.percent;
    int seeding = 0;
    // Starts at day 2 and, with rows 20 to 29, stays away from (3, 9), so the fixed seed of day 1
    // cannot enter the count.
    for (int day = 2; day < 12; ++day) {
      for (int x = 0; x < 10; ++x) {
        for (int y = 20; y < 30; ++y) {
          const std::string seed = FieldNodes::seed_at(tile(x, y), day);
          EXPECT_TRUE(seed.empty() || seed == "seed_wild");
          seeding += seed.empty() ? 0 : 1;
        }
      }
    }
    EXPECT_GE(seeding, c.low) << c.percent;
    EXPECT_LE(seeding, c.high) << c.percent;
    // Asking twice for the same cell and day must give the same answer: the roll depends on its
    // inputs and not on how often it was asked.
    EXPECT_EQ(FieldNodes::seed_at(tile(3, 9), 5), FieldNodes::seed_at(tile(3, 9), 5));
  }
}

TEST(FieldNodesSeeds, StrikingOutTheFirstStarterWeedOnDayOneDropsItsSeed) {
  testing::VillageScope config;
  Village v(1);
  const int weed = tile(3, 9);
  ASSERT_EQ(v.day, 1);
  EXPECT_EQ(work_deposit(v, weed, weed, true), 0);
  int seeds = 0;
  for (const Value& pile : v.ground_piles) {
    if (engine::get_int(pile, "cell") == weed && engine::get_text(pile, "item") == "seed_wild") {
      seeds += static_cast<int>(engine::get_int(pile, "amount", 1));
    }
  }
  EXPECT_EQ(seeds, FieldNodes::full_yield("weed"));
}

class RegrowTest : public ::testing::Test {
 protected:
  // Every worked-out spot grows back unless a rule holds it; a neighbour decides the chance.
  explicit RegrowTest(int limit = 6, int near = 100, int far = 100)
      : config_(testing::all_of({testing::set_global("regrow_daily_limit", limit),
                                 testing::set_global("regrow_near_percent", near),
                                 testing::set_global("regrow_far_percent", far)})) {}
  // A spot of the kind on open grass with its strokes left.
  int spot(Cell c, const char* kind, int left) {
    const int t = tile(c.x, c.y);
    v.land.ground[t] = Land::GRASS;
    FieldNodes::set_spot(t, kind);
    // The strike entry is what marks a spot as touched: above 0 it is partly worked, 0 is worked
    // out and, for a tree, a stump, -1 is a stump dug out.
    v.player["nodes"][std::to_string(t)] = left;
    return t;
  }
  // Growing back means that the strike entry is dropped. A spot that was never struck has no entry
  // either, so this says something only about tiles set up through `spot`.
  bool regrown(int t) const { return !v.player["nodes"].contains(std::to_string(t)); }

  // Members are built in this order: the layout is cleared and the settings are in place before
  // the village is made, and they outlast it when the test ends.
  testing::BareLand bare_;
  testing::VillageScope config_;
  Village v{1};
};

TEST_F(RegrowTest, OnlyWorkedOutSpotsOfRegrowingKindsOnFreeGroundGrowBack) {
  const int weed = spot({10, 30}, "weed", 0);
  const int dug = spot({12, 30}, "tree", -1);
  const int partly = spot({14, 30}, "tree", 1);
  const int stump = spot({16, 30}, "tree", 0);
  const int rock = spot({18, 30}, "outcrop", 0);
  const int built = spot({20, 30}, "bush", 0);
  v.add_house(built, "home");
  const int ordered = spot({22, 30}, "weed", 0);
  // An order claims its cells before any building stands there, and that alone must keep the weed
  // from growing back.
  v.orders.push_back({{"id", 90}, {"kind", "home"}, {"anchor", ordered}, {"cells", {ordered}}});
  const int blocked = spot({24, 30}, "weed", 0);
  v.land.blocked.push_back(blocked);
  // Giants are old growth: once gone, gone for good.
  int giant = -1;
  for (int t = 208; t < Land::CELL_COUNT && giant < 0; ++t) {
    // `giant` is given the kind by the caller, so giants can be found by tile even though the
    // fixture has cleared the map.
    if (FieldNodes::giant(t, "tree")) giant = t;
  }
  ASSERT_GE(giant, 0);
  const Cell g = Land::cell(giant);
  // Given -1 like the dug-out tree that does grow back, so being a giant is all that holds it.
  spot(g, "tree", -1);

  const auto revision = v.player_resource_revision;
  FieldNodes::regrow(v);
  EXPECT_TRUE(regrown(weed));
  EXPECT_TRUE(regrown(dug)) << "a stump grows back once dug out";
  for (const int kept : {partly, stump, rock, built, ordered, blocked, giant}) {
    EXPECT_FALSE(regrown(kept)) << Land::cell(kept).x << "," << Land::cell(kept).y;
  }
  // Two spots grew back, yet the revision rises by one: it counts the round and not the spots. Two
  // is also below the limit of 6, so the limit is not what holds the others.
  EXPECT_EQ(v.player_resource_revision, revision + 1);
  FieldNodes::regrow(v);
  EXPECT_EQ(v.player_resource_revision, revision + 1) << "nothing grew: no new revision";
}

class RegrowLimitTest : public RegrowTest {
 protected:
  RegrowLimitTest() : RegrowTest(1) {}
};

TEST_F(RegrowLimitTest, KeysAreTriedInTextOrderUpToTheDailyLimit) {
  spot(Land::cell(20), "weed", 0);
  spot(Land::cell(100), "weed", 0);
  FieldNodes::regrow(v);
  // Keys are compared as text, character by character, and '1' comes before '2'. With a limit of
  // one, tile 100 therefore uses up the first round and tile 20 has to wait for the second.
  EXPECT_TRUE(regrown(100)) << "\"100\" sorts before \"20\"";
  EXPECT_FALSE(regrown(20));
  FieldNodes::regrow(v);
  EXPECT_TRUE(regrown(20));
}

class RegrowNearTest : public RegrowTest {
 protected:
  // Chances of 100 beside a living plant and 0 elsewhere leave nothing to the roll, so each result
  // shows directly whether the neighbour counted.
  RegrowNearTest() : RegrowTest(6, 100, 0) {}
};

TEST_F(RegrowNearTest, OnlyALivingPlantNeighbourGivesTheNearChance) {
  const int by_tree = spot({10, 30}, "weed", 0);
  FieldNodes::set_spot(tile(11, 31), "tree");  // untouched, diagonal
  const int by_rock = spot({20, 30}, "weed", 0);
  FieldNodes::set_spot(tile(21, 30), "outcrop");
  const int by_felled = spot({26, 30}, "weed", 0);
  // The bush is worked out as well, so neither of the two counts as a living neighbour for the
  // other.
  spot({26, 31}, "bush", 0);
  FieldNodes::regrow(v);
  EXPECT_TRUE(regrown(by_tree));
  EXPECT_FALSE(regrown(by_rock)) << "rocks are no plants";
  EXPECT_FALSE(regrown(by_felled)) << "a worked-out neighbour does not count";
}

TEST_F(RegrowTest, TheNightBringsRegrowthAtDawn) {
  const int weed = spot({10, 30}, "weed", 0);
  // Goes through the change of day instead of calling `regrow` directly, so it fails if the night
  // no longer includes it.
  next_day(v);
  EXPECT_TRUE(regrown(weed));
}

TEST(FieldNodesSaves, StrikeMapsNameSpotsByPlainCellNumbersWithinTheirYield) {
  testing::VillageScope config;
  testing::BareLand bare;
  const int tree = 100, bush = 101, empty = 102;
  FieldNodes::set_spot(tree, "tree");
  FieldNodes::set_spot(bush, "bush");
  const int tree_yield = FieldNodes::full_yield("tree");
  const int bush_yield = FieldNodes::full_yield("bush");
  ASSERT_GT(tree_yield, 0);
  struct Case {
    Value nodes;
    bool valid;
  };
  // A tree may go down to -1 because its stump can be dug out, a bush stops at 0, and neither may
  // exceed its full yield. The number 2.0 passes as a whole number and 1.5 does not. Keys must be
  // spelled plainly, so "0100" fails; 102 holds no spot, and 1536 is the first number past the
  // map.
  const std::vector<Case> cases = {
      {Value::object(), true},
      {{{"100", -1}, {"101", 0}}, true},
      {{{"100", tree_yield}, {"101", bush_yield}}, true},
      {{{"100", 2.0}}, true},
      {{{"0100", 1}}, false},
      {{{"+100", 1}}, false},
      {{{" 100", 1}}, false},
      {{{"101", -1}}, false},
      {{{"100", -2}}, false},
      {{{"100", tree_yield + 1}}, false},
      {{{"101", bush_yield + 1}}, false},
      {{{"100", 1.5}}, false},
      {{{"100", "1"}}, false},
      {{{"102", 0}}, false},
      {{{"1536", 0}}, false},
      {Value::array(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldNodes::valid_nodes(c.nodes), c.valid) << c.nodes.dump();
  (void)empty;
}

TEST(FieldNodesModels, AModelReachingPastItsCellShrinksAcrossOnly) {
  // A box 1.2 wide and 0.4 deep, turned a quarter and scaled by 1.5 (so 0.6 by 1.8 on the
  // ground), standing 0.1 east of its cell's centre.
  FieldNodes::CellModel model;
  model.position = {4.1, 7.0};
  // Ground x comes from the box's z: 1.5 x 0.2 gives 0.3 to either side. Ground z comes from its
  // x: 1.5 x 0.6 gives 0.9. The depth along z is therefore what has to shrink.
  model.basis = {{{0.0, 0.0, -1.5}, {0.0, 1.5, 0.0}, {1.5, 0.0, 0.0}}};
  model.box_min = {-0.6, 0.0, -0.2};
  model.box_max = {0.6, 2.0, 0.2};
  const auto basis = FieldNodes::fit_cell(model);
  // Reach 0.9 along z on both sides: factor 0.499 / 0.9; along x 0.3 east needs (0.499 - 0.1)
  // / 0.3 > 1 and 0.3 west (0.499 + 0.1) / 0.3 > 1.
  const double f = 0.499 / 0.9;
  // One factor, about 0.554, applies to both ground rows, so the model keeps its proportions seen
  // from above while the height row stays at 1.5.
  EXPECT_NEAR(basis[0][2], -1.5 * f, 1e-9);
  EXPECT_NEAR(basis[2][0], 1.5 * f, 1e-9);
  EXPECT_NEAR(basis[1][1], 1.5, 1e-9) << "the height is kept";
  // Pushed further east, the eastern reach decides.
  model.position = {4.3, 7.0};
  model.basis = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  const auto east = FieldNodes::fit_cell(model);
  // The centre is 0.3 east, which leaves 0.499 - 0.3 = 0.199 for a reach of 0.6, a factor of about
  // 0.332. It applies to z too, although the reach of 0.2 there would fit.
  EXPECT_NEAR(east[0][0], (0.499 - 0.3) / 0.6, 1e-9);
  EXPECT_NEAR(east[2][2], (0.499 - 0.3) / 0.6, 1e-9);
  // A box within its cell keeps its basis.
  model.position = {4.0, 7.0};
  model.box_min = {-0.2, 0.0, -0.2};
  model.box_max = {0.2, 1.0, 0.2};
  // Compared exactly, without a tolerance: a model that fits must come back untouched and not
  // multiplied by a factor near 1.
  EXPECT_EQ(FieldNodes::fit_cell(model), model.basis);
}

}  // namespace
}  // namespace vellmar
