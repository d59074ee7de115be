// Managed field groups: blocks and anchors, ripening in time, seed sources, the field window's
// summary, planning a group and its refusals, seeds going back, removing lots, and the load
// checks of one farm record and of every group.
#include "game/vellmar/activities/fields.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_text;
using engine::Value;
using testing::tile;

// Site numbers come in bands of this size: a whole cell is its own number, and its four lots lie
// one to four bands above it. Sites therefore run from 0 to 5 * CC - 1.
constexpr int CC = Land::CELL_COUNT;

// A block of grass east of the river (cell (14, 20), far from the water) and a warehouse that
// reaches it; the player carries nothing.
class FieldsTest : public testing::ConstructionTest {
 public:
  // The member initialisers below run before this body, so store already has its value here
  // although it is declared further down.
  FieldsTest() {
    village.add_house(store, "warehouse");
    village.player["bag"]["pieces"] = Value::array();
    village.player["hotbar"]["pieces"] = Value::array();
  }

  const int block = tile(14, 20);
  const int store = tile(16, 24);
  // Bands 1 to 4 give the quarter lots; band 0 would give the block's own cell.
  int lot(int band) const { return block + band * CC; }
  // Answers the new record so that a caller can set a key on it at once, as in till(2)["ruined"] =
  // true. Tests also call it again to rebuild a lot that was demolished.
  BuildingRecord& till(int band) {
    village.add_house(lot(band), "farm");
    return field(band);
  }
  // The lot must be standing: house answers a pointer, which is dereferenced here untested.
  BuildingRecord& field(int band) { return *village.house(lot(band)); }
  // A grown resident standing beside the block; answers its id.
  std::int64_t person(const char* name = "禾生") {
    ResidentRecord& p = resident_at(14, 22);
    p["name"] = name;
    return get_int(p, "id");
  }
  // Tests keep ids and look the record up anew each time, since adding another person may grow the
  // list and move its records. An unknown id throws, which fails the test instead of handing back
  // a wrong resident.
  ResidentRecord& who(std::int64_t id) {
    for (ResidentRecord& p : village.people) {
      if (get_int(p, "id") == id) return p;
    }
    throw std::out_of_range("no resident");
  }
  // ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper: the
  // test is marked as failed, but its body goes on.
  void stock(int site, const char* item, int n) {
    ASSERT_TRUE(store_batch(village, *village.house(site), item, Value::object(), n));
  }
  int held(int site, const char* item) { return stored(*village.house(site), item); }
  // Everything a refused command must leave as it was.
  std::string records() const {
    // Whole dumps are compared, so a change to a single key shows up. The journeys and the copper
    // are not part of the text.
    return village.houses.dump() + village.people.dump() + village.ground_piles.dump() +
           std::to_string(village.inventory_revision);
  }
  // Makes a plain vector of the list, so that it can be compared with an expected one, order
  // included.
  static std::vector<int> sites(const Value& list) {
    std::vector<int> out;
    for (const Value& v : list) out.push_back(static_cast<int>(v.get<std::int64_t>()));
    return out;
  }
};

TEST_F(FieldsTest, BlocksLotsGroupsAndAnchors) {
  EXPECT_EQ(Fields::lots(block), (std::vector<int>{lot(1), lot(2), lot(3), lot(4)}));
  // A lot's number is first brought back to its block, so any of the four may be passed in.
  EXPECT_EQ(Fields::lots(lot(3)), Fields::lots(block));
  // The highest site is band 4 of cell CC - 1, that is 4 * CC + CC - 1. Its block's lots are that
  // cell plus one to four bands, hence 2 * CC - 1 up to 5 * CC - 1.
  EXPECT_EQ(Fields::lots(5 * CC - 1), (std::vector<int>{2 * CC - 1, 3 * CC - 1, 4 * CC - 1,
                                                        5 * CC - 1}));
  // These lie just below the first site, just past the last one, and a little further on. They
  // must give empty answers and not a neighbouring block.
  for (const int outside : {-1, 5 * CC, 5 * CC + 7}) {
    EXPECT_TRUE(Fields::lots(outside).empty()) << outside;
    EXPECT_TRUE(Fields::plots(village, outside).empty()) << outside;
    EXPECT_EQ(Fields::anchor(village, outside), -1) << outside;
  }
  // Quarter lots in band order: (-1/4, -1/4), (+1/4, -1/4), (-1/4, +1/4), (+1/4, +1/4).
  const Cell c = Land::cell(block);
  // An odd band lies on the smaller x and bands 1 and 2 on the smaller y, so band 3 sits at
  // (-0.25, +0.25). quarter_at must lead from that point back to the same lot.
  for (int b = 1; b <= 4; ++b) {
    const MapPoint p = Land::lot_point(lot(b));
    EXPECT_DOUBLE_EQ(p.x, c.x + (b % 2 == 1 ? -0.25 : 0.25)) << b;
    EXPECT_DOUBLE_EQ(p.y, c.y + (b <= 2 ? -0.25 : 0.25)) << b;
    EXPECT_EQ(Land::quarter_at(p), lot(b));
  }
  // Lot 4 is tilled before lot 2 to show that plots come in band order and not in building order.
  // The ruined lot still counts as a plot; the untilled lots 1 and 3 do not.
  till(4);
  till(2)["ruined"] = true;
  EXPECT_EQ(Fields::plots(village, block), (std::vector<int>{lot(2), lot(4)}));
  EXPECT_EQ(Fields::anchor(village, block), -1);
  // The anchor is found by the plan a lot carries. It is asked for through lot 1, which has no
  // field, so the answer holds for the whole block.
  field(4)["farm_plan"] = {{"crop", ""}, {"paused", false}};
  EXPECT_EQ(Fields::anchor(village, lot(1)), lot(4));
  field(2)["farm_plan"] = {{"crop", ""}, {"paused", true}};
  EXPECT_EQ(Fields::anchor(village, lot(4)), lot(2));  // the first in band order
  // paused reads the plan of the very record it is given: the two lots of this one block answer
  // differently.
  EXPECT_TRUE(Fields::paused(field(2)));
  EXPECT_FALSE(Fields::paused(field(4)));
}

