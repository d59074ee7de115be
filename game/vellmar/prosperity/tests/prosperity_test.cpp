// Prosperity and arrivals: capped parts, the alarm, meals an arrival needs, the skill roll and
// residents leaving after unhappy evenings.
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/economy/practice.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using testing::all_of;
using testing::set_global;
using testing::VillageScope;

// The type is tested first because value() may only be called on an object; each match adds 1.
int count_key(const Village& v, const std::string& key) {
  int n = 0;
  for (const auto& entry : v.reports) n += entry.is_object() && entry.value("key", "") == key;
  return n;
}

// Pins the settings the expected numbers rest on, so the tests do not follow changes in the game's
// tables. `config_` is declared before `village` and so is set up before it and torn down after
// it.
class ProsperityTest : public ::testing::Test {
 protected:
  ProsperityTest()
      : config_(
            all_of({set_global("early_settler_food_days", 2),
                    set_global("early_settler_max_population", 4),
                    set_global("prosperity_arrive_min", 0), set_global("prosperity_alarm_min", 30),
                    set_global("prosperity_component_cap", 100)})) {}
  // Can be called repeatedly: the house is added only if the site is still empty.
  int warehouse() {
    const int site = Land::index({4, 12});
    if (!village.house(site)) village.add_house(site, "warehouse");
    return site;
  }
  // A failed ASSERT here marks the test as failed but leaves only this helper, not the test that
  // called it.
  void store(int site, const char* item, int n) {
    ASSERT_TRUE(store_batch(village, *village.house(site), item, engine::Value::object(), n));
  }
  VillageScope config_;
  Village village{1};
};

TEST_F(ProsperityTest, AnArrivalWaitsForEnoughDishes) {
  const int store_site = warehouse();
  store(store_site, "steamed_rice", 10);
  // The newcomer alone makes a population of 1, which needs no meals whatever is in store.
  EXPECT_EQ(Economy::missing_arrival_meals(village), 0) << "nobody lives here yet";
  testing::add_resident(village, "阿福");
  testing::add_resident(village, "春生");
  // Dropping the grid empties the warehouse of the ten dishes, so the next count starts from
  // nothing.
  village.house(store_site)->erase("grid");
  // Two residents and the newcomer for two days: 3 * 2 = 6.
  EXPECT_EQ(Economy::missing_arrival_meals(village), 6);
  store(store_site, "steamed_rice", 4);
  EXPECT_EQ(Economy::missing_arrival_meals(village), 2);
  store(store_site, "steamed_rice", 2);
  EXPECT_EQ(Economy::missing_arrival_meals(village), 0);
}

TEST_F(ProsperityTest, PartsAreCappedOneByOne) {
  Economy::record_sale(village, 5000);
  const auto parts = Economy::prosperity_parts(village);
  // 5000 is cut to the cap of 100 set by the fixture.
  EXPECT_EQ(parts[0], 100);
  EXPECT_EQ(parts[1], 0);
  EXPECT_EQ(Economy::prosperity(village), parts[0] + parts[1] + parts[2] + parts[3]);
}

TEST_F(ProsperityTest, TheAlarmIsScheduledOnce) {
  Economy::check_alarm(village);
  EXPECT_EQ(engine::get_int(Defense::state(village), "due"), 0);
  // 40 is above the alarm threshold of 30, while the village without sales stayed below it.
  Economy::record_sale(village, 40);
  Economy::check_alarm(village);
  const std::int64_t due = village.day + ConfigDB::cfg().alarm_delay_days;
  EXPECT_EQ(engine::get_int(Defense::state(village), "due"), due);
  Economy::record_sale(village, 400);
  Economy::check_alarm(village);
  // The evening checks the alarm too, so this is one more chance to schedule it twice.
  Economy::evening(village);
  EXPECT_EQ(engine::get_int(Defense::state(village), "due"), due);
  // The day has not moved, so scheduling again would give the same `due`; the number of
  // announcements is what shows that it happened once.
  EXPECT_EQ(count_key(village, "FORT_ALARM_ANNOUNCEMENT"), 1);
}

