// When a ship of the fleet counts as lying at its berth: the phase, the harbour's hours, the
// voyage day, the dock's berth and the mooring cell's water all have to hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;
using testing::tile;

// A dock at (9, 13) whose berth is the river cell (9, 14), and a ship of day 3 moored there.
class HarborMooredTest : public testing::ConstructionTest {
 protected:
  HarborMooredTest() {
    village.add_house(dock, "market");
    village.day = 3;
    village.clock = 0.5;
  }
  json ship() const {
    return {{"site", dock},      {"path", json::array({json::array({9, 0}), json::array({9, 14})})},
            {"phase", "moored"}, {"distance", 1.0},
            {"yaw", 0.0},        {"delay", 0.0},
            {"mooring", berth},  {"voyage_day", 3}};
  }
  const int dock = tile(9, 13);
  const int berth = tile(9, 14);
};

TEST_F(HarborMooredTest, AShipIsMooredOnlyWhileEveryConditionHolds) {
  struct Case {
    const char* name;
    void (*change)(Village&, json&);
    bool moored;
  };
  const Case cases[] = {
      {"at its berth at noon", [](Village&, json&) {}, true},
      {"still rowing in", [](Village&, json& s) { s["phase"] = "inbound"; }, false},
      {"after closing time", [](Village& v, json&) { v.clock = Harbor::CLOSE; }, false},
      {"from yesterday's voyage", [](Village&, json& s) { s["voyage_day"] = 2; }, false},
      {"without a voyage day", [](Village&, json& s) { s.erase("voyage_day"); }, false},
      {"mooring cell filled in",
       [](Village& v, json& s) { v.land.ground[s["mooring"].get<int>()] = Land::GRASS; }, false},
      {"dock gone from the bank", [](Village&, json& s) { s["site"] = tile(2, 2); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json s = ship();
    c.change(village, s);
    EXPECT_EQ(Harbor::moored(village, s), c.moored);
    village.clock = 0.5;
    village.land.ground[berth] = Land::WATER;
  }
}

// The dock merchant stands at her stall only beside a ship that counts as moored today, and
// never while the dock's arrival story is still to play.
TEST_F(HarborMooredTest, TheMerchantIsAtTheDockOnlyBesideAShipMooredToday) {
  village.MARKET = dock;
  EXPECT_FALSE(Harbor::merchant_at_dock(village)) << "no fleet";
  village.fleet = json::array({ship()});
  EXPECT_TRUE(Harbor::merchant_at_dock(village));
  village.clock = Harbor::CLOSE;
  EXPECT_FALSE(Harbor::merchant_at_dock(village)) << "closing time";
  village.clock = 0.5;
  village.fleet[0]["voyage_day"] = 2;
  EXPECT_FALSE(Harbor::merchant_at_dock(village)) << "yesterday's mooring";
  village.fleet[0]["voyage_day"] = 3;
  village.fleet[0]["phase"] = "inbound";
  EXPECT_FALSE(Harbor::merchant_at_dock(village)) << "still rowing in";
  village.fleet[0]["phase"] = "moored";
  village.houses[std::to_string(dock)]["arrival_story"] = "pending";
  EXPECT_FALSE(Harbor::merchant_at_dock(village)) << "the arrival story first";
  village.houses[std::to_string(dock)].erase("arrival_story");
  village.MARKET = tile(2, 2);
  EXPECT_FALSE(Harbor::merchant_at_dock(village)) << "a ship of another dock";
}

}  // namespace
}  // namespace vellmar