TEST_F(FieldsTest, ACropSownTodayRipensInItsSeasonOrTheNextOneItGrowsIn) {
  const int wet = tile(11, 20) + CC;  // beside the river: rice grows faster there
  // The two columns of the table mean something only if one lot is by the water and the other is
  // not, so this is settled before the cases run.
  ASSERT_TRUE(rice_by_water(village, wet));
  ASSERT_FALSE(rice_by_water(village, lot(1)));
  struct Case {
    std::int64_t day;
    const char* crop;
    bool dry, by_water;
  };
  // Seasons last 28 days here, so 28 - day are left in spring and 56 - day in summer. Day 21
  // leaves 7, just enough for wheat; day 22 leaves 6, one too few. On day 50 the 6 days left are
  // enough for rice by the water but not on the dry lot.
  const Case cases[] = {
      {1, "wheat", true, true},       // 7 days of 27 left
      {21, "wheat", true, true},      // 7 days, 7 left
      {22, "wheat", false, false},    // 6 left, and summer grows no wheat
      {26, "spinach", false, false},  // 2 left, summer grows no spinach either
      {28, "rice", true, true},       // the season's last day: ripe in summer, still its season
      {50, "rice", false, true},      // 6 days left of summer: only by the water
      {1, "cucumber", false, false},  // not sown in spring
      {1, "", false, false},
      {1, "tea", false, false},
  };
  for (const Case& c : cases) {
    village.day = c.day;
    EXPECT_EQ(Fields::can_mature(village, lot(1), c.crop), c.dry) << c.day << " " << c.crop;
    EXPECT_EQ(Fields::can_mature(village, wet, c.crop), c.by_water) << c.day << " " << c.crop;
  }
}

TEST_F(FieldsTest, SeedSourcesAreTheGroupThenTheReachableStockedWarehouses) {
  // Each of the three warehouses to be left out has a single reason: one is ruined though stocked,
  // one holds no seed, and one cannot be reached.
  const int other = tile(18, 16), ruined = tile(12, 24), empty = tile(13, 28);
  const int island = tile(18, 28);
  for (const int site : {other, ruined, empty, island}) village.add_house(site, "warehouse");
  // The loop visits a rectangle of 4 by 3 tiles and floods its rim, which leaves (18, 28) and (19,
  // 28) dry. The warehouse at (18, 28) is thus cut off.
  for (int x = 17; x < 21; ++x) {  // water all round the island's warehouse
    for (int y = 27; y < 30; ++y) {
      if (x == 17 || x == 20 || y == 27 || y == 29) village.land.ground[std::size_t(tile(x, y))] = 1;
    }
  }
  // The ground was written to directly, so the land is refreshed before sources are asked for.
  village.land.refresh();
  for (const int site : {store, other, ruined, island}) stock(site, "seed_wheat", 2);
  (*village.house(ruined))["ruined"] = true;
  till(1);
  till(3)["grid"] = Grid::create(2, 1);  // a lot that happens to hold seeds is asked first
  ASSERT_TRUE(Grid::store_piece(field(3)["grid"], "seed_wheat", Value::object(), 1));
  const std::vector<int> group = Fields::plots(village, block);
  const int origin = tile(14, 22);
  // The group's lot comes first. The warehouses then follow in the order village.sites gives them,
  // so the test does not depend on which of the two is listed first.
  std::vector<int> expected = {lot(3)};
  for (const int site : village.sites("warehouse")) {
    if (site == store || site == other) expected.push_back(site);
  }
  EXPECT_EQ(Fields::sources(village, group, origin, "seed_wheat"), expected);
  // Nobody holds rice seed, so even the reachable warehouses drop out.
  EXPECT_TRUE(Fields::sources(village, group, origin, "seed_rice").empty());
}

