// Demolition checks and their effects, field warnings, and what completing an order sets.
#include "game/vellmar/construction/construction_demolish.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/construction/upgrades.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using testing::ConstructionTest;
using testing::tile;

// Drives demolition, relocation, upgrades and order completion on the fixture's village and checks
// what they leave behind. Scenes are mostly set up by writing records straight into the village,
// such as houses, residents, piles and the fleet, and the outcome is read back from that same
// shared state. Refusals are told apart by the key of the returned Result, so a case has to get
// past the checks that come before the one it names.
TEST_F(ConstructionTest, DemolitionRefusals) {
  const int starter = village.sites("locker").front();
  const int inn = tile(12, 2);
  village.add_house(inn, "inn");
  struct Case {
    int tile;
    int site;
    const char* kind;
    const char* key;
  };
  const int manor = village.manor_site;
  // The first three rows fail on identity: nothing stands on (3, 13), the inn is called a home,
  // and the inn's site is given as (12, 3) while its anchor is (12, 2). The last two name their
  // building correctly and are refused by rule.
  for (const Case& c : {Case{tile(3, 13), tile(3, 13), "home", "DEMOLISH_SELECT"},
                        Case{inn, inn, "home", "DEMOLISH_SELECT"},
                        Case{tile(13, 3), tile(12, 3), "inn", "DEMOLISH_SELECT"},
                        Case{manor, manor, "manor", "DEMOLISH_FIXED"},
                        Case{starter, starter, "locker", "DEMOLISH_FIRST_HARVEST"}}) {
    EXPECT_EQ(demolish(village, c.tile, c.site, c.kind).key, c.key) << c.key;
  }
  // The batch names the inn as its site, which makes the inn busy until the record is erased.
  // Getting DEMOLISH_BUSY and not DEMOLISH_SELECT also shows that (13, 3) is accepted as a tile of
  // the inn anchored at (12, 2).
  village.player["hand_batch"] = {{"site", inn}, {"item", "ration"}, {"time", 3.0}};
  EXPECT_EQ(demolish(village, tile(13, 3), inn, "inn").key, "DEMOLISH_BUSY");
  village.player.erase("hand_batch");
  village.player["harvested"] = 1;
  EXPECT_TRUE(demolition_check(village, demolition_target(village, starter)).ok);
  EXPECT_TRUE(demolition_target(village, tile(20, 30)).empty());
  // A bridge is targeted as a whole: pointing at its second cell still gives the anchor (6, 7) and
  // both cells.
  EXPECT_EQ(demolition_target(village, tile(7, 7)),
            (DemolitionTargetRecord{tile(6, 7), "bridge", {tile(6, 7), tile(7, 7)}}));
}

TEST_F(ConstructionTest, PullingDownAMineSendsItsMinersHomeWithTheirPicksToThePlayer) {
  const int mine = tile(12, 20), home = tile(10, 16);
  village.add_house(mine, "mine");
  village.add_house(home, "home");
  (*village.house(mine))["level"] = 2;
  // An empty bag keeps the pick counts exact: 0 once both are handed to miners, then 1 of each
  // after the demolition.
  village.player["bag"]["pieces"] = engine::Value::array();
  std::vector<std::int64_t> ids;
  for (const char* pick : {"wood_pick", "iron_pick"}) {
    ResidentRecord& p = resident_at(10, 17);
    p["home_site"] = home;
    // The id is copied at once, because the next resident_at adds to village.people and the
    // reference p may not survive that.
    ids.push_back(engine::get_int(p, "id"));
    carry(pick, 1);
    const int piece = int(engine::get_int(village.player["bag"]["pieces"].back(), "id"));
    Mining::assign(village, mine, ids.back(), piece);
  }
  ASSERT_EQ((*village.house(mine))["miners"].size(), 2u);
  // Set by hand so that the change to RESIDENT_IDLE can be seen after the mine is gone.
  village.people[0]["status"] = "RESIDENT_MINING";
  ASSERT_EQ(carried("wood_pick") + carried("iron_pick"), 0);

  const Result gone = demolish(village, mine, mine, "mine");
  ASSERT_TRUE(gone.ok) << gone.key;
  EXPECT_EQ(carried("wood_pick"), 1);
  EXPECT_EQ(carried("iron_pick"), 1);
  for (const std::int64_t id : ids) EXPECT_EQ(Mining::site_for(village, id), -1);
  EXPECT_EQ(village.people[0]["status"], "RESIDENT_IDLE");
}

