// Freight shelf jobs: offers of a rack, room at a target, ground piles and the driver's choice.
#include "game/vellmar/freight/freight_jobs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

// Iron takes 2 ore and 2 charcoal.
testing::Patch kiln_recipe() {
  return testing::set_row(
      "vl_tbrecipe", "kiln_iron",
      {{"materials", nlohmann::json::array({nlohmann::json::array({"ore", 2}),
                                            nlohmann::json::array({"charcoal", 2})})}});
}

// A level 2 freight post, a kiln rack with 5 charcoal (3 spare: its queue needs 2), a second
// kiln that stays short of charcoal once someone works there, and a warehouse.
class FreightJobsTest : public testing::StockTest {
 protected:
  // The base class takes the recipe patch, so the recipe is in place before the body below builds
  // the kilns and the post.
  FreightJobsTest() : StockTest(kiln_recipe()) {
    build(3, 22, "freight")["level"] = 2;
    build(8, 26, "kiln");
    build(8, 22, "kiln");
    build(0, 14, "warehouse");
    village.player["economy"]["recipes"] = {"kiln_iron"};
    stack(grid(rack), "charcoal", 5);
    // The list is emptied so that the driver added below is people[0], which driver() relies on.
    village.people = Value::array();
    village.clock = 0.5;
    ResidentRecord& d = testing::add_resident(village, "车夫");
    const int tile = Economy::station(village, post);
    // The driver stands half a cell into the post's station tile, the same tile that origin()
    // hands to the job listing, so listing and driver start from one place.
    d["x"] = Land::cell(tile).x + 0.5;
    d["y"] = Land::cell(tile).y + 0.5;
    d["contract"] = post;
  }
  ItemGridRecord& grid(int site) { return inventory_grid(*village.house(site)); }
  int origin() { return Economy::station(village, post); }
  // Looked up afresh on each call, because adding a resident can grow the list and leave an older
  // reference dangling.
  ResidentRecord& driver() { return village.people[0]; }
  // Someone works at the second kiln, so it is short of ore and charcoal.
  void short_kiln() {
    ResidentRecord& w = testing::add_resident(village, "窑工");
    w["contract"] = needy;
  }
  // The constructor's charcoal stack is the rack's first piece. Its id is read from the grid
  // because claims name a piece by id, not by position.
  int piece_id() { return static_cast<int>(engine::get_int(grid(rack)["pieces"][0], "id")); }
  // Lists the post's shelf jobs as seen from its station and keeps those of one source, in the
  // order given. Ground piles are listed under source -1, so jobs_from(-1) asks for them.
  std::vector<ShelfJobRecord> jobs_from(int source) {
    std::vector<ShelfJobRecord> out;
    for (const ShelfJobRecord& j : Supply::shelf_jobs(village, origin(), *village.house(post)))
      if (engine::get_int(j, "source") == source) out.push_back(j);
    return out;
  }
  // The claiming resident is a bare record that never joins village.people; its id and contract
  // are enough to reserve. Claims are keyed by resident id, so claims that must count together
  // need different ids.
  void claim(std::int64_t driver_id, int piece, int qty) {
    ResidentRecord other = {{"id", driver_id}, {"contract", post}};
    FreightDispatch::of(village).reserve(village, other,
                                      {{"source", rack},
                                       {"dest", store},
                                       {"piece", piece},
                                       {"item", "charcoal"},
                                       {"qty", qty},
                                       {"rank", 2}});
  }
  // Drops 2 units addressed to the warehouse. The two harvest marks go in through drop_goods,
  // while a pocket is written onto the pile afterwards; back() must still be the pile just dropped
  // at that point.
  void pile(int x, int y, Value marks = Value::object(), const char* item = "charcoal") {
    drop_goods(village, at(x, y), item, 2, store, engine::get_bool(marks, "recovery_harvest"),
               static_cast<int>(engine::get_int(marks, "harvest_site", -1)));
    // A pile that is still falling is passed over, so it has to come to rest before jobs are
    // listed.
    settle_ground(village, 100.0);
    if (marks.contains("pocket")) village.ground_piles.back()["pocket"] = marks["pocket"];
  }
  FreightDispatch& dispatch() { return FreightDispatch::of(village); }
  // Each board row as "state:source".
  std::vector<std::string> board(Village& v) {
    std::vector<std::string> out;
    for (const Value& row : FreightDispatch::of(v).snapshot(v, post)) {
      out.push_back(engine::get_text(row, "state") + ":" +
                    std::to_string(engine::get_int(row, "source")));
    }
    return out;
  }
  std::vector<std::string> board() { return board(village); }

