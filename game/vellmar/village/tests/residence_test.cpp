// The village's seat: where a new manor goes, an inn as the manor office, integrity and repair.
#include "game/vellmar/village/residence.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::set_global;
using testing::VillageScope;

int at(int x, int y) { return Land::index({x, y}); }

// A village whose manor is taken away again, on a patch of plain grass around the default lot.
struct Seatless {
  Village v{1};
  Seatless() {
    // Only the building record goes; manor_site keeps its old value until restore chooses a seat.
    // The grass covers x 0 to 4 and y 2 to 9, so the default lot at (0, 5) and its neighbours are
    // free, and what a test adds is the only obstacle.
    v.houses.erase(Village::site_key(v.manor_site));
    for (int x = 0; x <= 4; ++x) {
      for (int y = 2; y <= 9; ++y) v.land.ground[at(x, y)] = Land::GRASS;
    }
  }
};

TEST(Residence, ANewVillageHasItsManorOnTheDefaultLot) {
  VillageScope config;
  Village v(1);
  EXPECT_EQ(v.manor_site, at(0, 5));
  EXPECT_EQ(engine::get_text(*v.house(v.manor_site), "kind"), "manor");
  EXPECT_EQ(engine::get_int(*v.house(v.manor_site), "integrity"), Residence::max_hp());
}

TEST(Residence, ABlockedDefaultLotMovesTheManorToTheNearestFreeCell) {
  VillageScope config;
  struct Case {
    const char* what;
    void (*block)(Village&);
  };
  const Case cases[] = {
      {"water", [](Village& v) { v.land.ground[at(0, 5)] = Land::WATER; }},
      {"dry channel", [](Village& v) { v.land.ground[at(0, 5)] = Land::DRY; }},
      {"pile",
       [](Village& v) {
         v.ground_piles.push_back({{"id", 1}, {"cell", at(0, 5)}, {"item", "wood"}, {"amount", 1}});
       }},
      {"wall", [](Village& v) { v.land.walls.push_back(at(0, 5)); }},
      {"bridge", [](Village& v) { v.land.bridges.push_back(at(0, 5)); }},
      {"order",
       [](Village& v) {
         v.orders.push_back({{"id", 11}, {"cells", {at(0, 5)}}});
       }},
      {"chest order",
       [](Village& v) {
         // A cell number raised by a multiple of CELL_COUNT still stands for the same cell, so
         // this order blocks (0, 5) although the plain index is not in its list. The field case
         // does the same with one multiple.
         v.orders.push_back({{"id", 11}, {"cells", {at(0, 5) + 2 * Land::CELL_COUNT}}});
       }},
      {"field", [](Village& v) { v.add_house(at(0, 5) + Land::CELL_COUNT, "farm"); }},
  };
  for (const Case& c : cases) {
    // A new village for each case keeps one blocker from hiding the effect of the next.
    Seatless s;
    c.block(s.v);
    EXPECT_FALSE(Residence::available(s.v, at(0, 5))) << c.what;
    Residence::restore(s.v);
    // (0, 4) would still cover (0, 5); of the free cells at distance 1, (1, 5) has the lowest
    // index.
    EXPECT_EQ(s.v.manor_site, at(1, 5)) << c.what;
    ASSERT_NE(s.v.house(at(1, 5)), nullptr) << c.what;
    EXPECT_EQ(engine::get_text(*s.v.house(at(1, 5)), "kind"), "manor") << c.what;
  }
}

TEST(Residence, AFreeDefaultLotIsUsedAndTheMapEdgeIsNot) {
  VillageScope config;
  Seatless s;
  EXPECT_TRUE(Residence::available(s.v, at(0, 5)));
  EXPECT_FALSE(Residence::available(s.v, at(31, 10)));  // half of the lot is off the map
  EXPECT_FALSE(Residence::available(s.v, -1));
  Residence::restore(s.v);
  EXPECT_EQ(s.v.manor_site, at(0, 5));
}

