// The water pestle and the irrigator: intakes, the pestle's chests, its batches and irrigation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// The site number of a whole cell, which is where pestles and irrigators stand in these tests.
int tile(int x, int y) { return Land::index({x, y}); }
// Quarter lots share the cell's index, shifted by q times CELL_COUNT. With q = 0 this would be the
// whole cell, so callers pass 1 or more.
int quarter(int x, int y, int q) { return tile(x, y) + q * Land::CELL_COUNT; }

// Open grass from (14, 14) to (28, 26) with a stream cell east of (20, 20), where a water pestle
// stands with two chests beside it.
struct Mill {
  // Members are built in the order declared and destroyed in reverse, so the configuration and the
  // bare land exist before the village and outlast it. Keep them above it.
  testing::VillageScope config;
  testing::BareLand bare;
  Village v{1};
  int pestle = tile(20, 20);
  int a = quarter(20, 21, 1);
  int b = quarter(19, 20, 1);
  int beats = 0;
  int feeds = 0;

  Mill() {
    for (int x = 14; x <= 28; ++x) {
      for (int y = 14; y <= 26; ++y) v.land.ground[tile(x, y)] = Land::GRASS;
    }
    // The water is laid before the pestle is added, so the pestle has a flowing side from the
    // start. The chests also come first, because adding the pestle links it to them.
    v.land.ground[tile(21, 20)] = Land::WATER;
    v.add_house(a, "locker");
    v.add_house(b, "locker");
    v.add_house(pestle, "water_pestle");
    // The handlers capture this Mill's address, so it must not be copied or moved while they are
    // connected. The comparison adds 1 for a pestle's beat and 0 for other kinds.
    v.work_beat.connect([this](const std::string& kind) { beats += kind == "water_pestle"; });
    v.labor_contact.connect(
        [this](const std::string& action, int, MapPoint) { feeds += action == "pestle_feed"; });
  }
  // The lookup is dereferenced unchecked, so the site must hold a building.
  BuildingRecord& house(int site) { return *v.house(site); }
  // An end that is not set reads as -1, both here and in output.
  int input() { return static_cast<int>(engine::get_int(house(pestle), "input_site", -1)); }
  int output() { return static_cast<int>(engine::get_int(house(pestle), "output_site", -1)); }
  double elapsed() { return engine::get_real(house(pestle), "batch_elapsed"); }
  // Stores into whichever chest is the input at that moment, so the pestle must be linked. A
  // failed ASSERT leaves only this helper, not the calling test, and needs the void return type.
  void paddy(int units, Value marks = Value::object()) {
    ASSERT_TRUE(store_batch(v, house(input()), "paddy", marks, units));
  }
};

TEST(Waterworks, TheIntakeFacesTheFirstFlowingSideInTurnOrder) {
  testing::VillageScope config;
  Village v(1);
  const int c = tile(10, 30);
  struct Case {
    std::vector<std::pair<Cell, int>> sides;  // neighbour step and its ground
    int turn;
  };
  // The turns number the sides: 0 is (1, 0), 1 is (0, -1), 2 is (-1, 0) and 3 is (0, 1). The
  // lowest turn with water wins whatever the order listed: in the second case (0, 1) comes first,
  // yet the answer is 2. A dry bed does not count as flowing.
  const std::vector<Case> cases = {
      {{{{1, 0}, Land::WATER}, {{0, 1}, Land::WATER}}, 0},
      {{{{0, 1}, Land::WATER}, {{-1, 0}, Land::WATER}}, 2},
      {{{{0, 1}, Land::WATER}}, 3},
      {{{{0, -1}, Land::WATER}, {{0, 1}, Land::WATER}}, 1},
      {{{{1, 0}, Land::DRY}}, -1},
      {{}, -1},
  };
  for (const Case& k : cases) {
    // The village is shared by all cases, so the sides go back to grass first; water left from one
    // case would otherwise decide the next.
    for (const Cell step : Homestead::INTAKE_DIRECTIONS) {
      v.land.ground[tile(10 + step.x, 30 + step.y)] = Land::GRASS;
    }
    v.land.ground[c] = Land::GRASS;
    for (const auto& [step, ground] : k.sides)
      v.land.ground[tile(10 + step.x, 30 + step.y)] = ground;
    EXPECT_EQ(Homestead::bank_turn(v, c), k.turn) << k.sides.size();
    EXPECT_EQ(Homestead::water_access(v, c), k.turn >= 0);
    EXPECT_EQ(Homestead::bank_turn(v, c + Land::CELL_COUNT), -1) << "a quarter lot has no intake";
  }
  v.land.ground[c] = Land::WATER;
  EXPECT_EQ(Homestead::bank_turn(v, c), -1) << "the river itself is no bank";
}