  // These are set before the constructor body runs, which already uses post and rack. The
  // coordinates must match the build() calls there: at(8, 26) is the rack because a kiln is built
  // at 8, 26.
  const int post = at(3, 22), rack = at(8, 26), needy = at(8, 22), store = at(0, 14);
};

TEST_F(FreightJobsTest, RackOffersShrinkWithClaimsOnThePieceAndTheSource) {
  struct Case {
    std::vector<std::pair<int, int>> claims;  // piece (-1: this rack's piece), units
    int offered;                              // 0: no job
  };
  // The rack has 5 charcoal and its queue needs 2, so 3 are on offer. A claim of 2 on the piece
  // leaves 1, and 1 more on piece 99 leaves none. Claiming 3 on piece 99 alone also leaves none:
  // claims count against the whole source, even when they name another piece.
  const std::vector<Case> cases = {
      {{}, 3}, {{{-1, 2}}, 1}, {{{-1, 2}, {99, 1}}, 0}, {{{99, 3}}, 0}};
  for (const Case& c : cases) {
    // Claims outlast a loop pass, so without the clearing the earlier cases would eat into the
    // later offers.
    dispatch().claims.clear();
    std::int64_t id = 50;
    for (const auto& [piece, qty] : c.claims) claim(id++, piece < 0 ? piece_id() : piece, qty);
    const std::vector<ShelfJobRecord> jobs = jobs_from(rack);
    if (c.offered == 0) {
      EXPECT_TRUE(jobs.empty()) << c.claims.size();
      continue;
    }
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]["qty"], c.offered);
    // Rank 2 is a clearing job, which takes spare goods to the warehouse. A lower rank goes first,
    // and supplying a short site has rank 0.
    EXPECT_EQ(jobs[0]["rank"], 2);
    EXPECT_EQ(jobs[0]["dest"], store);
  }
}

TEST_F(FreightJobsTest, RoomCountsCargosAndClaimsAllOrNothing) {
  ItemGridRecord& board = grid(store);
  const int cells = static_cast<int>(engine::get_int(board, "w") * engine::get_int(board, "h"));
  // Starting at 1 leaves a single cell free. Full stacks have nothing left to merge into, so the
  // ore cannot close up and free more space.
  for (int i = 1; i < cells; ++i) stack(board, "ore", Grid::stack_limit("ore"));
  const Value piece = grid(rack)["pieces"][0];
  struct Case {
    const char* what;
    bool cargo_wool;
    bool claim_wool;
    int room;
  };
  // One unit of wool is enough to take the last cell, whether it is already on a cart or just
  // claimed. The answer then drops from 3 to 0, not to some part of the load.
  for (const Case c : {Case{"free cell", false, false, 3}, Case{"cargo fills it", true, false, 0},
                       Case{"claim fills it", false, true, 0}}) {
    dispatch().claims.clear();
    driver()["cargo"] = c.cargo_wool ? "wool" : "";
    driver()["load"] = c.cargo_wool ? 1 : 0;
    // The depot is the warehouse in all three cases; with an empty cargo it takes up no room, as
    // the first case shows.
    driver()["depot"] = store;
    if (c.claim_wool) {
      ResidentRecord other = {{"id", 77}, {"contract", post}};
      dispatch().reserve(
          village, other,
          {{"source", rack}, {"dest", store}, {"item", "wool"}, {"qty", 1}, {"rank", 2}});
    }
    EXPECT_EQ(Supply::receiving_room(village, store, piece, 3), c.room) << c.what;
  }
}