TEST_F(FieldsTest, TheSummaryOfAGroup) {
  // The hoe has to be in the selected slot before the summary is taken, because the tilling cost
  // depends on the hoe in hand.
  ASSERT_TRUE(Grid::store_piece(village.player["hotbar"], "hoe", Value::object(), 1));
  village.player["hotbar_slot"] = 0;
  till(1);
  till(2);
  stock(store, "seed_wheat", 3);
  ASSERT_TRUE(Fields::configure(village, block, "wheat", -1, false).ok);
  // Asks for a fresh summary at each call, so the changes made between the checks below are seen.
  auto status = [&] { return get_text(Fields::info(village, block), "status"); };

  // Asked for through a lot that is not tilled, the summary still covers the whole block. It is a
  // copy, so later changes to the hotbar do not touch the values checked from it further down.
  const Value summary = Fields::info(village, lot(4));
  EXPECT_EQ(sites(summary["lots"]), Fields::lots(block));
  EXPECT_EQ(sites(summary["fields"]), (std::vector<int>{lot(1), lot(2)}));
  EXPECT_EQ(sites(summary["tillable"]), (std::vector<int>{lot(3), lot(4)}));
  // Two lots are still to be tilled, hence the factor 2; the plain hoe takes nothing off the base
  // cost of 3.0.
  EXPECT_DOUBLE_EQ(engine::get_real(summary, "cost"),
                   2 * Skills::effort(village.player, "farm", 3.0));
  // A hoe of tier 3 in hand: each stroke's base cost is 3.0 - 0.4 x 2.
  village.player["hotbar"] = Grid::create(int(village.player["hotbar"]["w"]),
                                          int(village.player["hotbar"]["h"]));
  ASSERT_TRUE(Grid::store_piece(village.player["hotbar"], "steel_hoe", Value::object(), 1));
  EXPECT_DOUBLE_EQ(engine::get_real(Fields::info(village, lot(4)), "cost"),
                   2 * Skills::effort(village.player, "farm", 2.2));
  // An empty grid of the same size takes the steel hoe out, and the plain one goes back in for the
  // rest of the test.
  village.player["hotbar"] = Grid::create(int(village.player["hotbar"]["w"]),
                                          int(village.player["hotbar"]["h"]));
  ASSERT_TRUE(Grid::store_piece(village.player["hotbar"], "hoe", Value::object(), 1));
  EXPECT_EQ(get_text(summary, "crop"), "wheat");
  EXPECT_EQ(get_int(summary, "seeds"), 3);
  EXPECT_EQ(get_int(summary, "worker"), -1);
  EXPECT_TRUE(summary["workers"].empty());
  EXPECT_TRUE(engine::get_bool(summary, "managed"));
  EXPECT_FALSE(engine::get_bool(summary, "legacy"));
  EXPECT_FALSE(engine::get_bool(summary, "paused"));
  EXPECT_EQ(get_text(summary, "status"), "");

  // Too late in the season, a rest day, a pending seed and a pause, each over the one before.
  village.day = 22;
  // On day 22 spring has 6 days left and wheat needs 7, so the group reports that it is too late.
  const std::string late = engine::format(engine::tr("FARMS_LATE"), {Crops::variety("wheat")->name});
  EXPECT_EQ(status(), late);
  // A hand_day equal to the current day is what makes it a rest day.
  field(1)["hand_day"] = 22;
  EXPECT_EQ(status(), engine::tr("FARMS_REST"));
  // The trip is on lot 2 while the plan is on lot 1: the status takes in the group's other lots
  // and not just the anchor.
  field(2)["seed_trip"] = {{"crop", "wheat"}, {"source", store}};
  EXPECT_EQ(status(), engine::tr("FARMS_SOWING"));
  // Three seeds in the warehouse and one being carried make 4.
  EXPECT_EQ(get_int(Fields::info(village, block), "seeds"), 4);  // the one on its way counts
  field(1)["farm_plan"]["paused"] = true;
  EXPECT_EQ(status(), engine::tr("FARMS_PAUSED"));

  // Otherwise the farmer's own status.
  village.day = 1;
  // Each of these states would cover the farmer's own status, so they are taken away before it is
  // checked.
  field(1).erase("hand_day");
  field(2).erase("seed_trip");
  field(1)["farm_plan"]["paused"] = false;
  const std::int64_t id = person();
  // The contract names the anchor, lot 1, which is where the summary finds its worker.
  who(id)["contract"] = lot(1);
  Work::set_status(who(id), "RESIDENT_WAIT_CROP", "wheat");
  EXPECT_EQ(status(), Work::status_text(who(id)));
  EXPECT_EQ(get_int(Fields::info(village, block), "worker"), id);
}

TEST_F(FieldsTest, AnOlderGroupShowsItsQueuedCrop) {
  till(1);
  // A queue without a farm_plan is what makes a group an older one: legacy is true and managed
  // false.
  till(2)["queue"] = Value::array({"rice", "wheat"});
  // The cursor runs on past the end of the queue: 3 in a queue of two comes round to index 1,
  // which is wheat.
  field(2)["cursor"] = 3;
  const Value summary = Fields::info(village, block);
  EXPECT_TRUE(engine::get_bool(summary, "legacy"));
  EXPECT_FALSE(engine::get_bool(summary, "managed"));
  EXPECT_EQ(get_text(summary, "crop"), "wheat");
}

