// Pulling down or moving a kitchen: a running batch's ingredients go back on the ground for the
// manor, and the diners of that kitchen (and only they) leave their seats.
#include <gtest/gtest.h>

#include <utility>

#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

class KitchenGoesTest : public testing::ConstructionTest {
 protected:
  const int site = tile(6, 14);
  // The units of the item lying at the cell that are bound for the manor; any other pile of it
  // there fails the test.
  int for_manor(int cell, const char* item) const {
    int n = 0;
    for (const Value& pile : village.ground_piles) {
      if (engine::get_int(pile, "cell") != cell || engine::get_text(pile, "item") != item) continue;
      EXPECT_EQ(engine::get_int(pile, "destination"), village.manor_site) << item;
      n += Grid::amount(pile);
    }
    return n;
  }
  // A hungry resident who has taken a serving at the kitchen and walks to its seat.
  ResidentRecord& diner_at(int kitchen) {
    EXPECT_TRUE(store_batch(village, *village.house(kitchen), "steamed_rice", Value::object(), 3));
    const Cell door = Land::cell(Canteen::_dining_door(village, kitchen));
    ResidentRecord& person = resident_at(door.x, door.y);
    person["hunger"] = 10.0;
    const std::int64_t id = engine::get_int(person, "id");
    EXPECT_TRUE(Canteen::dine(village, person, 0.05));
    EXPECT_TRUE(Canteen::dine(village, person, 0.05));  // toward the seat
    ResidentRecord& found = *Residents::find_resident(village, id);
    EXPECT_EQ(engine::get_int(found["dining"], "site"), kitchen);
    return found;
  }
};

// The cook reserves the wheat in the warehouse when the batch starts; pulling the canteen down
// then lays that wheat at the canteen's tile for the manor, beside the shelf's buns. A restaurant
// with a two-ingredient dish under way returns both ingredients.
TEST_F(KitchenGoesTest, PullingDownAKitchenMidBatchReturnsTheIngredientsTheCookTook) {
  village.add_house(site, "canteen");
  const int warehouse = tile(2, 16);
  village.add_house(warehouse, "warehouse");
  ASSERT_TRUE(store_batch(village, *village.house(warehouse), "wheat", Value::object(), 2));
  BuildingRecord& canteen = *village.house(site);
  Canteen::ensure_config(canteen);
  canteen["auto_cook"] = false;
  ASSERT_EQ(Canteen::append_order(village, site, "wheat_bun"), "ORDERS_ADDED");
  ResidentRecord& hired = resident_at(6, 17);
  const std::int64_t cook = engine::get_int(hired, "id");
  Economy::sign(village, hired, site);
  village.clock = testing::hour(8);
  for (int i = 0; i < 400 && !village.house(site)->contains("batch"); ++i) update(village, 0.05);
  ASSERT_TRUE(village.house(site)->contains("batch"));
  ASSERT_EQ(stored(*village.house(warehouse), "wheat"), 1);

  ASSERT_TRUE(demolish(village, site, site, "canteen").ok);
  EXPECT_EQ(for_manor(site, "wheat"), 1);
  EXPECT_EQ(stored(*village.house(warehouse), "wheat"), 1);
  EXPECT_EQ(engine::get_int(*Residents::find_resident(village, cook), "contract"), -1);

  village.add_house(site, "restaurant");
  (*village.house(site))["batch"] = {
      {"item", "bean_stew"}, {"parcels", Value::array()}, {"time", 4.0}};
  ASSERT_TRUE(demolish(village, site, site, "restaurant").ok);
  EXPECT_EQ(for_manor(site, "broad_bean"), 1);
  EXPECT_EQ(for_manor(site, "soybean"), 1);
}

// A diner on its way to a seat, or eating, at a kitchen that is pulled down or moved stands at
// the door it came in by with no dining record left; a diner at another kitchen eats on.
TEST_F(KitchenGoesTest, DinersLeaveAKitchenThatIsPulledDownOrMoved) {
  const int other = tile(6, 24);
  village.add_house(site, "canteen");
  village.add_house(other, "canteen");
  const std::int64_t elsewhere = engine::get_int(diner_at(other), "id");
  const int door = Canteen::_dining_door(village, site);

  ResidentRecord& walking = diner_at(site);
  const std::int64_t first = engine::get_int(walking, "id");
  ASSERT_TRUE(demolish(village, site, site, "canteen").ok);
  const ResidentRecord& left = *Residents::find_resident(std::as_const(village), first);
  EXPECT_FALSE(left.contains("dining"));
  EXPECT_FALSE(left.contains("eating"));
  EXPECT_EQ(engine::get_real(left, "x"), Land::cell(door).x);
  EXPECT_EQ(engine::get_real(left, "y"), Land::cell(door).y);
  EXPECT_TRUE(Residents::find_resident(village, elsewhere)->contains("dining"));

  village.add_house(site, "canteen");
  ResidentRecord& seated = diner_at(site);
  const std::int64_t second = engine::get_int(seated, "id");
  for (int i = 0; i < 200 && !engine::get_bool(seated, "eating"); ++i) {
    Canteen::dine(village, seated, 0.05);
  }
  ASSERT_TRUE(engine::get_bool(seated, "eating"));
  const Result moved = relocate_building(village, site, tile(16, 20));
  ASSERT_EQ(moved.key, "RELOCATE_DONE");
  const ResidentRecord& up = *Residents::find_resident(std::as_const(village), second);
  EXPECT_FALSE(up.contains("dining"));
  EXPECT_FALSE(up.contains("eating"));
  EXPECT_FALSE(up.contains("eat_dish"));
  EXPECT_EQ(engine::get_real(up, "x"), Land::cell(door).x);
  EXPECT_EQ(engine::get_real(up, "y"), Land::cell(door).y);
  EXPECT_TRUE(Residents::find_resident(village, elsewhere)->contains("dining"));
}

}  // namespace
}  // namespace vellmar
