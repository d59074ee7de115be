// A restaurant with a pending table booking: moved, the booking and today's trip follow it;
// pulled down, the booking is missed at once and the dish set aside goes back; another
// building's removal leaves the booking as it was.
#include <gtest/gtest.h>

#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

class BookedRestaurantTest : public testing::ConstructionTest {
 protected:
  BookedRestaurantTest() {
    village.add_house(site, "restaurant");
    EXPECT_TRUE(store_batch(village, *village.house(site), "steamed_rice", Value::object(), 1));
    village.player["table_order"] = {
        {"npc", "home06_1"}, {"day", village.day + 1}, {"dish", "steamed_rice"}, {"site", site}};
    village.player["day_trip"] = {
        {"day", village.day}, {"npc", "home05_1"}, {"site", site}, {"booked", false}};
    village.player["town_bonds"] = {{"home06_1", {{"points", 5}, {"gift_day", -1}}}};
  }
  int lying(const char* item) const {
    int n = 0;
    for (const Value& pile : village.ground_piles) {
      if (engine::get_text(pile, "item") == item) n += Grid::amount(pile);
    }
    return n;
  }
  const int site = tile(6, 14);
};

TEST_F(BookedRestaurantTest, AMovedRestaurantKeepsItsBooking) {
  const int to = tile(16, 20);
  ASSERT_EQ(relocate_building(village, site, to).key, "RELOCATE_DONE");
  EXPECT_EQ(village.player["table_order"]["site"], to);
  EXPECT_EQ(village.player["day_trip"]["site"], to);
  EXPECT_EQ(Visits::booked_site(village), to);
}

TEST_F(BookedRestaurantTest, PullingItDownMissesTheBookingAndGivesTheDishBack) {
  ASSERT_TRUE(Visits::reserve(village, site));
  ASSERT_EQ(stored(*village.house(site), "steamed_rice"), 0);
  // Another building goes first: the booking stays.
  const int warehouse = tile(2, 16);
  village.add_house(warehouse, "warehouse");
  ASSERT_TRUE(demolish(village, warehouse, warehouse, "warehouse").ok);
  EXPECT_TRUE(village.player.contains("table_order"));
  village.player["bag"] = Grid::create(0, 0);  // no room in the bag for what comes back

  ASSERT_TRUE(demolish(village, site, site, "restaurant").ok);
  EXPECT_FALSE(village.player.contains("table_order"));
  EXPECT_EQ(village.player["last_table_result"]["key"], "DINING_MISSED");
  EXPECT_EQ(village.player["last_table_result"]["args"][2], -1);
  EXPECT_EQ(village.player["town_bonds"]["home06_1"]["points"], 4);
  EXPECT_EQ(lying("steamed_rice"), 1) << "the held dish, unloaded with the stock";
}

}  // namespace
}  // namespace vellmar