TEST_F(FieldsTest, RefusedPlansChangeNothing) {
  till(1);
  till(2);
  // One resident for each ground of refusal. Each gets a single hindrance below, so the key that
  // comes back can be traced to it.
  const std::int64_t child = person(), sick = person(), dead = person(), miner = person();
  const std::int64_t hired = person(), guard = person(), errand = person(), builder = person();
  const std::int64_t carrier = person();
  // The day lies ahead of today, so this resident still counts as a child; the next one is
  // likewise still recovering.
  who(child)["young_until"] = village.day + 5;
  who(sick)["recover_day"] = village.day + 2;
  who(dead)["hp"] = 0;
  const int mine = tile(28, 40);
  // A miner is known by the mine's record, under the id as text. Nothing on the resident says so,
  // which makes this case differ from the other jobs.
  village.add_house(mine, "mine");
  (*village.house(mine))["miners"] = {{std::to_string(miner), "wood_pick"}};
  who(hired)["contract"] = store;
  who(guard)["guard_site"] = store;
  who(errand)["short_gather"] = "wood";
  who(builder)["job"] = 5;
  who(carrier)["cargo"] = "wood";
  // The cargo is given together with an amount, so the carrier really has a load under way.
  who(carrier)["load"] = 1;
  struct Case {
    int site;
    const char* crop;
    std::int64_t worker;
    const char* key;
  };
  // The first three cases name no worker, so the field or the crop alone must refuse them. Tea is
  // no field crop at all, while cucumber is one that is out of season. No resident has the id
  // 99999.
  const Case cases[] = {
      {tile(20, 10), "wheat", -1, "FIELD_SELECT"},  // no field there
      {block, "tea", -1, "FIELD_SELECT"},
      {block, "cucumber", -1, "CROP_NOT_IN_SEASON"},
      {block, "wheat", 99999, "POST_INELIGIBLE"},
      {block, "wheat", child, "POST_INELIGIBLE"},
      {block, "wheat", sick, "POST_INELIGIBLE"},
      {block, "wheat", dead, "POST_INELIGIBLE"},
      {block, "wheat", miner, "POST_LEAVE_MINE"},
      {block, "wheat", hired, "POST_LEAVE_JOB"},
      {block, "wheat", guard, "POST_LEAVE_JOB"},
      {block, "wheat", errand, "POST_LEAVE_JOB"},
      {block, "wheat", builder, "POST_LEAVE_JOB"},
      {block, "wheat", carrier, "POST_LEAVE_JOB"},
  };
  // Taken once the hindrances are in place, and compared after each case, so a refusal that
  // changes something is reported with its own key.
  const std::string before = records();
  for (const Case& c : cases) {
    const Result r = Fields::configure(village, c.site, c.crop, c.worker, false);
    EXPECT_FALSE(r.ok) << c.key;
    EXPECT_EQ(r.key, c.key) << c.crop << " " << c.worker;
    EXPECT_EQ(records(), before) << c.key;
  }
  // The message must carry the crop's name, which the key alone does not show.
  EXPECT_EQ(Fields::configure(village, block, "cucumber", -1, false).message(),
            engine::format(engine::tr("CROP_NOT_IN_SEASON"), {Crops::variety("cucumber")->name}));
}

TEST_F(FieldsTest, APlanLivesOnTheAnchorAndItsFarmerIsContractedThere) {
  // Lots 2 and 4 are tilled and the plan is asked for through lot 4, so neither the lot that was
  // passed in nor band 1 can be taken for the anchor by chance.
  till(2);
  till(4);
  const std::int64_t farmer = person();
  // Read before the command, since the plan has to raise it by exactly one.
  const std::int64_t revision = village.inventory_revision;
  const Result done = Fields::configure(village, lot(4), "wheat", farmer, false);
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.key, "FARMS_DONE");
  EXPECT_EQ(Fields::anchor(village, block), lot(2));  // the group's first lot
  // The whole record is compared, so an extra key in the plan would fail too.
  EXPECT_EQ(field(2)["farm_plan"], (Value{{"crop", "wheat"}, {"paused", false}}));
  EXPECT_FALSE(field(4).contains("farm_plan"));
  EXPECT_TRUE(engine::get_bool(field(4), "active"));
  EXPECT_EQ(get_int(who(farmer), "contract"), lot(2));
  EXPECT_EQ(village.inventory_revision, revision + 1);
  // The other lots take no contract of their own.
  const std::int64_t other = person();
  // Lot 4 has no farmer of its own, yet signing there is refused, because the group's farmer holds
  // the anchor.
  EXPECT_EQ(Economy::sign(village, who(other), lot(4)), engine::tr("POST_OCCUPIED"));

  // A block without a plan whose chosen worker has a lot of it is anchored there.
  const int next = tile(17, 20);
  for (int b = 1; b <= 4; ++b) village.add_house(next + b * CC, "farm");
  // The contract is on band 3 and not on the first lot. Without it the plan would go to band 1, as
  // the first half of the test shows for a worker with no lot there.
  who(other)["contract"] = next + 3 * CC;
  EXPECT_TRUE(Fields::configure(village, next, "wheat", other, false).ok);
  EXPECT_EQ(Fields::anchor(village, next), next + 3 * CC);
  EXPECT_EQ(get_int(who(other), "contract"), next + 3 * CC);
  // The current plan's crop may be kept out of season.
  (*village.house(next + 3 * CC))["farm_plan"]["crop"] = "cucumber";
  // Cucumber was written straight into the plan, since configure would have refused it in spring.
  // Being the current crop, it is now accepted.
  EXPECT_TRUE(Fields::configure(village, next, "cucumber", other, true).ok);
  EXPECT_TRUE(Fields::paused(*village.house(next + 3 * CC)));
  // Pausing does not lift the season rule: a crop other than the plan's own is still refused.
  EXPECT_EQ(Fields::configure(village, next, "eggplant", other, true).key, "CROP_NOT_IN_SEASON");
}