TEST(Residence, AnInnMarkedWithTaxIsTheSeatAndTheMarkGoes) {
  // The maximum is set to 150 so that the integrity checked below can be seen to come from the
  // setting.
  VillageScope config(set_global("manor_max_hp", 150));
  Seatless s;
  const int inn = at(20, 20);
  s.v.add_house(inn, "inn");
  (*s.v.house(inn))["tax"] = 3;
  // The tax mark makes a seat of the inn but not of the locker. It is still removed from both,
  // which the loop at the end checks on each building.
  const int locker = at(24, 20);
  s.v.add_house(locker, "locker");
  (*s.v.house(locker))["tax"] = 1;
  const std::size_t buildings = s.v.houses.size();
  Residence::restore(s.v);
  EXPECT_EQ(s.v.manor_site, inn);
  EXPECT_EQ(s.v.houses.size(), buildings);  // no manor was added
  EXPECT_TRUE(engine::get_bool(*s.v.house(inn), "manor_office"));
  EXPECT_EQ(engine::get_int(*s.v.house(inn), "integrity"), 150);
  for (const auto& [key, building] : s.v.houses.items()) {
    EXPECT_FALSE(building.contains("tax")) << key;
  }
}

// The ruined manor is passed over although it was added first. The standing one keeps its 40, so
// restore does not heal a seat that already has an integrity, while the inn above was given the
// full value.
TEST(Residence, TheFirstStandingManorIsTheSeatAndKeepsItsIntegrity) {
  VillageScope config;
  Seatless s;
  s.v.add_house(at(10, 20), "manor");
  (*s.v.house(at(10, 20)))["ruined"] = true;
  s.v.add_house(at(14, 20), "manor");
  (*s.v.house(at(14, 20)))["integrity"] = 40;
  Residence::restore(s.v);
  EXPECT_EQ(s.v.manor_site, at(14, 20));
  EXPECT_EQ(engine::get_int(*s.v.house(at(14, 20)), "integrity"), 40);
}

class ResidenceRepair : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the settings are in place before
  // the village below is made. Keep this order.
  VillageScope config{
      testing::all_of({set_global("manor_max_hp", 100), set_global("manor_repair_copper", 30),
                       set_global("manor_repair_wood", 2), set_global("manor_repair_hp", 45)})};
  Village v{1};
  BuildingRecord& manor() { return *v.house(v.manor_site); }
  int wood() { return Grid::count(v.player["bag"], "wood"); }
};

TEST_F(ResidenceRepair, PaysCopperAndWoodAndStopsAtTheMaximum) {
  // One repair adds 45, and 70 + 45 = 115 is cut to the maximum of 100. It costs the full 30
  // copper and 2 wood even though only 30 points were lacking.
  manor()["integrity"] = 70;
  v.copper = 100;
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", Value::object(), 5));
  const auto revision = v.appearance_revision;
  EXPECT_EQ(Residence::repair(v), "家宅已修缮，耐久 100/100");
  EXPECT_EQ(engine::get_int(manor(), "integrity"), 100);
  EXPECT_EQ(v.copper, 70);
  EXPECT_EQ(wood(), 3);
  EXPECT_GT(v.appearance_revision, revision);
  EXPECT_EQ(engine::get_int(v.player["cash_today"], "build"), -30);

  // At full integrity the repair is refused before payment, so copper and wood stay as they were.
  EXPECT_EQ(Residence::repair(v), "家宅完好");
  EXPECT_EQ(v.copper, 70);
  EXPECT_EQ(wood(), 3);
}

TEST_F(ResidenceRepair, RefusedWithoutMeansOrDuringARaid) {
  manor()["integrity"] = 10;
  // The wood would be enough, but 20 copper is less than the 30 asked. Payment is all or nothing,
  // so the wood must stay at 5 too.
  v.copper = 20;
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", Value::object(), 5));
  const std::string shortage = Residence::repair(v);
  // The expected text comes from paying the same quote directly. That payment fails as well and
  // takes nothing, so the checks below still see the starting amounts.
  EXPECT_EQ(shortage, Budget::pay(v, Residence::repair_quote()).message());
  EXPECT_EQ(v.copper, 20);
  EXPECT_EQ(wood(), 5);
  EXPECT_EQ(engine::get_int(manor(), "integrity"), 10);

  // With enough copper again, the raid is the only reason left to refuse. Once battle is back at 0
  // the repair goes through and gives 10 + 45 = 55.
  v.copper = 100;
  v.battle = 1.0;
  EXPECT_EQ(Residence::repair(v), "来袭期间无法修缮家宅");
  EXPECT_EQ(v.copper, 100);
  v.battle = 0.0;
  EXPECT_EQ(Residence::repair(v), "家宅已修缮，耐久 55/100");
  EXPECT_EQ(Residence::repair_quote(), Value::parse(R"({"copper":30,"wood":2})"));
}

}  // namespace
}  // namespace vellmar