TEST_F(FreightJobsTest, WarehouseOffersOnlyDirectSupplyOfWhatIsShort) {
  stack(grid(store), "charcoal", 4);
  // Wool is stock that no site is short of, so it must stay unlisted even after the kiln starts to
  // need goods.
  stack(grid(store), "wool", 4);
  EXPECT_TRUE(jobs_from(store).empty());
  short_kiln();
  const std::vector<ShelfJobRecord> jobs = jobs_from(store);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]["item"], "charcoal");
  EXPECT_EQ(jobs[0]["rank"], 0);
  EXPECT_EQ(jobs[0]["dest"], needy);
  // The amount follows the need, not the stock: the kiln's queue takes 2 charcoal although 4 are
  // in the warehouse. Ore is short as well, but there is none here to offer.
  EXPECT_EQ(jobs[0]["qty"], 2);
}

TEST_F(FreightJobsTest, MarkedOrPackedPilesNeverBecomeDirectJobs) {
  short_kiln();
  struct Case {
    const char* what;
    Value marks;
    bool job;
  };
  // A minimal pack: one cell holding one piece of ore. Its presence on the pile is what rules out
  // the job, since the pile itself is still charcoal, which the kiln needs.
  const Value pocket = {{"w", 1}, {"h", 1}, {"pieces", {{{"id", 1}, {"item", "ore"}}}}};
  for (const Case& c : {Case{"plain", Value::object(), true},
                        Case{"rice harvest", {{"harvest_site", at(9, 9)}}, false},
                        Case{"recovery harvest", {{"recovery_harvest", true}}, false},
                        Case{"pack contents", {{"pocket", pocket}}, false}}) {
    village.ground_piles = Value::array();
    pile(4, 18, c.marks);
    const std::vector<ShelfJobRecord> jobs = jobs_from(-1);
    ASSERT_EQ(jobs.size(), c.job ? 1u : 0u) << c.what;
    if (c.job) {
      EXPECT_EQ(jobs[0]["rank"], 0);
      // The pile was dropped for the warehouse, yet the job goes to the kiln: a shortage overrides
      // the address on the pile.
      EXPECT_EQ(jobs[0]["dest"], needy);
    }
  }
}

TEST_F(FreightJobsTest, ThreeShelfLoadsSendTheDriverToTheGroundBeforeClearing) {
  pile(4, 18, Value::object(), "wood");  // nobody is short of wood: a general pickup
  struct Case {
    int runs;
    bool shortage;
    const char* status;
    bool pile_claim;
  };
  // After 2 shelf loads the driver still clears the rack; after 3 the wood pile comes first. In
  // the last case the count is again 3, but the kiln is short, and direct supply goes ahead of the
  // ground run.
  for (const Case c :
       {Case{2, false, "RESIDENT_FETCH_INPUT", false}, Case{3, false, "RESIDENT_PICKUP", true},
        Case{3, true, "RESIDENT_FETCH_INPUT", false}}) {
    dispatch().claims.clear();
    // The worker stays for the rest of the loop, so the shortage case has to come last. The size
    // check keeps a second worker from being added.
    if (c.shortage && village.people.size() == 1) short_kiln();
    driver()["shelf_runs"] = c.runs;
    ASSERT_TRUE(Supply::freight(village, driver(), 0.05)) << c.runs;
    EXPECT_EQ(engine::get_text(driver(), "status"), c.status) << c.runs;
    // One short step is enough to choose a job and claim it. at() throws if no claim was made, and
    // a claim on the ground is told from a shelf claim by its pile entry.
    const Value& held = dispatch().claims.at(engine::get_int(driver(), "id"));
    EXPECT_EQ(held.contains("pile"), c.pile_claim) << c.runs;
    if (!c.pile_claim) {
      EXPECT_EQ(held["rank"], c.shortage ? 0 : 2);
    }
  }
}

