// A new village, its ids, actors, the dock merchant and the labour signals.
#include "game/vellmar/village/village.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::VillageScope;

// Builds whole villages under a scoped configuration and checks the state they start with, then
// what actor(), wharf_merchant() and the labour signals make of it. Where a village is needed, the
// VillageScope is opened first, so the constructor and later calls read the configuration the test
// set. Checks that later lines depend on, such as a non-null chest or an open door, use ASSERT to
// stop the test there; independent facts use EXPECT. Each test makes its own village, so edits to
// houses, footpaths or the player record do not carry over.
TEST(NewVillage, StartsOnDayOneAtDawnWithItsManorChestBridgeAndArrival) {
  // The override is an amount chosen for this test, so the copper check below shows that the purse
  // comes from the configuration.
  VillageScope config(testing::set_global("initial_copper", 321));
  Village v(7);
  EXPECT_EQ(v.day, 1);
  EXPECT_DOUBLE_EQ(v.clock, Calendar::DAWN);
  EXPECT_EQ(v.copper, 321);
  EXPECT_EQ(v.weather_seed, 7);

  // front() on an empty vector is undefined, so the count has to stop the test first.
  ASSERT_EQ(v.sites("manor").size(), 1u);
  EXPECT_EQ(v.manor_site, v.sites("manor").front());
  std::vector<int> starters;
  for (const int site : v.sites("locker")) {
    if (engine::get_bool(*v.house(site), "starter")) starters.push_back(site);
  }
  ASSERT_EQ(starters.size(), 1u);
  // One manor and one starter locker are already accounted for, so a total of two leaves no room
  // for another building.
  EXPECT_EQ(v.houses.size(), 2u);

  EXPECT_EQ(v.bridge_spans, engine::Value::parse("[[118,119]]"));
  // Ties the literal span above to map cells: the bridge covers x 6 and 7 on row 7. If the cell
  // numbering changes, these two lines show why the span no longer fits.
  EXPECT_EQ(Land::index({6, 7}), 118);
  EXPECT_EQ(Land::index({7, 7}), 119);

  ASSERT_EQ(v.reports.size(), 1u);
  EXPECT_EQ(v.reports[0], engine::Value::parse(R"({"day":1,"key":"NEWS_ARRIVAL","args":[]})"));
  EXPECT_EQ(v.report_line, v.reports[0]);

  // The player record is complete and the defence record exists.
  EXPECT_EQ(engine::get_int(v.player, "id"), Village::PLAYER_ID);
  EXPECT_EQ(engine::get_int(v.player["hotbar"], "w"), 12);
  EXPECT_EQ(engine::get_int(v.player["hotbar"], "h"), 1);
  // The default of -1 makes a missing slot fail; with a default of 0 it would pass as the first
  // slot.
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot", -1), 0);
  EXPECT_TRUE(v.player.contains("defense"));
  EXPECT_EQ(engine::get_int(v.player["defense"], "fort_level"), 1);
  EXPECT_EQ(engine::get_int(v.home_chest, "w"), Village::LOCKER_SIZES[0].w);
}

TEST(NewVillage, StarterChestHoldsTheStarterItemsWithAFilledCan) {
  VillageScope config;
  Village v(1);
  const BuildingRecord* chest = nullptr;
  for (const int site : v.sites("locker")) chest = v.house(site);
  ASSERT_NE(chest, nullptr);
  const auto& items = ConfigDB::cfg().starter_items;
  const engine::Value& pieces = (*chest)["grid"]["pieces"];
  // The loop indexes both lists by the same i, so their lengths must agree first. It also fixes
  // the order: pieces lie in the chest in the order of the configured items.
  ASSERT_EQ(pieces.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(engine::get_text(pieces[i], "item"), items[i]);
    if (items[i] == "watering_can") {
      EXPECT_EQ(engine::get_int(pieces[i], "water"), ConfigDB::cfg().water_can_capacity);
    }
  }
}