TEST_F(FieldsTest, TheFarmerKeepsHisShiftPayOnlyWhenChosenAgainUnpaused) {
  village.copper = 100;
  till(1);
  const std::int64_t farmer = person();
  ASSERT_TRUE(Fields::configure(village, block, "wheat", farmer, false).ok);
  ASSERT_TRUE(Economy::work_shift(village, who(farmer), "farm", 10.0));
  // A copy, so that the record can be compared with it after the next plan.
  const Value pay = who(farmer)["pay"];
  // Gives the farmer a working status and a work kind, which the new plan has to clear.
  Work::working(who(farmer), "farm", "RESIDENT_TENDING_CROP", "wheat");

  // Same farmer, not paused: the crop changes and the current work ends, but the shift's pay
  // record stays open.
  ASSERT_TRUE(Fields::configure(village, block, "rice", farmer, false).ok);
  EXPECT_EQ(who(farmer)["pay"], pay);
  EXPECT_EQ(get_text(who(farmer), "status"), "RESIDENT_IDLE");
  EXPECT_FALSE(who(farmer).contains("work_kind"));

  // Pausing settles the shift: the pay record goes and the earnings rise, while the farmer stays
  // under contract.
  ASSERT_TRUE(Fields::configure(village, block, "rice", farmer, true).ok);
  EXPECT_FALSE(who(farmer).contains("pay"));
  EXPECT_GT(get_int(who(farmer), "earnings"), 0);
  EXPECT_EQ(get_int(who(farmer), "contract"), lot(1));

  // The pay was settled above, so a new shift is opened before the farmer is taken off the field.
  // This time both the pay and the contract must end.
  ASSERT_TRUE(Economy::work_shift(village, who(farmer), "farm", 10.0));
  ASSERT_TRUE(Fields::configure(village, block, "rice", -1, false).ok);
  EXPECT_FALSE(who(farmer).contains("pay"));
  EXPECT_EQ(get_int(who(farmer), "contract"), -1);
  EXPECT_EQ(get_text(who(farmer), "status"), "RESIDENT_IDLE");
  // The plan outlives its farmer, with the crop that was last set.
  EXPECT_EQ(field(1)["farm_plan"], (Value{{"crop", "rice"}, {"paused", false}}));
}

TEST_F(FieldsTest, PlanningAnOlderGroupEndsItsOrdersAndReturnsTheSeedBeingFetched) {
  const int depot = tile(18, 16);
  village.add_house(depot, "warehouse");
  // The older orders are spread over two lots: the queue and cursor on lot 1, and on lot 3 a batch
  // whose parcel records a wheat seed taken from the depot.
  till(1)["queue"] = Value::array({"wheat"});
  field(1)["cursor"] = 0;
  till(3)["batch"] = {{"item", "wheat"},
                      {"parcels", Value::array({{{"site", depot}, {"item", "seed_wheat"},
                                                 {"amount", 1}}})},
                      {"time", 0.0}};
  field(1)["crop"] = "rice";
  field(1)["batch"] = {{"item", "rice"}, {"time", 2.0}};  // tending a sown lot: no seed to return
  const std::int64_t old_hand = person();
  who(old_hand)["contract"] = lot(3);
  // An empty crop and no worker still make a valid plan, one for tending without sowing.
  ASSERT_TRUE(Fields::configure(village, block, "", -1, false).ok);
  EXPECT_EQ(held(depot, "seed_wheat"), 1);
  // The other warehouse must stay empty of both seeds: the wheat seed belongs to the depot, and
  // the batch on the sown lot must not give a rice seed.
  EXPECT_EQ(held(store, "seed_wheat") + held(store, "seed_rice"), 0);
  for (const int b : {1, 3}) {
    // Both lots are checked for each of the three keys, since a planned block may hold no older
    // orders on any lot.
    for (const char* key : {"batch", "queue", "cursor"}) {
      EXPECT_FALSE(field(b).contains(key)) << b << key;
    }
  }
  // The worker was contracted to lot 3 and was not chosen in the plan, so the contract ends.
  EXPECT_EQ(get_int(who(old_hand), "contract"), -1);
  EXPECT_EQ(Fields::anchor(village, block), lot(1));
}

TEST_F(FieldsTest, ASeedGoesBackToItsStoreElseTheFirstStoreWithRoomElseTheGround) {
  const int full = tile(18, 16);
  village.add_house(full, "warehouse");
  // Rocks go in until one is refused. The bound of 10000 keeps the loop finite should the
  // warehouse go on accepting, and the check after it would then fail.
  for (int n = 0; n < 10000 && store_one(village, *village.house(full), "rock"); ++n) {
  }
  ASSERT_FALSE(fits_at(village, full, "seed_millet"));
  till(1);
  // Each call sets up a trip from the given source and returns its seed at once, so the three
  // cases differ by the source alone.
  auto trip = [&](int source) {
    field(1)["seed_trip"] = {{"crop", "millet"}, {"source", source}};
    Fields::return_seed(village, lot(1), field(1));
  };
  trip(store);
  EXPECT_EQ(held(store, "seed_millet"), 1);
  // The source was removed: the village pointed it at the manor, which keeps no stock.
  trip(village.manor_site);
  // The count goes from 1 to 2: the manor cannot take the seed, so it went to the warehouse with
  // room.
  EXPECT_EQ(held(store, "seed_millet"), 2);
  // A full source, and a granary, which keeps produce only.
  (*village.house(store))["granary"] = true;
  // The source is full and the other warehouse has just become a granary, so no store is left and
  // the seed goes to the ground.
  trip(full);
  EXPECT_EQ(held(store, "seed_millet"), 2);
  // The pile lies at the block's whole cell and not at lot 1, because piles are kept by cell.
  EXPECT_EQ(lying(block, "seed_millet"), 1);
  ASSERT_EQ(village.ground_piles.size(), 1u);
  EXPECT_EQ(get_int(village.ground_piles[0], "destination"), village.manor_site);
  // The trip is cleared even when the seed ends on the ground; otherwise a second call would give
  // the same seed back again.
  EXPECT_FALSE(field(1).contains("seed_trip"));
  // Nothing pending: nothing moves.
  const std::string before = records();
  Fields::return_seed(village, lot(1), field(1));
  EXPECT_EQ(records(), before);
}

