// Collecting a batch's inputs trip by trip: what the worker waits for, where each unit is taken,
// and one bale of wool followed from the storehouse to the loom and its cloth onto the rack.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using testing::at;

// Follows wool into a weaver's batch, first by calling the gathering step directly and then
// through the whole village update. The tests read the batch to learn where the wool is:
// "gathered" holds what is in hand, and a batch without that key has its inputs. After each step
// they add up shelves, hands and loom, so a unit lost or doubled on the way shows at once. The
// sites are fixed here because fixture and tests look buildings up by them.
const int STORE = at(0, 14);
const int WEAVER = at(2, 30);
const int PASTURE = at(6, 30);

class GatherTest : public testing::StockTest {
 protected:
  // Owning only weaver_cloth makes cloth the weaver's default queue, so no test has to set one.
  GatherTest() {
    village.copper = 500;
    village.clock = testing::hour(8);
    village.player["economy"]["recipes"] = {"weaver_cloth"};
  }
  // Stands the worker on the station tile and writes the contract by hand, without signing. The
  // weaver must be built first, as the tile is asked from its site.
  ResidentRecord& weaver_at_bench() {
    testing::add_resident(village, "织工");
    ResidentRecord& w = village.people.back();
    const Cell c = Land::cell(Economy::station(village, WEAVER));
    w["x"] = c.x;
    w["y"] = c.y;
    w["contract"] = WEAVER;
    return w;
  }
  // One step as the worker rule takes it: the second half of a pose, else a gathering step.
  void step(ResidentRecord& w) {
    // While a pose is finishing, that is the whole step and no new gathering starts.
    if (village.handoffs->finishing(w, 0.05)) return;
    // The run of the last step is dropped before gather plans and makes contact again.
    village.handoffs->runs.erase(engine::get_int(w, "id"));
    BuildingRecord& house = *village.house(WEAVER);
    const int tile = Supply::work_tile(village, WEAVER, current(village, w));
    // The need is asked anew for each step, because a trip changes what the batch still lacks.
    Supply::gather(village, w, 0.05, WEAVER, tile, house, "cloth",
                   Supply::next_materials(village, house));
  }
  static double distance(const ResidentRecord& p, int cell) {
    const Cell c = Land::cell(cell);
    return std::hypot(engine::get_real(p, "x") - c.x, engine::get_real(p, "y") - c.y);
  }
  // Gives 0 both before the first pickup and after the load is put down, so it has to be read
  // together with supplied.
  int gathered() {
    const engine::Value* batch = engine::find(*village.house(WEAVER), "batch");
    const engine::Value* held = batch ? engine::find(*batch, "gathered") : nullptr;
    return held ? static_cast<int>(engine::get_int(*held, "wool")) : 0;
  }
  bool supplied() {
    const engine::Value* batch = engine::find(*village.house(WEAVER), "batch");
    // A missing batch is not a supplied one; the batch must exist and have lost its "gathered"
    // key.
    return batch != nullptr && !batch->contains("gathered");
  }
};

TEST_F(GatherTest, WaitsForWhatNoSourceHolds) {
  build(2, 30, "weaver");
  build(0, 14, "warehouse");
  ResidentRecord& w = weaver_at_bench();
  step(w);
  EXPECT_EQ(engine::get_text(w, "status"), "RESIDENT_WAIT_ITEM");
  EXPECT_EQ(engine::get_text(w, "status_arg"), "wool");
  // The shortage is found before gather creates a batch, so the building's record stays without
  // one.
  EXPECT_FALSE(engine::has(*village.house(WEAVER), "batch")) << "nothing starts while short";
}