TEST_F(FreightJobsTest, ClaimedClearingJobHoldsUntilDirectSupplyTurnsUp) {
  // The cloth gives a second clearing job of the same rank as the rack's charcoal, so the driver
  // has a real choice between two sources.
  build(2, 30, "weaver");
  stack(grid(at(2, 30)), "cloth", 3);
  const std::int64_t id = engine::get_int(driver(), "id");
  ASSERT_TRUE(Supply::freight(village, driver(), 0.05));
  // Which rack wins the first choice does not matter here; it is read back from the claim and the
  // other one becomes the rival.
  const int first = static_cast<int>(engine::get_int(dispatch().claims.at(id), "source"));
  const int other = first == rack ? at(2, 30) : rack;
  // The other rack now goes first, but only a better rank takes the driver away.
  for (int i = 0; i < 2; ++i) dispatch().loaded(first, "other");
  // This has to be a copy, as the entry is erased on the next line and put back before the
  // driver's next step.
  const Value held = dispatch().claims.at(id);
  dispatch().claims.erase(id);  // the step lists jobs without the driver's own claim
  // With the claim still in place, the claimed units would be taken off the offer of that source,
  // and at(0) could find an empty list.
  ShelfJobRecord a = jobs_from(first).at(0), b = jobs_from(other).at(0);
  dispatch().claims[id] = held;
  // Confirms that the rival really sorts first now. Otherwise the driver staying with its claim
  // would prove nothing.
  ASSERT_TRUE(dispatch().earlier(b, a));
  ASSERT_TRUE(Supply::freight(village, driver(), 0.05));
  EXPECT_EQ(dispatch().claims.at(id)["source"], first);
  short_kiln();
  ASSERT_TRUE(Supply::freight(village, driver(), 0.05));
  EXPECT_EQ(dispatch().claims.at(id)["rank"], 0);
  // Whichever rack was claimed before, the new job starts at the charcoal rack, because the kiln
  // has no use for cloth.
  EXPECT_EQ(dispatch().claims.at(id)["source"], rack);
}

TEST_F(FreightJobsTest, DriverLoadsAtTheRackAndKeepsTheCount) {
  short_kiln();
  const std::int64_t id = engine::get_int(driver(), "id");
  int steps = 0;
  // The step limit ends the loop if the driver never loads; the cargo check after it then fails
  // instead of the loop running forever.
  while (engine::get_text(driver(), "cargo").empty() && steps++ < 4000) {
    ASSERT_TRUE(Supply::freight(village, driver(), 0.05)) << steps;
  }
  EXPECT_EQ(driver()["cargo"], "charcoal");
  // The kiln needs 2, so the driver takes 2 and not the 3 that are spare. The rack goes from 5 to
  // 3.
  EXPECT_EQ(driver()["load"], 2);
  EXPECT_EQ(driver()["depot"], needy);
  EXPECT_TRUE(engine::get_bool(driver(), "direct_supply"));
  EXPECT_EQ(driver()["shelf_runs"], 1);
  EXPECT_EQ(stored(*village.house(rack), "charcoal"), 3);
  // The claim ends with the loading. From here on the cargo, load and depot on the resident
  // describe the trip.
  EXPECT_EQ(dispatch().claims.count(id), 0u);
  EXPECT_FALSE(Supply::freight(village, driver(), 0.05));  // carrying: the cargo rule delivers
}

