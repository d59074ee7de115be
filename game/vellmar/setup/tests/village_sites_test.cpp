// Sites and buildings: records, primary sites, lots, footprints, the building at a cell, stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::set_row;
using testing::VillageScope;

int at(int x, int y) { return Land::index({x, y}); }
int quarter(int x, int y, int q) { return at(x, y) + Land::CELL_COUNT * q; }

// Makes a patch of plain grass, so tests place buildings on known ground. Cells of the patch
// beyond the map edge are passed over: their index is -1, and writing there would hit the
// village member before the land.
void grass(Village& v, int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      if (const int i = at(x, y); i >= 0) v.land.ground[i] = Land::GRASS;
    }
  }
}

TEST(VillageSites, RecordsPrimarySitesAndRotation) {
  VillageScope config;
  Village v(1);
  v.add_house(at(20, 20), "inn");
  v.add_house(at(24, 20), "inn");
  EXPECT_EQ(v.INN, at(20, 20));
  v.add_house(at(20, 24), "home");
  v.add_house(at(20, 28), "armory");
  EXPECT_EQ(v.HOME, at(20, 24));
  EXPECT_EQ(v.ARMORY, at(20, 28));

  const BuildingRecord& inn = *v.house(at(24, 20));
  EXPECT_EQ(engine::get_text(inn, "kind"), "inn");
  EXPECT_EQ(engine::get_int(inn, "level"), 1);
  EXPECT_TRUE(engine::get_bool(inn, "active"));

  // Rotation is kept only for kinds that may turn.
  v.add_house(at(26, 30), "warehouse", true);
  v.add_house(at(26, 34), "academy", true);
  EXPECT_TRUE(engine::get_bool(*v.house(at(26, 30)), "rotated"));
  EXPECT_FALSE(engine::get_bool(*v.house(at(26, 34)), "rotated"));

  // A site already built is replaced.
  v.add_house(at(24, 20), "warehouse");
  EXPECT_EQ(engine::get_text(*v.house(at(24, 20)), "kind"), "warehouse");
  EXPECT_EQ(v.INN, at(20, 20));
}

TEST(VillageSites, NewRecordsOfFieldsKitchensStoresAndHomes) {
  VillageScope config;
  Village v(1);
  v.add_house(quarter(20, 20, 1), "farm");
  const BuildingRecord& farm = *v.house(quarter(20, 20, 1));
  EXPECT_EQ(engine::get_text(farm, "crop"), "");
  EXPECT_DOUBLE_EQ(engine::get_real(farm, "growth", -1), 0.0);
  EXPECT_DOUBLE_EQ(engine::get_real(farm, "moisture", -1), 0.0);
  EXPECT_FALSE(farm.contains("grid"));

  v.add_house(at(22, 22), "canteen");
  const BuildingRecord& canteen = *v.house(at(22, 22));
  EXPECT_TRUE(engine::get_bool(canteen, "auto_cook"));
  EXPECT_EQ(engine::get_text(canteen, "source_mode"), "all");
  EXPECT_TRUE(canteen["queue"].is_array());
  EXPECT_EQ(engine::get_int(canteen["grid"], "w"), Village::storage_size("canteen", 1).w);

  v.add_house(at(26, 22), "warehouse");
  EXPECT_EQ(engine::get_int((*v.house(at(26, 22)))["grid"], "h"),
            Village::storage_size("warehouse", 1).h);
  EXPECT_TRUE(v.land.entrances.count(at(26, 22)) > 0);  // the land knows the new lot

  // A new home houses the homeless.
  v.people.push_back(v.actor(v.take_serial(), "甲", v.manor_site));
  v.add_house(at(28, 26), "home");
  EXPECT_EQ(engine::get_int(v.people[0], "home_site", -1), at(28, 26));
}