TEST_F(GatherTest, TakesEachSourceOnArrivalStorehouseFirstThenAnotherRack) {
  BuildingRecord& store = build(0, 14, "warehouse");
  build(2, 30, "weaver");
  BuildingRecord& pasture = build(6, 30, "pasture");
  // The cloth takes 2 wool and each source holds 1, so neither is enough and two trips are needed.
  stack(inventory_grid(store), "wool", 1);
  stack(inventory_grid(pasture), "wool", 1);
  ResidentRecord& w = weaver_at_bench();
  const int store_tile = Economy::station(village, STORE);
  const int pasture_tile = Economy::station(village, PASTURE);
  std::vector<std::string> trips;
  // The bound of 20000 steps of 0.05 ends the loop if the batch is never supplied; the check after
  // it then fails.
  for (int i = 0; i < 20000 && !supplied(); ++i) {
    const int before = gathered();
    step(w);
    // No new wool in hand: the worker is walking, posing or has just put the load down, when the
    // count falls from 2 to 0.
    if (gathered() <= before) {
      // Walking between sources the held wool is on no shelf; once put down it is the batch's.
      EXPECT_EQ(stored(store, "wool") + stored(pasture, "wool") + (supplied() ? 2 : gathered()), 2);
      continue;
    }
    // The first gain has to empty the store while the pasture still has its wool. The order of the
    // two branches matters, as the store stays empty during the second trip as well.
    if (stored(store, "wool") == 0 && trips.empty()) {
      trips.push_back("store");
      EXPECT_LT(distance(w, store_tile), 1.5);
      EXPECT_EQ(engine::get_text(w, "status"), "RESIDENT_FETCH_INPUT");
      // A warehouse does not count as another station's rack, so the mark is still unset after the
      // first trip.
      EXPECT_FALSE(engine::get_bool((*village.house(WEAVER))["batch"], "cross_supply"));
    } else if (stored(pasture, "wool") == 0) {
      trips.push_back("pasture");
      EXPECT_LT(distance(w, pasture_tile), 1.5);
      EXPECT_TRUE(engine::get_bool((*village.house(WEAVER))["batch"], "cross_supply"));
      // The quest counts at the moment of taking, not when the wool reaches the loom.
      EXPECT_EQ(Quests::count(village, "cross_supply"), 1);
    }
  }
  ASSERT_TRUE(supplied());
  EXPECT_EQ(trips, (std::vector<std::string>{"store", "pasture"}));
  const engine::Value& batch = (*village.house(WEAVER))["batch"];
  EXPECT_FALSE(batch.contains("cross_supply")) << "a supplied batch keeps no collecting marks";
  // Collecting adds no working time; the batch starts from zero once supplied.
  EXPECT_DOUBLE_EQ(engine::get_real(batch, "time"), 0.0);
  EXPECT_LT(distance(w, Supply::work_tile(village, WEAVER, current(village, w))), 1.5);
  // Putting the load down removes the mark but must not count the quest a second time.
  EXPECT_EQ(Quests::count(village, "cross_supply"), 1);
}

TEST_F(GatherTest, OneBaleFromTheStorehouseToTheLoomAndItsClothToTheRack) {
  BuildingRecord& store = build(0, 14, "warehouse");
  BuildingRecord& weaver = build(2, 30, "weaver");
  // Both units lie in one store, so a single trip brings the whole bale.
  stack(inventory_grid(store), "wool", 2);
  ResidentRecord& hired = weaver_at_bench();
  // The handwritten contract is removed so that the worker can be hired through sign, as the full
  // update is used here.
  hired.erase("contract");
  ASSERT_FALSE(Economy::sign(village, hired, WEAVER).empty());
  const int store_tile = Economy::station(village, STORE);
  const std::size_t piles = village.ground_piles.size();
  // Where the bale is: 0 storehouse, 1 in the weaver's hands, 2 on the loom, 3 woven.
  int stage = 0;
  double x = engine::get_real(village.people[0], "x");
  double y = engine::get_real(village.people[0], "y");
  for (int i = 0; i < 40000 && stage < 3; ++i) {
    update(village, 0.05);
    // The resident is looked up again after each update rather than held by reference across it.
    const ResidentRecord& w = village.people[0];
    const double moved = std::hypot(engine::get_real(w, "x") - x, engine::get_real(w, "y") - y);
    // Bounds the distance covered in one step of 0.05, so a worker set down at a target at once
    // would fail here.
    ASSERT_LT(moved, 0.5) << "the weaver walks; she never jumps (step " << i << ")";
    x = engine::get_real(w, "x");
    y = engine::get_real(w, "y");
    const int bench = Supply::work_tile(village, WEAVER, current(village, w));
    const int in_store = stored(store, "wool");
    const int in_hands = gathered();
    const int on_loom = supplied() ? 2 : 0;
    const int cloth = stored(weaver, "cloth");
    // The sum holds only until the cloth appears, because weaving uses the wool up.
    if (cloth == 0) {
      ASSERT_EQ(in_store + in_hands + on_loom, 2) << "the bale is in one place at a time";
      EXPECT_EQ(stored(weaver, "wool"), 0) << "it never lands on the weaver's shelf";
    }
    // The latest stage wins: cloth on the rack gives 3 whatever the batch then holds.
    const int now = cloth > 0 ? 3 : on_loom > 0 ? 2 : in_hands > 0 ? 1 : 0;
    if (now == stage) continue;
    // Going back fails as well as skipping, since each change must be exactly one stage forward.
    ASSERT_EQ(now, stage + 1) << "no stage is skipped";
    if (now == 1) {
      EXPECT_LT(distance(w, store_tile), 1.5) << "taken at the storehouse";
    }
    if (now == 2) {
      EXPECT_LT(distance(w, bench), 1.5) << "put down at the loom";
    }
    if (now == 3) {
      EXPECT_LT(distance(w, bench), 1.5) << "the cloth goes onto the rack at the bench";
      // The 2 wool have become 1 cloth, and no wool remains on either shelf.
      EXPECT_EQ(cloth, 1);
      EXPECT_EQ(stored(weaver, "wool") + stored(store, "wool"), 0);
      EXPECT_EQ(village.ground_piles.size(), piles) << "nothing was dropped on the way";
    }
    stage = now;
  }
  // Reached also when the step limit ends the loop, and then a lower number tells where the bale
  // stopped.
  EXPECT_EQ(stage, 3);
}

}  // namespace
}  // namespace vellmar