TEST_F(ConstructionTest, PullingDownTheOnlyInnAndAHomeWithoutAnotherBed) {
  const int inn = tile(12, 2);
  village.add_house(inn, "inn");
  ASSERT_EQ(village.INN, inn);
  village.visitor = true;
  ASSERT_TRUE(Grid::store_piece((*village.house(inn))["grid"], "grain", {}, 4));
  const Result gone = demolish(village, inn, inn, "inn");
  ASSERT_TRUE(gone.ok) << gone.key;
  EXPECT_EQ(village.INN, -1);
  EXPECT_FALSE(village.visitor);
  EXPECT_EQ(lying(inn, "grain"), 4);
  // An inn from an older save without paid materials returns the catalogue amounts.
  EXPECT_EQ(lying(inn, "wood"), 24);
  EXPECT_EQ(lying(inn, "rock"), 14);

  const int home = tile(3, 13);
  village.add_house(home, "home");
  // Five residents stand at (2, 12) to (2, 16) for one cottage, so the last gets no bed. Resident
  // 1 is at (2, 13), which is where the load is later found on the ground.
  for (int i = 0; i < 5; ++i) resident_at(2, 12 + i);
  Work::homes(village);
  ASSERT_EQ(engine::get_int(village.people[0], "home_site"), home);
  ASSERT_FALSE(village.people[4].contains("home_site"));  // four beds only
  village.people[1]["contract"] = home;
  village.people[1]["cargo"] = "wood";
  village.people[1]["load"] = 3;
  ASSERT_TRUE(demolish(village, home, home, "home").ok);
  for (const ResidentRecord& person : village.people) {
    EXPECT_FALSE(person.contains("home_site"));
  }
  EXPECT_TRUE(engine::get_bool(village.people[0], "displaced"));
  EXPECT_EQ(engine::get_int(village.people[1], "contract"), -1);
  EXPECT_EQ(engine::get_int(village.people[1], "load"), 0);
  EXPECT_EQ(lying(tile(2, 13), "wood"), 3);  // what the worker carried
  EXPECT_TRUE(Economy::achieved(village, "built_home"));
}

TEST_F(ConstructionTest, FieldWarnings) {
  EXPECT_EQ(field_removal_warning(village, tile(3, 13)), "Choose a field.");
  // A field's site is its tile index plus CELL_COUNT, which keeps it distinct from a building site
  // on the same tile; the plain index of (3, 13) was refused just above.
  const int field = tile(3, 13) + Land::CELL_COUNT;
  village.add_house(field, "farm");
  EXPECT_EQ(field_removal_warning(village, field), "");
  (*village.house(field))["crop"] = "wheat";
  EXPECT_EQ(field_removal_warning(village, field), "The field is sown; the seed will be returned.");
  (*village.house(field))["growth"] = 1.0;
  resident_at(2, 13)["work_site"] = field;
  village.ground_piles.push_back(
      {{"id", 1}, {"cell", 5}, {"destination", field}, {"item", "wheat"}, {"amount", 1}});
  // Growth of 1.0 replaces the sown warning with the ripe one. The pile counts as the field's
  // because of its destination, although its cell is 5, and the resident counts through work_site.
  // The parts are joined by line breaks in this order.
  EXPECT_EQ(field_removal_warning(village, field),
            "The crop is ripe and will be reaped before the field is filled in.\n"
            "Goods kept at the field will be put on the ground.\n"
            "Villagers working this field will look for other work.");
}

TEST_F(ConstructionTest, CompletingSetsTheDockStoryTheInnOpeningAndTheGuideNews) {
  village.copper = 5000;
  carry("wood", 100);
  carry("rock", 100);
  ASSERT_TRUE(place_order(village, "market", {tile(9, 13)}).ok);
  OrderRecord& dock = village.orders.back();
  // 500 seconds is far more than the dock needs, so one call completes it. Completion takes the
  // order out of village.orders, so the reference dock must not be used after this line.
  advance_project(village, dock, tile(10, 13), 500.0);
  const BuildingRecord& built = *village.house(tile(9, 13));
  EXPECT_EQ(engine::get_text(built, "arrival_story"), "pending");
  EXPECT_FALSE(engine::get_bool(built, "merchant_met"));
  EXPECT_EQ(village.MARKET, tile(9, 13));
  EXPECT_EQ(engine::get_int(built, "dock_turn"), village.dock_turn(tile(9, 13)));

  ASSERT_TRUE(place_order(village, "inn", {tile(12, 2)}).ok);
  advance_project(village, village.orders.back(), tile(12, 4), 500.0);
  EXPECT_EQ(engine::get_text(village.player, "business_opening"), "inn");
  const engine::Value& last = village.reports.back();
  EXPECT_EQ(last, (engine::Value{{"day", village.day},
                                 {"key", "NEWS_INDUSTRY_GUIDE"},
                                 {"args", engine::Value::array({"inn"})}}));
  EXPECT_NE(village.report_line, last);  // the guide is no notice
}