TEST_F(ProsperityTest, NewcomersMoveInWithARepeatableSkill) {
  const int home = Land::index({6, 14});
  village.add_house(home, "home");
  village.player["settlement_open"] = true;
  const Economy::ArrivalRecord a = Economy::arrival(village);
  EXPECT_TRUE(a.first);
  EXPECT_EQ(a.beds, 4);
  EXPECT_EQ(a.required, ConfigDB::cfg().first_settler_min);
  // Reaches the required score through sales alone. No meals are needed, as the village is still
  // empty.
  Economy::record_sale(village, a.required);
  Economy::arrive_resident(village);
  ASSERT_EQ(village.people.size(), 1u);
  const ResidentRecord& first = village.people[0];
  EXPECT_EQ(first["home_site"], home);
  EXPECT_TRUE(engine::get_bool(village.player, "first_household_settled"));
  EXPECT_GT(engine::get_int(first, "travel_rations"), 0);
  // Below a score of 30 the roll gives 1 or 2; the same village and day give the same skill.
  const std::int64_t skill = engine::get_int(first, "skill");
  EXPECT_GE(skill, 1);
  EXPECT_LE(skill, 2);
  // The twin repeats the same steps, so its newcomer has the same id, day and score, and with them
  // the same roll and number of sides.
  Village twin(1);
  twin.add_house(home, "home");
  twin.player["settlement_open"] = true;
  Economy::record_sale(twin, a.required);
  Economy::arrive_resident(twin);
  EXPECT_EQ(twin.people[0]["skill"], skill);
  EXPECT_EQ(count_key(village, "HOUSEHOLD_MOVED_IN"), 1);
}

// A mood of 24 is just below the limit of 25. The first resident's discontent runs 1, 2, 3 and
// ends in leaving; the second's runs 1, 0, 1, because the better evening starts the count again.
TEST_F(ProsperityTest, ThreeUnhappyEveningsInARowAndTheResidentLeaves) {
  testing::add_resident(village, "阿福")["mood"] = 24;
  testing::add_resident(village, "春生")["mood"] = 24;
  // Gives the one who leaves a tie to the one who stays, so the departure runs with a friendship
  // in place.
  village.people[0]["friends"] = {engine::get_int(village.people[1], "id")};
  Economy::evening(village);
  village.people[1]["mood"] = 25;  // the second one cheers up for one evening
  Economy::evening(village);
  village.people[1]["mood"] = 24;
  // After two evenings nobody has reached a count of three.
  EXPECT_EQ(village.people.size(), 2u);
  Economy::evening(village);
  ASSERT_EQ(village.people.size(), 1u);
  EXPECT_EQ(village.people[0]["name"], "春生");
  EXPECT_EQ(village.people[0]["discontent"], 1);
  EXPECT_EQ(count_key(village, "NEWS_LEFT"), 1);
}

TEST_F(ProsperityTest, OldSalesArePrunedEachEvening) {
  for (std::int64_t d = 1; d <= 5; ++d) {
    // The day is moved by hand so that each sale is booked under a day of its own.
    village.day = d;
    Economy::record_sale(village, 10);
  }
  Economy::evening(village);
  const engine::Value& sales = Economy::ledger(village)["sales"];
  EXPECT_FALSE(sales.contains("1"));
  EXPECT_FALSE(sales.contains("2"));
  // On day 5 the pruning removes days before 5 - 2 = 3, so day 3 is the oldest one kept.
  EXPECT_TRUE(sales.contains("3"));
}

TEST_F(ProsperityTest, TheCanteenLetterIsSentOnce) {
  Economy::remind_canteen(village);
  Economy::remind_canteen(village);
  const auto& book = village.player["quests"];
  EXPECT_EQ(book["mail"].size(), 1u);
  EXPECT_TRUE(book["mail"].contains("canteen_plan"));
  // The mail is keyed by letter, so a repeat could not show in its size; the sequence number shows
  // that the second call added nothing.
  EXPECT_EQ(book["mail_seq"], 1);
  EXPECT_EQ(book["mail_meta"]["canteen_plan"]["track"], "canteen");
}

}  // namespace
}  // namespace vellmar