TEST(VillageSites, DockFacingTheWaterOnItsRight) {
  VillageScope config;  // the shipped dock row: two cells along its front
  Village v(1);
  grass(v, 18, 28, 23, 33);
  v.land.ground[at(21, 30)] = Land::WATER;
  const int dock = at(20, 30);
  EXPECT_EQ(v.dock_turn(dock), 1);
  EXPECT_EQ(v.lot_size(dock, "market"), (Extent{1, 2}));
  EXPECT_EQ(v.footprint(dock, "market"), (std::vector<int>{at(20, 30), at(20, 31)}));

  // Water below the dock's second cell faces down (turn 0), the lot unturned.
  grass(v, 18, 28, 23, 33);
  v.land.ground[at(21, 31)] = Land::WATER;
  const int low = at(20, 30);
  EXPECT_EQ(v.dock_turn(low), 0);
  EXPECT_EQ(v.lot_size(low, "market"), (Extent{2, 1}));
  // Without water anywhere the answer is 0.
  grass(v, 18, 28, 23, 33);
  EXPECT_EQ(v.dock_turn(dock), 0);

  // A dock order's turn, then a standing dock's own turn, win over the map.
  v.orders.push_back({{"id", 11}, {"kind", "market"}, {"anchor", dock}, {"dock_turn", 3}});
  EXPECT_EQ(v.dock_turn(dock), 3);
  v.add_house(dock, "market", false, 2);
  EXPECT_EQ(engine::get_int(*v.house(dock), "dock_turn"), 2);
  EXPECT_EQ(v.dock_turn(dock), 2);
  EXPECT_EQ(v.MARKET, dock);
  v.add_house(at(10, 40), "market");  // a dock placed without a turn faces 0
  EXPECT_EQ(engine::get_int(*v.house(at(10, 40)), "dock_turn"), 0);
  EXPECT_EQ(v.MARKET, dock);
}

TEST(VillageSites, WaterMachinesTakeTheGivenTurnOrTheBankTurn) {
  VillageScope config;
  Village v(1);
  grass(v, 18, 18, 22, 22);
  v.land.ground[at(20, 19)] = Land::WATER;  // above: bank turn 1
  v.add_house(at(20, 20), "irrigator");
  EXPECT_EQ(engine::get_int(*v.house(at(20, 20)), "dock_turn", -1), 1);
  v.add_house(at(21, 21), "irrigator");  // no water beside it
  EXPECT_EQ(engine::get_int(*v.house(at(21, 21)), "dock_turn", -1), 0);
  v.add_house(at(18, 22), "water_pestle", false, 3);
  EXPECT_EQ(engine::get_int(*v.house(at(18, 22)), "dock_turn", -1), 3);
}

TEST(VillageSites, FootprintsAndLots) {
  VillageScope config(
      set_row("vl_tbbuilding", "warehouse", {{"footprint_w", 3}, {"footprint_h", 2}}));
  Village v(1);
  // x outer, y inner.
  EXPECT_EQ(
      v.footprint(at(20, 10), "warehouse", false),
      (std::vector<int>{at(20, 10), at(20, 11), at(21, 10), at(21, 11), at(22, 10), at(22, 11)}));
  EXPECT_EQ(v.lot_size(at(20, 10), "warehouse", true), (Extent{2, 3}));
  // Without a rotation asked, the lot turns as the building there does.
  v.add_house(at(20, 10), "warehouse", true);
  EXPECT_EQ(v.lot_size(at(20, 10), "warehouse"), (Extent{2, 3}));
  // A 2 by 2 lot at the right edge has cells off the map.
  EXPECT_EQ(v.footprint(at(31, 40), "manor"), (std::vector<int>{at(31, 40), at(31, 41), -1, -1}));
  // A kind without footprint covers its own cell.
  EXPECT_EQ(v.footprint(at(5, 5), "earth"), (std::vector<int>{at(5, 5)}));
  // The centre of a 2 by 2 lot lies between its four cells.
  v.add_house(at(12, 30), "canteen");
  const MapPoint c = v.base_center(at(12, 30));
  const MapPoint expected = Land::iso({12.5, 30.5});
  EXPECT_DOUBLE_EQ(c.x, expected.x);
  EXPECT_DOUBLE_EQ(c.y, expected.y);
  const MapPoint q = v.base_center(quarter(3, 3, 4));
  EXPECT_DOUBLE_EQ(q.x, Land::iso(Land::lot_point(quarter(3, 3, 4))).x);
}