// Only the primary dock is served by ships, so moving it or pulling it down empties the fleet at
// once (a ship bound for a dock that is gone could not moor, nor pass the next save); pulling it
// down also lets the next dock take over and a ship be tried again today.
TEST_F(ConstructionTest, MovingOrPullingDownThePrimaryDockEmptiesTheFleet) {
  const int dock = tile(9, 13), west_bank = tile(8, 20);
  // Adds the docks, then sets the primary dock and the fleet by hand. Revision 4 and today's
  // attempt day are marker values: a reset shows as -1 and 0, an untouched harbor keeps them.
  const auto docks = [&](std::initializer_list<int> sites) {
    for (const int s : sites) village.add_house(s, "market");
    village.MARKET = dock;
    village.fleet = engine::Value::array({engine::Value{{"site", dock}, {"phase", "inbound"}}});
    village.harbor_revision = 4;
    village.harbor_attempt_day = village.day;
  };
  docks({dock});
  ASSERT_TRUE(relocate_building(village, dock, west_bank, false).ok);
  EXPECT_EQ(village.MARKET, west_bank);
  EXPECT_TRUE(village.fleet.empty());
  EXPECT_EQ(village.harbor_revision, -1);
  // Clears the moved dock away, so that the next scene can build on west_bank again.
  ASSERT_TRUE(demolish(village, west_bank, west_bank, "market").ok);

  docks({dock, west_bank});
  village.MARKET = west_bank;  // the other dock is the primary one: the fleet stays
  ASSERT_TRUE(demolish(village, dock, dock, "market").ok);
  EXPECT_EQ(village.fleet.size(), 1U);
  EXPECT_EQ(village.harbor_revision, 4);

  // The west_bank dock still stands from the previous scene, so adding this one makes two, and
  // there is a dock left to become the primary one.
  docks({dock});
  ASSERT_EQ(village.MARKET, dock);
  ASSERT_TRUE(demolish(village, dock, dock, "market").ok);
  EXPECT_EQ(village.MARKET, west_bank);
  EXPECT_TRUE(village.fleet.empty());
  EXPECT_EQ(village.harbor_revision, -1);
  EXPECT_EQ(village.harbor_attempt_day, 0);
}

TEST_F(ConstructionTest, LevelThreeBuildingReturnsWhatItsUpgradesCost) {
  const int home = tile(3, 13);
  village.add_house(home, "home");
  (*village.house(home))["paid_materials"] = {{"wood", 12}, {"rock", 6}};
  village.copper = 1000;
  carry("wood", 14 + 20);  // the two upgrades of a home
  carry("rock", 8 + 14);
  ASSERT_EQ(upgrade(village, home), "已升级至2级");
  ASSERT_EQ(upgrade(village, home), "已升级至3级");
  ASSERT_EQ(carried("wood") + carried("rock"), 0);

  // Read after the two upgrades, so the last check measures the demolition alone.
  const std::int64_t copper = village.copper;
  const Result gone = demolish(village, home, home, "home");
  ASSERT_TRUE(gone.ok) << gone.key;
  int wood = 0, rock = 0;
  // The sums cover every pile, however the return is split: 12 + 14 + 20 = 46 wood and 6 + 8 + 14
  // = 28 rock, the same totals the message must quote.
  for (const engine::Value& pile : village.ground_piles) {
    const std::string item = engine::get_text(pile, "item");
    if (item == "wood") wood += Grid::amount(pile);
    if (item == "rock") rock += Grid::amount(pile);
  }
  EXPECT_EQ(wood, 12 + 14 + 20);
  EXPECT_EQ(rock, 6 + 8 + 14);
  EXPECT_TRUE(gone.message().ends_with(" pulled down: 46 wood and 28 rock returned."))
      << gone.message();
  EXPECT_EQ(village.copper, copper);  // copper is never returned
}

}  // namespace
}  // namespace vellmar