TEST(Waterworks, ChestsAreInReachUpToTwoCellsAndNeverRuined) {
  Mill m;
  const int exact = tile(22, 20);  // a chest on a whole cell, lot points exactly 2.0 apart
  // This is a quarter of the very cell that holds the chest in reach, so the distance is measured
  // between lot points and not between cells. Exactly 2.0 still counts as in reach.
  const int beyond = quarter(22, 20, 2);
  m.v.add_house(exact, "locker");
  m.v.add_house(beyond, "locker");
  EXPECT_TRUE(Homestead::waterworks_chest_in_range(m.v, m.pestle, exact));
  EXPECT_FALSE(Homestead::waterworks_chest_in_range(m.v, m.pestle, beyond));
  EXPECT_FALSE(Homestead::waterworks_chest_in_range(m.v, m.pestle, m.pestle)) << "not a chest";
  m.house(exact)["ruined"] = true;
  EXPECT_FALSE(Homestead::waterworks_chest_in_range(m.v, m.pestle, exact));
  // A pair needs two different chests, even when the one named twice is in reach.
  EXPECT_FALSE(Homestead::waterworks_pair_valid(m.v, m.pestle, m.a, m.a));
  EXPECT_TRUE(Homestead::waterworks_pair_valid(m.v, m.pestle, m.a, m.b));
  // Four chests stand here, but one is ruined and one is too far, which leaves a and b.
  EXPECT_EQ(waterworks_chests(m.v, m.pestle).size(), 2u);
}

TEST(Waterworks, ChoosingAChestSwapsTheEndsOrKeepsTheBatch) {
  Mill m;
  // These are plain copies, so in and out keep naming the original chests while the pestle's ends
  // are exchanged below.
  const int in = m.input(), out = m.output();
  ASSERT_TRUE(Homestead::waterworks_pair_valid(m.v, m.pestle, in, out));
  // A nonzero time shows whether a later call kept the batch or reset it.
  m.house(m.pestle)["batch_elapsed"] = 2.5;
  EXPECT_TRUE(Homestead::select_waterworks_chest(m.v, m.pestle, in, true));
  EXPECT_DOUBLE_EQ(m.elapsed(), 2.5) << "the input chosen again changes nothing";
  // Choosing the current output as input exchanges the two ends, so the pair stays valid, but the
  // batch starts again from zero.
  EXPECT_TRUE(Homestead::select_waterworks_chest(m.v, m.pestle, out, true));
  EXPECT_EQ(m.input(), out);
  EXPECT_EQ(m.output(), in);
  EXPECT_DOUBLE_EQ(m.elapsed(), 0.0);
  // A swap whose old end is no longer in reach leaves the other end unset.
  m.house(out)["ruined"] = true;
  // The input is now the ruined chest. Choosing the other one would move the ruined chest to the
  // output, so that end becomes -1 instead.
  EXPECT_TRUE(Homestead::select_waterworks_chest(m.v, m.pestle, in, true));
  EXPECT_EQ(m.input(), in);
  EXPECT_EQ(m.output(), -1);
  EXPECT_EQ(Homestead::waterworks_status(m.v, m.pestle), "WATERWORKS_CONNECT_BOXES");
  EXPECT_FALSE(Homestead::select_waterworks_chest(m.v, m.pestle, out, false)) << "ruined";
  EXPECT_FALSE(Homestead::select_waterworks_chest(m.v, in, out, false)) << "not a pestle";
  // The village's route: the same pair keeps the batch, another resets it.
  m.house(out).erase("ruined");
  EXPECT_TRUE(waterworks_route(m.v, m.pestle, in, out));
  m.house(m.pestle)["batch_elapsed"] = 1.5;
  EXPECT_TRUE(waterworks_route(m.v, m.pestle, in, out));
  EXPECT_DOUBLE_EQ(m.elapsed(), 1.5);
  // The refused call names one chest for both ends. The next call reverses the valid pair, which
  // counts as a different route and clears the 1.5 seconds.
  EXPECT_FALSE(waterworks_route(m.v, m.pestle, in, in));
  EXPECT_TRUE(waterworks_route(m.v, m.pestle, out, in));
  EXPECT_DOUBLE_EQ(m.elapsed(), 0.0);
}