TEST_F(FreightJobsTest, TheBoardShowsDriversFirstThenWhatAFreeDriverTakesNext) {
  auto states = [&] {
    std::vector<std::string> out;
    for (const Value& row : dispatch().snapshot(village, post)) {
      out.push_back(engine::get_text(row, "state") + ":" +
                    std::to_string(engine::get_int(row, "source")));
    }
    return out;
  };
  // The expected label is built from the rack's index because a board row names its source by that
  // number.
  const std::string rack_job = "FREIGHT_WAITING:" + std::to_string(rack);
  EXPECT_EQ(states(), (std::vector<std::string>{rack_job}));
  const Value row = dispatch().snapshot(village, post)[0];
  EXPECT_EQ(engine::get_int(row, "qty"), 3) << "only the spare charcoal";
  EXPECT_EQ(engine::get_int(row, "dest"), store);
  EXPECT_FALSE(row.contains("driver"));

  // A loaded driver comes first; a pile waits behind the shelf job until the free driver's
  // three shelf runs are used up.
  ResidentRecord& loaded = testing::add_resident(village, "老周");
  loaded["contract"] = post;
  loaded["cargo"] = "wool";
  loaded["load"] = 2;
  loaded["depot"] = store;
  pile(4, 18);
  EXPECT_EQ(states(),
            (std::vector<std::string>{"FREIGHT_ON_WAY:-1", rack_job, "FREIGHT_WAITING:-1"}));
  // Both the loaded driver and the ground pile show source -1, so the state and the driver name
  // are what tell their rows apart.
  EXPECT_EQ(engine::get_text(dispatch().snapshot(village, post)[0], "driver"), "老周");
  // people[0] is the free driver, not the loaded one; its count decides the order of the waiting
  // rows.
  driver()["shelf_runs"] = 3;
  EXPECT_EQ(states(),
            (std::vector<std::string>{"FREIGHT_ON_WAY:-1", "FREIGHT_WAITING:-1", rack_job}));

  (*village.house(post))["active"] = false;
  EXPECT_EQ(states(), (std::vector<std::string>{"FREIGHT_ON_WAY:-1"}))
      << "a paused post shows its drivers only";
}

TEST_F(FreightJobsTest, UsedUpShelfRunsPutAGroundRunRightAfterTheDirectJobs) {
  short_kiln();  // the rack's charcoal goes straight to the short kiln
  const int weaver = at(2, 30);
  build(2, 30, "weaver");
  ItemGridRecord& cloth = grid(weaver);
  const auto cells = engine::get_int(cloth, "w") * engine::get_int(cloth, "h");
  // Each cell gets a full stack, so the weaver's row reads FREIGHT_FULL instead of
  // FREIGHT_WAITING.
  for (std::int64_t i = 0; i < cells; ++i) stack(cloth, "cloth", Grid::stack_limit("cloth"));
  pile(4, 18, Value::object(), "wood");  // nobody is short of wood
  const std::string direct = "FREIGHT_DIRECT:" + std::to_string(rack);
  const std::string full = "FREIGHT_FULL:" + std::to_string(weaver);
  struct Case {
    int runs;
    std::vector<std::string> rows;
  };
  // With 0 or 2 runs the pile comes last. At 3 it moves up one place, ahead of the full rack but
  // still behind the direct job.
  for (const Case& c : {Case{0, {direct, full, "FREIGHT_WAITING:-1"}},
                        Case{2, {direct, full, "FREIGHT_WAITING:-1"}},
                        Case{3, {direct, "FREIGHT_WAITING:-1", full}}}) {
    driver()["shelf_runs"] = c.runs;
    EXPECT_EQ(board(), c.rows) << c.runs;
  }
}