TEST(NewVillage, IdsAreHandedOutFromElevenUp) {
  VillageScope config;
  Village v(3);
  // serial holds the last id handed out, not the next one. take_serial() raises it and then
  // returns it, so 10 gives 11 and the counter ends equal to the latest id.
  EXPECT_EQ(v.serial, 10);
  EXPECT_EQ(v.take_serial(), 11);
  EXPECT_EQ(v.take_serial(), 12);
  EXPECT_EQ(v.serial, 12);
}

TEST(NewVillage, WeatherSeedFromTheGivenSeedOrDrawn) {
  VillageScope config;
  Village a(12345), b(12345);
  EXPECT_EQ(a.weather_seed, b.weather_seed);
  // A seed of -1 asks for a drawn one. One draw could fall in the range by luck, so several are
  // tried against 0 and the largest signed 32-bit value.
  for (int i = 0; i < 4; ++i) {
    Village r(-1);
    EXPECT_GE(r.weather_seed, 0);
    EXPECT_LE(r.weather_seed, 2147483647);
  }
}

TEST(Actors, BaseKeysAndPositionAtTheFirstOpenDoor) {
  VillageScope config;
  Village v(1);
  // No building stands on this site yet, so the actor's position can only come from the site's own
  // cell.
  const int site = Land::index({20, 20});
  const ResidentRecord plain = v.actor(42, "阿福", site);
  EXPECT_EQ(engine::get_int(plain, "id"), 42);
  EXPECT_EQ(engine::get_text(plain, "name"), "阿福");
  EXPECT_DOUBLE_EQ(engine::get_real(plain, "x"), 20.0);
  EXPECT_DOUBLE_EQ(engine::get_real(plain, "y"), 20.0);
  EXPECT_EQ(engine::get_int(plain, "goal"), site);
  EXPECT_EQ(engine::get_text(plain, "status"), "RESIDENT_IDLE");
  EXPECT_DOUBLE_EQ(engine::get_real(plain, "hunger"), 88.0);
  EXPECT_EQ(engine::get_int(plain, "mood"), 75);
  EXPECT_EQ(engine::get_int(plain, "job"), -1);

  // A quarter lot stands the actor on its tile's cell.
  const ResidentRecord quarter = v.actor(43, "x", site + 2 * Land::CELL_COUNT);
  // Adding whole multiples of CELL_COUNT to a site changes the lot but not the cell, so x is still
  // 20.
  EXPECT_DOUBLE_EQ(engine::get_real(quarter, "x"), 20.0);

  // A building with doors puts the actor on the first door whose footpath is open.
  v.add_house(site, "warehouse");
  const auto doors = v.land.entrances.at(site);
  ASSERT_FALSE(doors->empty());
  int first_open = -1;
  for (int d : *doors) {
    // Repeats the choice actor() should make: the doors are tried in their stored order, and the
    // first that is not solid wins.
    if (!v.land.footpaths.is_solid(Land::cell(d))) {
      first_open = d;
      break;
    }
  }
  // The search leaves -1 when no door is open, and that is no cell to compare a position with.
  ASSERT_GE(first_open, 0);
  const ResidentRecord at_door = v.actor(44, "x", site);
  EXPECT_DOUBLE_EQ(engine::get_real(at_door, "x"), Land::cell(first_open).x);
  EXPECT_DOUBLE_EQ(engine::get_real(at_door, "y"), Land::cell(first_open).y);

  // With every door blocked the actor stands on the site's own cell.
  for (int d : *doors) v.land.footpaths.set_solid(Land::cell(d), true);
  const ResidentRecord blocked = v.actor(45, "x", site);
  EXPECT_DOUBLE_EQ(engine::get_real(blocked, "x"), 20.0);
  EXPECT_DOUBLE_EQ(engine::get_real(blocked, "y"), 20.0);
}

TEST(Actors, IdScheme) {
  // Guest and visitor ids are negative, so they cannot meet the serial ids, which count up from
  // 11.
  EXPECT_EQ(Village::inn_guest_id(10, 1), -2021);
  EXPECT_EQ(Village::town_visitor_id(3), -8003);
  EXPECT_EQ(Village::OFFICIAL_ID, 901);
  EXPECT_EQ(Village::MERCHANT_ID, 902);
}