TEST_F(FieldsTest, RemovingTheAnchorHandsThePlanAndItsFarmerOnAndTheLastLotEndsIt) {
  till(1);
  till(3);
  const std::int64_t farmer = person();
  ASSERT_TRUE(Fields::configure(village, block, "wheat", farmer, false).ok);
  // Puts the farmer in the middle of a stroke on the given lot: the journey entry holds the
  // target, and the resident shows a working status.
  auto beat_on = [&](int band) {
    village.journeys[farmer][std::string(Fields::BEAT)] = {{"target", lot(band)},
                                                          {"progress", 0.2}};
    Work::working(who(farmer), "farm", "RESIDENT_TENDING_CROP", "wheat");
  };
  // The farmer's beat on a lot that goes ends; one on another lot goes on.
  beat_on(1);
  ASSERT_TRUE(demolish(village, lot(3), lot(3), "farm").ok);
  // The beat is on lot 1 and lot 3 was the one removed, so it goes on.
  EXPECT_NE(Fields::beat(village, farmer), nullptr);
  beat_on(3);
  till(3);
  // Lot 1 still stands beside lot 3, so the warning says that the plan is kept by another lot.
  EXPECT_NE(field_removal_warning(village, lot(3)).find(engine::tr("FARMS_KEEP_OTHER")),
            std::string::npos);
  ASSERT_TRUE(demolish(village, lot(3), lot(3), "farm").ok);
  EXPECT_EQ(Fields::beat(village, farmer), nullptr);
  EXPECT_EQ(get_text(who(farmer), "status"), "RESIDENT_IDLE");
  // Lot 3 was not the anchor, so the plan stays on lot 1 and nothing is handed on.
  EXPECT_EQ(Fields::anchor(village, block), lot(1));

  // The anchor goes: the plan and the farmer move to the first lot left.
  till(3);
  beat_on(3);
  // Lot 1 carries the plan, so this removal has to hand it to lot 3 together with the contract.
  ASSERT_TRUE(demolish(village, lot(1), lot(1), "farm").ok);
  EXPECT_EQ(Fields::anchor(village, block), lot(3));
  EXPECT_EQ(field(3)["farm_plan"], (Value{{"crop", "wheat"}, {"paused", false}}));
  EXPECT_EQ(get_int(who(farmer), "contract"), lot(3));
  // The beat was on lot 3, which stays, and it ends all the same, because the farmer was moved to
  // a new anchor.
  EXPECT_EQ(Fields::beat(village, farmer), nullptr);
  EXPECT_EQ(field_removal_warning(village, lot(3)).find(engine::tr("FARMS_KEEP_OTHER")),
            std::string::npos);  // the last lot of its group

  ASSERT_TRUE(demolish(village, lot(3), lot(3), "farm").ok);
  EXPECT_EQ(Fields::anchor(village, block), -1);
  // No lot is left to hand the contract to, so the farmer is free again.
  EXPECT_EQ(get_int(who(farmer), "contract"), -1);
}

TEST_F(FieldsTest, WhatARemovedLotGivesBack) {
  struct Case {
    const char* crop;
    double growth;
    bool wild, regrowing;
    const char* item;  // lying at the lot's cell afterwards, "" for nothing
    int amount;
  };
  // An unripe crop gives back one seed, and the wild one if it was sown from wild seed. A
  // regrowing plant gives nothing, as does a bare lot. At growth 1.0 the crop is ripe and the full
  // yield is left.
  const Case cases[] = {
      {"wheat", 0.4, false, false, "seed_wheat", 1},
      {"rice", 0.2, true, false, "seed_wild", 1},
      {"cucumber", 0.5, false, true, "", 0},
      {"wheat", 1.0, false, false, "wheat", Crops::variety("wheat")->yield},
      {"", 0.0, false, false, "", 0},
  };
  for (const Case& c : cases) {
    // The piles of the case before are cleared, so that the amounts do not add up over the cases.
    village.ground_piles = Value::array();
    // The lot is tilled anew in each round, since the demolition at the end of the last one took
    // it away.
    BuildingRecord& f = till(2);
    f["crop"] = c.crop;
    f["growth"] = c.growth;
    if (c.wild) f["wild_seed"] = true;
    if (c.regrowing) f["regrowing"] = true;
    ASSERT_TRUE(demolish(village, lot(2), lot(2), "farm").ok) << c.crop;
    std::string lying_item;
    int amount = 0;
    for (const Value& pile : village.ground_piles) {
      // The lot's own number would not match here: what it leaves lies at the block's cell.
      if (get_int(pile, "cell") != block) continue;
      const std::string item = get_text(pile, "item");
      if (item == "wood" || item == "rock") continue;  // what the field cost, handed back
      lying_item = item;
      amount += static_cast<int>(get_int(pile, "amount"));
      EXPECT_EQ(get_int(pile, "destination"), village.manor_site);
    }
    // With no pile found the item stays an empty text and the amount 0, which is what the cases
    // without a return expect.
    EXPECT_EQ(lying_item, c.item) << c.crop << " " << c.growth;
    EXPECT_EQ(amount, c.amount) << c.crop << " " << c.growth;
  }
}

