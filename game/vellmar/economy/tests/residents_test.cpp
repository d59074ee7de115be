// Residents: recruitment, lookups, capacities, gear gifts, talking distance and the road builder.
#include "game/vellmar/economy/residents.hpp"

#include <cmath>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using testing::VillageScope;

// Runs the resident rules on a village built afresh for each test. neighbour() puts a resident one
// cell from the player, close enough for the talking check that gifts and hats must pass first. A
// derived fixture can hand the constructor a table patch, which is applied before the village is
// built. Expected replies come from the same translation keys as the code, so the tests check
// which message is chosen and not its wording.
class ResidentsTest : public ::testing::Test {
 protected:
  explicit ResidentsTest(testing::Patch patch = {}) : config_(std::move(patch)) {
    testing::load_shipped_translations();
  }
  // A resident one cell east of the player.
  ResidentRecord& neighbour() {
    ResidentRecord& r = testing::add_resident(village, "阿福");
    r["x"] = engine::get_real(village.player, "x") + 1.0;
    r["y"] = engine::get_real(village.player, "y");
    return r;
  }
  VillageScope config_;
  Village village{1};
};

TEST_F(ResidentsTest, EachNewcomerBefriendsTheLastOne) {
  for (std::int64_t id : {11, 12, 13}) Residents::recruit_person(village, id, village.manor_site);
  const engine::Value& p = village.people;
  // Friendship runs both ways between one arrival and the next: 12 knows 11 and 13, but those two
  // do not know each other.
  EXPECT_EQ(p[0]["friends"], engine::Value::array({12}));
  EXPECT_EQ(p[1]["friends"], engine::Value::array({11, 13}));
  EXPECT_EQ(p[2]["friends"], engine::Value::array({12}));
  EXPECT_NE(p[0]["name"], p[1]["name"]);
  // Recruiting at the manor site does not sign the newcomer on there.
  EXPECT_EQ(p[2]["contract"], -1);
}

class FourTraits : public ResidentsTest {
 protected:
  FourTraits()
      : ResidentsTest(
            testing::set_global("local_traits", {"farming", "crafting", "hauling", "sturdy"})) {}
};

TEST_F(FourTraits, TheTraitFollowsTheId) {
  // 13 divided by the four traits leaves 1, and index 1 in the patched list is crafting.
  Residents::recruit_person(village, 13, village.manor_site);
  EXPECT_EQ(village.people[0]["trait"], "crafting");
  EXPECT_EQ(village.people[0]["pref"], "build");
}

TEST_F(ResidentsTest, LookupsAndCapacities) {
  ResidentRecord& r = testing::add_resident(village, "阿福");
  const std::int64_t id = engine::get_int(r, "id");
  EXPECT_NE(Residents::find_resident(village, id), nullptr);
  r["hp"] = 0;
  // A resident with 0 hp is not found, although the record is still in the village's list.
  EXPECT_EQ(Residents::find_resident(village, id), nullptr);
  const int yard = Land::index({4, 14});
  const int store = Land::index({8, 14});
  village.add_house(yard, "freight");
  village.house(yard)->operator[]("level") = 2;
  village.add_house(store, "warehouse");
  // A freight yard of level 2 offers two jobs, a warehouse none.
  EXPECT_EQ(Residents::job_capacity(village, yard), 2);
  EXPECT_EQ(Residents::job_capacity(village, store), 0);
  EXPECT_EQ(Residents::freight_load(0), 4);
  EXPECT_EQ(Residents::freight_load(5), 8);
  const OrderRecord one = {{"id", 50}, {"cells", {Land::index({10, 20})}}};
  EXPECT_EQ(Residents::project_capacity(village, one), 1);
  engine::Value long_road = engine::Value::array();
  for (int x = 10; x < 16; ++x) long_road.push_back(Land::index({x, 20}));
  // The number of builders grows with the road: one cell takes one, six cells take three.
  EXPECT_EQ(Residents::project_capacity(village, {{"id", 51}, {"cells", long_road}}), 3);
}