TEST(Waterworks, AutomaticLinkingTakesThePaddyChestAsInput) {
  testing::VillageScope config;
  testing::BareLand bare;
  Village v(1);
  const int pestle = tile(20, 20);
  std::vector<int> chests = {quarter(20, 21, 1), quarter(19, 20, 1), quarter(21, 19, 4)};
  for (const int chest : chests) v.add_house(chest, "locker");
  // The list is read back so that the checks by position follow the village's order and not the
  // order of adding.
  chests = waterworks_chests(v, pestle);  // in the village's own order
  ASSERT_EQ(chests.size(), 3u);
  // The paddy goes into the last chest listed, so the input is chosen by content and not by
  // position. The output then falls to the first of the others.
  ASSERT_TRUE(store_one(v, *v.house(chests[2]), "paddy"));
  v.add_house(pestle, "water_pestle");
  EXPECT_EQ(engine::get_int(*v.house(pestle), "input_site"), chests[2]);
  EXPECT_EQ(engine::get_int(*v.house(pestle), "output_site"), chests[0]);
  // An output equal to the input is replaced; a lost input takes the first other chest.
  (*v.house(pestle))["output_site"] = chests[2];
  // Only the output is replaced here: the input is still usable and keeps its place.
  Homestead::auto_connect_waterworks(v, pestle);
  EXPECT_EQ(engine::get_int(*v.house(pestle), "output_site"), chests[0]);
  (*v.house(chests[2]))["ruined"] = true;
  // Without a site the call covers the village's pestles. The output chests[0] is still good and
  // stays, so the lost input goes to chests[1], the first chest not already in use.
  Homestead::auto_connect_waterworks(v);
  EXPECT_EQ(engine::get_int(*v.house(pestle), "input_site"), chests[1]);
  EXPECT_EQ(engine::get_int(*v.house(pestle), "output_site"), chests[0]);
}

TEST(Waterworks, BatchesHullOnePaddyIntoOneGrainEach) {
  Mill m;
  // The times below are worked out from six seconds a batch, so the test stops here if that
  // changes.
  ASSERT_DOUBLE_EQ(Homestead::BATCH_SECONDS(), 6.0);
  // The marked unit is stored first, so that its marks can be looked for on the first grain.
  m.paddy(1, {{"stars", 2}, {"harvest_site", 1600}});
  m.paddy(2);
  EXPECT_EQ(Homestead::waterworks_status(m.v, m.pestle), "WATERWORKS_MILLING");
  // Read after the paddy is stored, so the later comparison sees only changes made by milling.
  const std::int64_t revision = m.v.inventory_revision;
  // Thirteen seconds finish two batches of six and leave 1.0 on the third: three paddy become one,
  // with two grain in the output.
  Homestead::advance_waterworks(m.v, 13.0);
  EXPECT_EQ(stored(m.house(m.input()), "paddy"), 1);
  EXPECT_EQ(stored(m.house(m.output()), "grain"), 2);
  EXPECT_DOUBLE_EQ(m.elapsed(), 1.0);
  EXPECT_EQ(m.beats, 3);
  EXPECT_EQ(m.feeds, 2);
  EXPECT_GT(m.v.inventory_revision, revision);
  const Value& first = m.house(m.output())["grid"]["pieces"][0];
  EXPECT_EQ(engine::get_int(first, "stars"), 2) << "the grain keeps the paddy's marks";
  EXPECT_EQ(engine::get_int(first, "harvest_site"), 1600);
  // The last unit, off the live step: hulled without contacts, the rest of the time unspent.
  Homestead::advance_waterworks(m.v, 13.0, false);
  EXPECT_EQ(stored(m.house(m.input()), "paddy"), 0);
  EXPECT_EQ(stored(m.house(m.output()), "grain"), 3);
  EXPECT_DOUBLE_EQ(m.elapsed(), 0.0);
  EXPECT_EQ(m.feeds, 2);
  EXPECT_EQ(Homestead::waterworks_status(m.v, m.pestle), "WATERWORKS_NO_PADDY");
}