TEST_F(FieldsTest, ReleasingOrDismissingTheFarmerReturnsTheGroupsSeed) {
  till(1);
  till(2);
  const std::int64_t farmer = person(), second = person();
  ASSERT_TRUE(Fields::configure(village, block, "wheat", farmer, false).ok);
  // The seed is on its way to lot 2 while the farmer is contracted to lot 1, so the return has to
  // go through the whole group.
  field(2)["seed_trip"] = {{"crop", "wheat"}, {"source", store}};
  // Signing the farmer again for the lot already held releases him instead of contracting him
  // twice.
  EXPECT_EQ(Economy::sign(village, who(farmer), lot(1)), engine::tr("POST_RELEASED"));
  EXPECT_EQ(held(store, "seed_wheat"), 1);
  EXPECT_FALSE(field(2).contains("seed_trip"));

  ASSERT_TRUE(Fields::configure(village, block, "wheat", second, false).ok);
  field(2)["seed_trip"] = {{"crop", "wheat"}, {"source", store}};
  dismiss(village, second);
  // The first seed is still in the warehouse, so the second return makes 2.
  EXPECT_EQ(held(store, "seed_wheat"), 2);
  EXPECT_FALSE(field(2).contains("seed_trip"));
}

TEST_F(FieldsTest, LoadCheckOfOneFarmRecord) {
  const Value base = {{"kind", "farm"}, {"crop", ""}, {"growth", 0.0}, {"moisture", 0.0}};
  struct Case {
    const char* what;
    std::function<void(Value&)> edit;
    bool valid;
  };
  // The cases pair each rule with its limits. A source must be a whole number from 0 to 5 * CC -
  // 1, so 3.0 passes and 2.5 does not. A flag must be a true boolean, so 0 and 1 are refused. An
  // empty crop is allowed in a plan, where it means tending only.
  const Case cases[] = {
      {"bare", [](Value&) {}, true},
      {"wild seed on a crop", [](Value& f) { f["crop"] = "rice"; f["wild_seed"] = true; }, true},
      {"wild seed, no crop", [](Value& f) { f["wild_seed"] = true; }, false},
      {"wild seed not a flag", [](Value& f) { f["crop"] = "rice"; f["wild_seed"] = 1; }, false},
      {"plan", [](Value& f) { f["farm_plan"] = {{"crop", "rice"}, {"paused", false}}; }, true},
      {"tend only", [](Value& f) { f["farm_plan"] = {{"crop", ""}, {"paused", true}}; }, true},
      {"plan not a record", [](Value& f) { f["farm_plan"] = "rice"; }, false},
      {"plan without crop", [](Value& f) { f["farm_plan"] = {{"paused", false}}; }, false},
      {"plan of no crop", [](Value& f) { f["farm_plan"] = {{"crop", "tea"}, {"paused", false}}; },
       false},
      {"plan paused not a flag",
       [](Value& f) { f["farm_plan"] = {{"crop", ""}, {"paused", 0}}; }, false},
      {"trip", [](Value& f) { f["seed_trip"] = {{"crop", "rice"}, {"source", 5 * CC - 1}}; },
       true},
      {"trip as a whole real", [](Value& f) { f["seed_trip"] = {{"crop", "rice"}, {"source", 3.0}}; },
       true},
      {"trip from past the lots",
       [](Value& f) { f["seed_trip"] = {{"crop", "rice"}, {"source", 5 * CC}}; }, false},
      {"trip from a negative site",
       [](Value& f) { f["seed_trip"] = {{"crop", "rice"}, {"source", -1}}; }, false},
      {"trip from half a site",
       [](Value& f) { f["seed_trip"] = {{"crop", "rice"}, {"source", 2.5}}; }, false},
      {"trip of no crop", [](Value& f) { f["seed_trip"] = {{"crop", "tea"}, {"source", 2}}; },
       false},
      {"trip on a sown lot",
       [](Value& f) {
         // A trip carries the seed for a lot still to be sown, so a lot that already has a crop
         // cannot have one.
         f["crop"] = "rice";
         f["seed_trip"] = {{"crop", "rice"}, {"source", 2}};
       },
       false},
      {"trip not a record", [](Value& f) { f["seed_trip"] = Value::array(); }, false},
      {"hand day", [](Value& f) { f["hand_day"] = 12; }, true},
      {"hand day negative", [](Value& f) { f["hand_day"] = -1; }, false},
      {"hand day a text", [](Value& f) { f["hand_day"] = "12"; }, false},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy, so that no change carries over to the next one.
    Value record = base;
    c.edit(record);
    EXPECT_EQ(Fields::valid(record), c.valid) << c.what;
  }
}