TEST(VillageSites, BuildingAtCellsAndQuarterLots) {
  VillageScope config(
      set_row("vl_tbbuilding", "warehouse", {{"footprint_w", 2}, {"footprint_h", 1}}));
  Village v(1);
  const int farm = quarter(20, 20, 2);
  v.add_house(farm, "farm");
  v.add_house(at(24, 24), "warehouse");
  v.add_house(at(24, 28), "warehouse", true);  // turned: one wide, two deep
  v.add_house(at(15, 30), "warehouse");        // across the seam of two map bands
  v.add_house(at(31, 34), "warehouse");        // half off the map's right edge

  struct Case {
    int query;
    int expected;
  };
  const std::vector<Case> cases = {
      {at(20, 20), farm},                // a cell finds a field on one of its quarters
      {farm, farm},                      // the quarter itself
      {quarter(20, 20, 3), -1},          // another quarter of that cell is free
      {at(24, 24), at(24, 24)},          // a cell building's own cell
      {at(25, 24), at(24, 24)},          // and the rest of its lot
      {quarter(25, 24, 4), at(24, 24)},  // a quarter lot of a covered cell
      {at(24, 25), -1},
      {at(24, 29), at(24, 28)},  // the turned lot reaches down
      {at(25, 28), -1},          // and not sideways
      {at(16, 30), at(15, 30)},
      {at(14, 30), -1},
      {at(0, 34), -1},  // the cell past the right edge is no cell of the left one
      {-1, -1},
      {5 * Land::CELL_COUNT + at(24, 24), -1},  // no such site
  };
  for (const Case& c : cases) EXPECT_EQ(v.building_at(c.query), c.expected) << c.query;
}

TEST(VillageSites, SitesOfAKindLeaveOutRuins) {
  VillageScope config;
  Village v(1);
  v.add_house(quarter(20, 20, 1), "farm");
  v.add_house(quarter(20, 20, 2), "farm");
  v.add_house(quarter(21, 20, 1), "farm");
  (*v.house(quarter(20, 20, 2)))["ruined"] = true;
  EXPECT_EQ(v.sites("farm"), (std::vector<int>{quarter(20, 20, 1), quarter(21, 20, 1)}));
  EXPECT_TRUE(v.sites("mine").empty());
}

// The listing is kept between lookups; every way a building can come, go, change kind or fall
// to ruin between two lookups must show in the next one.
TEST(VillageSites, SitesOfAKindFollowEveryChangeOfTheBuildings) {
  VillageScope config;
  Village v(1);
  grass(v, 18, 18, 40, 40);
  v.add_house(quarter(20, 20, 1), "farm");
  v.add_house(at(30, 30), "warehouse");
  EXPECT_EQ(v.sites("farm"), std::vector<int>{quarter(20, 20, 1)});
  EXPECT_EQ(v.sites("warehouse"), std::vector<int>{at(30, 30)});

  v.add_house(quarter(21, 20, 1), "farm");  // a new building
  EXPECT_EQ(v.sites("farm"), (std::vector<int>{quarter(20, 20, 1), quarter(21, 20, 1)}));
  (*v.house(quarter(20, 20, 1)))["ruined"] = true;  // a ruin, set in place
  EXPECT_EQ(v.sites("farm"), std::vector<int>{quarter(21, 20, 1)});
  v.house(quarter(20, 20, 1))->erase("ruined");  // rebuilt
  EXPECT_EQ(v.sites("farm").size(), 2u);

  v.add_house(at(30, 30), "kiln");  // the same site, another kind
  EXPECT_TRUE(v.sites("warehouse").empty());
  EXPECT_EQ(v.sites("kiln"), std::vector<int>{at(30, 30)});
  (*v.house(at(30, 30)))["kind"] = "warehouse";  // a kind written in place
  EXPECT_TRUE(v.sites("kiln").empty());
  EXPECT_EQ(v.sites("warehouse"), std::vector<int>{at(30, 30)});

  v.houses.erase(Village::site_key(quarter(21, 20, 1)));  // gone without a land refresh
  EXPECT_EQ(v.sites("farm"), std::vector<int>{quarter(20, 20, 1)});
  v.houses = Value{{Village::site_key(at(24, 24)), {{"kind", "farm"}}}};  // a restored record set
  EXPECT_EQ(v.sites("farm"), std::vector<int>{at(24, 24)});
  EXPECT_TRUE(v.sites("warehouse").empty());
}