TEST(Waterworks, AStoppedBatchKeepsItsTimeWithoutBeats) {
  Mill m;
  m.paddy(2);
  Homestead::advance_waterworks(m.v, 2.5);
  ASSERT_DOUBLE_EQ(m.elapsed(), 2.5);
  BuildingRecord& out = m.house(m.output());
  // Storing until the chest refuses another rock leaves no room for grain; the loop needs no body.
  while (store_one(m.v, out, "rock")) {
  }
  const int beats = m.beats;
  EXPECT_EQ(Homestead::waterworks_status(m.v, m.pestle), "WATERWORKS_OUTPUT_FULL");
  // Twenty seconds would finish several batches if the pestle ran, so an unchanged 2.5 shows that
  // a full output stops the clock as well as the hulling.
  Homestead::advance_waterworks(m.v, 20.0);
  EXPECT_DOUBLE_EQ(m.elapsed(), 2.5);
  EXPECT_EQ(m.beats, beats);
  EXPECT_EQ(stored(m.house(m.input()), "paddy"), 2);
  // Switched off, or its intake run dry: stopped likewise.
  out["grid"]["pieces"] = Value::array();
  // The pieces were replaced directly on the record, so the cached fit results are cleared by hand
  // before the chest is asked for room again.
  m.v.fit_cache.clear();
  m.house(m.pestle)["active"] = false;
  EXPECT_EQ(Homestead::waterworks_status(m.v, m.pestle), "WATERWORKS_STOPPED");
  Homestead::advance_waterworks(m.v, 20.0);
  EXPECT_DOUBLE_EQ(m.elapsed(), 2.5);
  m.house(m.pestle)["active"] = true;
  // The pestle is switched on again first, so the dry intake is the only thing stopping it.
  m.v.land.ground[tile(21, 20)] = Land::DRY;
  EXPECT_EQ(Homestead::waterworks_status(m.v, m.pestle), "WATERWORKS_NO_FLOW");
  Homestead::advance_waterworks(m.v, 20.0);
  EXPECT_DOUBLE_EQ(m.elapsed(), 2.5);
  m.v.land.ground[tile(21, 20)] = Land::WATER;
  // The kept 2.5 and these 3.5 make exactly 6.0, so a batch ends on reaching the limit, and none
  // of the three stops cost any time.
  Homestead::advance_waterworks(m.v, 3.5);
  EXPECT_EQ(stored(m.house(m.output()), "grain"), 1) << "the batch resumes where it stopped";
}

TEST(Waterworks, AnIrrigatorWatersOnlyWhileItRunsOnFlowingWater) {
  Mill m;
  const int pump = tile(22, 21);
  // The water must be there before the irrigator is added, because its dock_turn is read straight
  // afterwards. It lies on the (1, 0) side, which is turn 0.
  m.v.land.ground[tile(23, 21)] = Land::WATER;
  m.v.add_house(pump, "irrigator");
  ASSERT_EQ(engine::get_int(m.house(pump), "dock_turn"), 0);
  EXPECT_EQ(Homestead::waterworks_status(m.v, pump), "WATERWORKS_IRRIGATING");
  const int near = quarter(22, 23, 1);
  // The near lot is two rows from the pump and the far one five columns away, so the two checks
  // fall on either side of its reach.
  const int far = quarter(27, 21, 1);
  const std::vector<int> pumps = {pump};
  EXPECT_TRUE(Homestead::irrigated(m.v, near, pumps));
  EXPECT_FALSE(Homestead::irrigated(m.v, far, pumps));
  EXPECT_FALSE(Homestead::irrigated(m.v, near, {})) << "only the pumps asked about";
  m.house(pump)["active"] = false;
  EXPECT_FALSE(Homestead::irrigated(m.v, near, pumps));
  m.house(pump)["active"] = true;
  // The pump is active again, so the refusal comes from the dry intake alone.
  m.v.land.ground[tile(23, 21)] = Land::DRY;
  EXPECT_FALSE(Homestead::irrigated(m.v, near, pumps));
  EXPECT_EQ(Homestead::waterworks_status(m.v, pump), "WATERWORKS_NO_FLOW");
}

}  // namespace
}  // namespace vellmar