TEST_F(ResidentsTest, TalkingNeedsTheResidentNearAndReachable) {
  ResidentRecord& r = neighbour();
  EXPECT_TRUE(Residents::can_talk(village, r));
  r["x"] = engine::get_real(village.player, "x") + 2.0;
  EXPECT_FALSE(Residents::can_talk(village, r)) << "beyond 1.8 cells";
  // Back within reach, so the next refusal comes from the player's 0 hp alone.
  r["x"] = engine::get_real(village.player, "x") + 1.0;
  village.player["hp"] = 0;
  EXPECT_FALSE(Residents::can_talk(village, r));
  EXPECT_FALSE(Residents::can_talk(village, engine::Value::object()));
}

// The river steps east between rows 4 and 5 (cells 5-6 above, 6-7 below) and is bridged on row 7.
// Near the step the two banks lie within talking distance of each other, but on foot the way
// round runs over the bridge.
TEST_F(ResidentsTest, TalkingAcrossTheRiverNeedsAShortWayRoundOnFoot) {
  struct Case {
    const char* where;
    MapPoint player, resident;
    bool talks;
  };
  // Each pair stands about 1.5 cells apart, so the straight distance passes the limit of 1.8 and
  // only the way on foot can decide.
  const Case cases[] = {
      {"across the step of the river", {5.25, 4.9}, {6.55, 4.15}, false},
      {"over the bridge", {5.3, 7.0}, {6.8, 7.0}, true},
      {"on the same bank", {2.1, 3.0}, {3.6, 3.0}, true},
  };
  ResidentRecord& r = testing::add_resident(village, "阿福");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    village.player["x"] = c.player.x;
    village.player["y"] = c.player.y;
    r["x"] = c.resident.x;
    r["y"] = c.resident.y;
    ASSERT_NEAR(std::hypot(c.player.x - c.resident.x, c.player.y - c.resident.y), 1.5, 0.01);
    // Positions are rounded to whole cells: in the first case (5.25, 4.9) becomes (5, 5) and
    // (6.55, 4.15) becomes (7, 4), on opposite banks.
    const int from = Land::index({int(std::lround(c.player.x)), int(std::lround(c.player.y))});
    const int to = Land::index({int(std::lround(c.resident.x)), int(std::lround(c.resident.y))});
    const std::vector<Cell> route = village.land.route_on(village.land.footpaths, from, to);
    ASSERT_FALSE(route.empty()) << "both banks are reachable on foot";
    // This checks the case table against the map itself: a route of at most four cells is short
    // enough to talk.
    EXPECT_EQ(route.size() <= 4, c.talks) << route.size() << " cells on foot";
    EXPECT_EQ(Residents::can_talk(village, r), c.talks);
  }
}

TEST_F(ResidentsTest, AGearKitOverWornGearNeedsRoomForWhatComesOff) {
  ResidentRecord& r = neighbour();
  r["weapon"] = "blade";
  r["head"] = "helm";
  r["body"] = "armor";
  const std::int64_t id = engine::get_int(r, "id");
  struct Case {
    int w, h;
    const char* key;
  };
  // In the 6 by 6 bag the three worn pieces fit, so the gift gets as far as finding that nothing
  // would change. In the 1 by 1 bag, taking the kit out frees a single cell, too little for what
  // comes off.
  for (const Case c : {Case{6, 6, "GEAR_ALREADY_WORN"}, Case{1, 1, "GEAR_PACK_FULL"}}) {
    village.player["bag"] = Grid::create(c.w, c.h);
    ASSERT_TRUE(Grid::insert(village.player["bag"], "gear", 1));
    // The whole bag is compared afterwards, because both refusals come after the kit has been
    // taken out of the working copy.
    const engine::Value before = village.player["bag"];
    EXPECT_EQ(Residents::gift_equipment(village, id, "gear"), engine::tr(c.key));
    EXPECT_EQ(village.player["bag"], before) << c.key;
    EXPECT_EQ(village.people[0]["weapon"], "blade");
  }
}