// The records listed with the sites are the records at those sites, through the same changes.
TEST(VillageSites, SiteRecordsMatchTheSitesOfTheKind) {
  VillageScope config;
  Village v(1);
  grass(v, 18, 18, 40, 40);
  v.add_house(quarter(20, 20, 1), "farm");
  v.add_house(quarter(21, 20, 1), "farm");
  v.add_house(at(30, 30), "warehouse");
  const std::function<void()> changes[] = {
      [] {},
      [&] { (*v.house(quarter(20, 20, 1)))["ruined"] = true; },
      [&] { (*v.house(at(30, 30)))["kind"] = "farm"; },
      [&] { v.houses.erase(Village::site_key(quarter(21, 20, 1))); },
      [&] { v.add_house(quarter(22, 20, 1), "farm"); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    changes[i]();
    const std::vector<std::pair<int, BuildingRecord*>> records = v.site_records("farm");
    std::vector<int> listed;
    for (const auto& [site, record] : records) {
      listed.push_back(site);
      EXPECT_EQ(record, v.house(site)) << i;
    }
    EXPECT_EQ(listed, v.sites("farm")) << i;
    EXPECT_FALSE(listed.empty()) << i;
  }
  std::vector<int> last = v.sites("farm");
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, (std::vector<int>{at(30, 30), quarter(22, 20, 1)}));
}

TEST(VillageSites, WhichKindsKeepStock) {
  VillageScope config;
  struct Case {
    const char* kind;
    bool stock;
  };
  for (const Case& c : std::vector<Case>{{"warehouse", true},
                                         {"locker", true},
                                         {"market", true},
                                         {"inn", true},
                                         {"timber", true},  // makes a product
                                         {"water_pestle", false},
                                         {"home", false},
                                         {"manor", false},
                                         {"no_such_kind", false}}) {
    EXPECT_EQ(Village::uses_local_stock(c.kind), c.stock) << c.kind;
  }
}

TEST(VillageSites, StorageSizes) {
  VillageScope config(set_row(
      "vl_tbbuilding", "warehouse",
      {{"storage_w", 3}, {"storage_h", 2}, {"legacy_storage_w", 2}, {"legacy_storage_h", 1}}));
  EXPECT_EQ(Village::storage_size("warehouse", 3), (Extent{5, 4}));
  EXPECT_EQ(Village::storage_size("warehouse", 1), (Extent{3, 2}));
  EXPECT_EQ(Village::storage_size("warehouse", 9), (Extent{5, 4}));
  EXPECT_EQ(Village::storage_size("warehouse", 0), (Extent{3, 2}));
  EXPECT_EQ(Village::storage_size("warehouse", 2, true), (Extent{3, 2}));
  EXPECT_EQ(Village::storage_size("locker", 2), Village::LOCKER_SIZES[1]);
  EXPECT_EQ(Village::storage_size("manor", 3), (Extent{0, 0}));
  EXPECT_EQ(Village::storage_size("no_such_kind", 2), (Extent{4, 3}));
}

TEST(VillageSites, ChestSizesFollowTheUpgradeTable) {
  VillageScope config(
      set_row("vl_tbbuildingupgrade", "locker_2",
              {{"locker_w", 7}, {"locker_h", 8}, {"old_locker_w", 5}, {"old_locker_h", 2}}));
  EXPECT_EQ(Village::LOCKER_SIZES[1], (Extent{7, 8}));
  EXPECT_EQ(Village::OLD_LOCKER_SIZES[1], (Extent{5, 2}));
  EXPECT_EQ(Village::storage_size("locker", 2), (Extent{7, 8}));
  EXPECT_EQ(Village::EQUIP_SLOTS.at("helm"), "head");
  EXPECT_EQ(Village::EQUIP_SLOTS.count("jade_pendant"), 0u);  // accessories have no slot here
}

}  // namespace
}  // namespace vellmar