TEST(WharfMerchant, OnlyWhileAStandingDockExistsAndFollowsAMovedDock) {
  VillageScope config;
  Village v(1);
  EXPECT_TRUE(v.wharf_merchant().empty());

  const int dock = Land::index({20, 30});
  v.add_house(dock, "market");
  // The merchant is tied to the dock through MARKET, so the test first makes sure that adding a
  // market building has set it.
  ASSERT_EQ(v.MARKET, dock);
  const ResidentRecord merchant = v.wharf_merchant();
  EXPECT_EQ(engine::get_int(merchant, "id"), 902);
  EXPECT_EQ(engine::get_text(merchant, "name"), "柳掌柜");
  EXPECT_EQ(engine::get_text(merchant, "role"), "wharf_merchant");
  EXPECT_EQ(merchant["appearance"], Village::wharf_merchant_appearance());
  EXPECT_EQ(engine::get_text(merchant["appearance"], "hair_color"), "302339");
  EXPECT_EQ(engine::get_int(merchant, "goal"), dock);

  // The same dock keeps the same merchant record (whatever else changed in it).
  v.dock_merchant["x"] = 1.5;
  // A rebuilt record would have the door's x again. Getting 1.5 back shows that the stored record
  // is returned while the dock stays the same.
  EXPECT_DOUBLE_EQ(engine::get_real(v.wharf_merchant(), "x"), 1.5);

  (*v.house(dock))["ruined"] = true;
  EXPECT_TRUE(v.wharf_merchant().empty());
  EXPECT_FALSE(v.dock_merchant.empty());  // kept for when the dock is repaired

  // A moved dock gets a merchant standing at its own door.
  const int moved = Land::index({24, 36});
  // The old dock is removed under its text key, since houses is not keyed by the bare site number.
  v.houses.erase(Village::site_key(dock));
  v.add_house(moved, "market");
  v.MARKET = moved;
  const ResidentRecord again = v.wharf_merchant();
  EXPECT_EQ(engine::get_int(again, "goal"), moved);
  // Takes the expected place from actor() with the same id, name and site, so the test need not
  // know which door is open. Only x and y are compared, because the merchant's record also has a
  // role and an appearance.
  const ResidentRecord expected = v.actor(902, "柳掌柜", moved);
  EXPECT_EQ(again["x"], expected["x"]);
  EXPECT_EQ(again["y"], expected["y"]);
}

TEST(LaborSignals, FieldContactAndStationBeat) {
  VillageScope config;
  Village v(1);
  // All three handlers write to one list, which makes the order between different signals visible
  // as well as their arguments.
  std::vector<std::string> order;
  MapPoint worker{};
  int where = -1;
  v.field_action.connect([&](const std::string& e) { order.push_back("field:" + e); });
  v.work_beat.connect([&](const std::string& k) { order.push_back("beat:" + k); });
  v.labor_contact.connect([&](const std::string& a, int site, MapPoint p) {
    order.push_back("contact:" + a);
    where = site;
    worker = p;
  });
  v.player["x"] = 4.5;
  v.player["y"] = 6.25;
  v.field_contact("till", 77);
  EXPECT_EQ(order, (std::vector<std::string>{"field:till", "contact:till"}));
  EXPECT_EQ(where, 77);
  EXPECT_DOUBLE_EQ(worker.x, 4.5);
  EXPECT_DOUBLE_EQ(worker.y, 6.25);

  order.clear();
  v.station_beat(v.manor_site);
  EXPECT_EQ(order, (std::vector<std::string>{"beat:manor", "contact:manor"}));
  // worker still held 4.5 from the field contact, so an infinite x proves that the station beat
  // sent its own point and did not reuse the player's.
  EXPECT_TRUE(std::isinf(worker.x));
}

}  // namespace
}  // namespace vellmar