TEST_F(FreightJobsTest, TheGroundScanStopsAtThePileThatReachesTheBoard) {
  // Drop order matters: the wood becomes ground_piles[0], the pile that the scan meets first and
  // that the steps below hide in two different ways.
  drop_goods(village, at(4, 18), "wood", 2, store);
  drop_goods(village, at(5, 18), "rock", 3, store);
  settle_ground(village, 100.0);
  // The rack's spare charcoal, then only the first pile: the second never reaches the board,
  // though a place is left.
  const Value rows = dispatch().snapshot(village, post);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["source"], rack);
  EXPECT_EQ(rows[1]["item"], "wood");
  EXPECT_EQ(rows[1]["qty"], 2);
  EXPECT_EQ(rows[1]["dest"], store);
  EXPECT_EQ(rows[1]["state"], "FREIGHT_WAITING");
  // A pile still falling, or claimed by a driver, is passed over for the next.
  village.ground_piles[0]["settle"] = 1.0;
  EXPECT_EQ(dispatch().snapshot(village, post)[1]["item"], "rock");
  // The wood is settled again, so that in the next check the claim alone keeps it off the waiting
  // rows.
  village.ground_piles[0]["settle"] = 0.0;
  ResidentRecord& other = testing::add_resident(village, "车夫");
  other["contract"] = post;
  // The status is set by hand because this driver is never stepped; together with the claim it
  // gives the FREIGHT_PICKUP row.
  other["status"] = "RESIDENT_PICKUP";
  dispatch().reserve(village, other,
                     {{"source", -1},
                      {"dest", -1},
                      {"pile", village.ground_piles[0]["id"]},
                      {"item", "wood"},
                      {"qty", 2},
                      {"rank", 3}});
  const Value claimed = dispatch().snapshot(village, post);
  ASSERT_EQ(claimed.size(), 3u);
  EXPECT_EQ(claimed[0]["state"], "FREIGHT_PICKUP");
  // Row 0 is the claiming driver and row 1 is left to the rack's charcoal, so the next free pile
  // is found at row 2.
  EXPECT_EQ(claimed[2]["item"], "rock");
}

TEST_F(FreightJobsTest, DriverRowsNameNamesakesByTheirIds) {
  ResidentRecord& carrier = testing::add_resident(village, "老周");
  carrier["contract"] = post;
  carrier["cargo"] = "wool";
  carrier["load"] = 2;
  carrier["depot"] = store;
  const std::int64_t id = engine::get_int(carrier, "id");
  EXPECT_EQ(dispatch().snapshot(village, post)[0]["driver"], "老周");
  // The namesake has no contract with the post and gets no row, yet its name alone makes the
  // driver's name ambiguous and adds the id.
  testing::add_resident(village, "老周");  // no driver, but of the same name
  EXPECT_EQ(dispatch().snapshot(village, post)[0]["driver"], "老周  #" + std::to_string(id));
}

TEST_F(FreightJobsTest, ALoadedSaveShowsNoPickupsAndCountsNoLoads) {
  village.clock = 0.4;
  short_kiln();
  ASSERT_TRUE(Supply::freight(village, driver(), 0.05));
  // Recording a load gives the dispatch some history, so the zero counters checked after the
  // restore differ from those of the saved village.
  dispatch().loaded(rack, "charcoal", needy);
  // Makes sure that a pick-up is under way before saving; without one, its absence afterwards
  // would show nothing.
  ASSERT_EQ(board().at(0), "FREIGHT_PICKUP:" + std::to_string(rack));

  // The section goes through text and back, so the restore reads what a written save would hold
  // and not the live values.
  const Value section = testing::through_text(testing::section_of(village));
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
  ASSERT_EQ(decoded.error, engine::Error::OK);
  Village back(0);
  ASSERT_TRUE(Migration::restore_sim(back, decoded, "vellmar"));
  const FreightDispatch& fresh = FreightDispatch::of(back);
  EXPECT_TRUE(fresh.claims.empty());
  EXPECT_EQ(fresh.trips, 0);
  EXPECT_EQ(fresh.streak, 0);
  // Here -1 stands for no previous source, since 0 could be taken for a site index.
  EXPECT_EQ(fresh.previous, -1);
  EXPECT_TRUE(fresh.served.empty() && fresh.products.empty() && fresh.supplied.empty());
  // The driver now free at its post: what it would take next, no pick-up under way.
  EXPECT_EQ(board(back), (std::vector<std::string>{"FREIGHT_DIRECT:" + std::to_string(rack)}));
}

}  // namespace
}  // namespace vellmar