TEST_F(FieldsTest, LoadCheckOfTheGroups) {
  // The houses are keyed by their site number as text, while contracts hold the number itself.
  const std::string a = std::to_string(lot(1)), b = std::to_string(lot(2));
  const std::string c = std::to_string(lot(3));
  const Value farm = {{"kind", "farm"}, {"crop", ""}};
  const Value plan = {{"crop", "wheat"}, {"paused", false}};
  // The crop matches the one in the plan above, so a case that combines the two fails for its own
  // reason alone.
  const Value trip = {{"crop", "wheat"}, {"source", store}};
  struct Case {
    const char* what;
    std::function<void(Value& houses, Value& people)> edit;
    bool valid;
  };
  const Case cases[] = {
      {"no plan, no trip", [](Value&, Value&) {}, true},
      {"a trip without a plan", [&](Value& h, Value&) { h[b]["seed_trip"] = trip; }, false},
      {"a planned block with its farmer",
       [&](Value& h, Value& p) {
         h[a]["farm_plan"] = plan;
         p[0]["contract"] = lot(1);
       },
       true},
      {"the trip on another lot of the farmer's block",
       [&](Value& h, Value& p) {
         // Plan and trip may sit on different lots: the rules are checked over the block and not
         // lot by lot.
         h[a]["farm_plan"] = plan;
         h[b]["seed_trip"] = trip;
         p[0]["contract"] = lot(1);
       },
       true},
      {"a trip from past the lots",
       [&](Value& h, Value& p) {
         h[a]["farm_plan"] = plan;
         h[b]["seed_trip"] = {{"crop", "wheat"}, {"source", 5 * CC}};
         p[0]["contract"] = lot(1);
       },
       true},  // one record's range is the record check's to refuse
      {"a trip without a farmer",
       [&](Value& h, Value&) {
         // Both residents are without a contract here, so nobody could be carrying the seed.
         h[a]["farm_plan"] = plan;
         h[b]["seed_trip"] = trip;
       },
       false},
      {"a trip under a paused plan",
       [&](Value& h, Value& p) {
         // A paused plan sows nothing, so no seed may be under way even though the farmer is
         // there.
         h[a]["farm_plan"] = {{"crop", "wheat"}, {"paused", true}};
         h[b]["seed_trip"] = trip;
         p[0]["contract"] = lot(1);
       },
       false},
      {"a trip of another crop",
       [&](Value& h, Value& p) {
         // The plan says rice and the trip brings wheat.
         h[a]["farm_plan"] = {{"crop", "rice"}, {"paused", false}};
         h[b]["seed_trip"] = trip;
         p[0]["contract"] = lot(1);
       },
       false},
      {"two trips in a block",
       [&](Value& h, Value& p) {
         // One farmer fetches one seed at a time, so a block holds at most one trip.
         h[a]["farm_plan"] = plan;
         h[b]["seed_trip"] = trip;
         h[c]["seed_trip"] = trip;
         p[0]["contract"] = lot(1);
       },
       false},
      {"two plans in a block",
       [&](Value& h, Value&) {
         h[a]["farm_plan"] = plan;
         h[b]["farm_plan"] = plan;
       },
       false},
      {"two farmers in a planned block",
       [&](Value& h, Value& p) {
         // Both contracts name the anchor itself, so each would pass alone; it is the second
         // farmer that is refused.
         h[a]["farm_plan"] = plan;
         p[0]["contract"] = lot(1);
         p[1]["contract"] = lot(1);
       },
       false},
      {"a worker on another lot of a planned block",
       [&](Value& h, Value& p) {
         // In a planned block the contract belongs on the anchor, and lot 2 is not it.
         h[a]["farm_plan"] = plan;
         p[1]["contract"] = lot(2);
       },
       false},
      {"a worker on the block's whole cell",
       [&](Value& h, Value& p) {
         // The number of the whole cell is in band 0 and is none of the four lots, so it does not
         // count as a worker in the group.
         h[a]["farm_plan"] = plan;
         p[1]["contract"] = block;
       },
       true},
      {"a contract that is no whole number", [&](Value&, Value& p) { p[1]["contract"] = 2.5; },
       true},  // no plan at all: nothing more is asked
      {"a contract that is no whole number beside a plan",
       [&](Value& h, Value& p) {
         // With a plan present the contracts have to be read, and a text cannot be, even one that
         // looks like a number.
         h[a]["farm_plan"] = plan;
         p[1]["contract"] = "12";
       },
       false},
      {"a queue on another lot of a planned block",
       [&](Value& h, Value&) {
         h[a]["farm_plan"] = plan;
         h[c]["queue"] = Value::array({"wheat"});
       },
       false},
      {"empty orders in a planned block",
       [&](Value& h, Value&) {
         // Empty orders count as none, so they may stay beside a plan; the queue with an entry in
         // the case above may not.
         h[a]["farm_plan"] = plan;
         h[c]["queue"] = Value::array();
         h[c]["batch"] = Value::object();
       },
       true},
      {"a batch on the anchor",
       [&](Value& h, Value&) {
         h[a]["farm_plan"] = plan;
         h[a]["batch"] = {{"item", "wheat"}};
       },
       false},
      {"a plan on a whole cell",
       [&](Value& h, Value&) {
         // Adds a fourth house on the block's own cell. It is a farm, but a plan may stand only on
         // a quarter lot.
         h[std::to_string(block)] = farm;
         h[std::to_string(block)]["farm_plan"] = plan;
       },
       false},
      {"a plan on another kind",
       [&](Value& h, Value&) {
         // The site is a proper quarter lot here, so it is the kind alone that refuses the plan.
         h[a]["kind"] = "home";
         h[a]["farm_plan"] = plan;
       },
       false},
  };
  for (const Case& k : cases) {
    // Houses and people are built anew for each case. The second resident has no contract key at
    // all, so the valid cases also show that a missing contract is accepted.
    Value houses = {{a, farm}, {b, farm}, {c, farm}};
    Value people = Value::array({{{"id", 11}, {"contract", -1}}, {{"id", 12}}});
    k.edit(houses, people);
    EXPECT_EQ(Fields::valid_groups(houses, people), k.valid) << k.what;
  }
}

}  // namespace
}  // namespace vellmar