TEST_F(ResidentsTest, GiftsAndHats) {
  ResidentRecord& r = neighbour();
  const std::int64_t id = engine::get_int(r, "id");
  village.player["bag"] = Grid::create(4, 4);
  EXPECT_EQ(Residents::gift_equipment(village, id, "helm"), engine::tr("GEAR_MISSING"));
  // The bag holds no wood either, so this answer shows that the kind of item is checked before the
  // bag is searched.
  EXPECT_EQ(Residents::gift_equipment(village, id, "wood"), engine::tr("GEAR_INVALID"));
  ASSERT_TRUE(Grid::insert(village.player["bag"], "helm", 1));
  EXPECT_EQ(Residents::gift_equipment(village, id, "helm"),
            engine::format(engine::tr("GEAR_ACCEPTED"), {std::string("阿福")}));
  EXPECT_EQ(Grid::count(village.player["bag"], "helm"), 0);
  EXPECT_EQ(village.people[0]["head"], "helm");
  // One filled slot is enough to set the flag.
  EXPECT_EQ(village.people[0]["gear"], true);
  EXPECT_EQ(Residents::take_off_headwear(village, id).empty(), false);
  EXPECT_EQ(village.people[0]["head"], "");
  // The hat was the only thing worn, so the flag falls with it.
  EXPECT_EQ(village.people[0]["gear"], false);
  EXPECT_EQ(Grid::count(village.player["bag"], "helm"), 1);
  EXPECT_EQ(Residents::take_off_headwear(village, id), engine::tr("GEAR_NO_HAT"));
  // The helm is back in the bag, so distance alone refuses the next gift.
  village.people[0]["x"] = 30.0;
  EXPECT_EQ(Residents::gift_equipment(village, id, "helm"), engine::tr("GEAR_APPROACH"));
}

TEST_F(ResidentsTest, OneRoadBuilderAtATimeOnTheManorsWage) {
  village.copper = 100;
  // The returned reference points into village.orders and may not outlive the next push_back, so
  // the test reads orders by index.
  const auto order_at = [&](int x, int y) -> OrderRecord& {
    village.orders.push_back(
        {{"id", village.take_serial()}, {"kind", "earth"}, {"cells", {Land::index({x, y})}}});
    return village.orders.back();
  };
  order_at(6, 9);
  order_at(8, 9);
  ResidentRecord& first = testing::add_resident(village, "阿福");
  // Without a contract of -1 the resident could count as employed and be turned down.
  first["contract"] = -1;
  testing::add_resident(village, "春生")["contract"] = -1;
  ASSERT_TRUE(Residents::road_builder_available(village, village.people[0]));
  EXPECT_TRUE(Residents::commission_road(village, village.orders[0], village.people[0]));
  EXPECT_EQ(village.people[0]["contract"], village.manor_site);
  EXPECT_EQ(village.orders[0]["road_builder"], village.people[0]["id"]);
  // A different order and a different, free resident are still refused while the manor has its
  // builder.
  EXPECT_FALSE(Residents::commission_road(village, village.orders[1], village.people[1]));
  EXPECT_EQ(village.people[1]["contract"], -1);
  Residents::release_road_builder(village, village.orders[0]);
  EXPECT_EQ(village.people[0]["contract"], -1);
  EXPECT_FALSE(village.orders[0].contains("road_builder"));
  // The manor is vacant again, so the refusal now comes from the money: 3 copper does not cover
  // one wage.
  village.copper = 3;
  EXPECT_FALSE(Residents::commission_road(village, village.orders[1], village.people[1]));
}

}  // namespace
}  // namespace vellmar
