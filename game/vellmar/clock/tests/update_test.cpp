// The fixed step: the night limit, the evening, midnight, residents and the dormant raid.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::hour;
using testing::VillageScope;

int count_key(const Village& v, const std::string& key) {
  int n = 0;
  for (const auto& entry : v.reports) n += entry.is_object() && entry.value("key", "") == key;
  return n;
}

TEST(FixedStep, ThreeDaysOfANewVillage) {
  VillageScope config;
  Village v(5);
  testing::add_resident(v, "阿福");
  int reminders = 0;
  auto connection = v.notice.connect(
      [&](const std::string& text) { reminders += text == "已过午夜，记得回家宅休息。"; });
  for (int day = 1; day <= 3; ++day) {
    ASSERT_EQ(v.day, day);
    testing::run_until(v, 1.0 + Calendar::CUTOFF);
    // The step was cut at 02:00 and the player passed out; the day did not change.
    EXPECT_DOUBLE_EQ(v.clock, Calendar::CUTOFF);
    EXPECT_TRUE(engine::get_bool(v.player, "passed_out"));
    EXPECT_EQ(v.day, day);
    EXPECT_EQ(count_key(v, "NEWS_PASSED_OUT"), day);
    EXPECT_EQ(reminders, day);
    const double frozen = v.clock;
    update(v, 0.05);
    EXPECT_EQ(v.clock, frozen);
    ASSERT_TRUE(sleep_until_dawn(v, true));
    EXPECT_DOUBLE_EQ(v.clock, Calendar::DAWN);
  }
  EXPECT_EQ(v.day, 4);
  for (const auto& person : v.people) {
    EXPECT_FALSE(std::isnan(engine::get_real(person, "hunger")));
    EXPECT_GE(engine::get_real(person, "hunger"), 0.0);
  }
}

TEST(FixedStep, StepCutAtTwoWithTheSecondsLeft) {
  VillageScope config;
  Village v(5);
  v.clock = Calendar::CUTOFF - 0.01 / Calendar::DAY;
  update(v, 0.05);
  EXPECT_DOUBLE_EQ(v.clock, Calendar::CUTOFF);
  EXPECT_TRUE(engine::get_bool(v.player, "passed_out"));
  EXPECT_EQ(count_key(v, "NEWS_PASSED_OUT"), 1);
  update(v, 0.05);
  EXPECT_EQ(count_key(v, "NEWS_PASSED_OUT"), 1);

  // Between 02:00 and dawn (only from a stored village) nothing but the pass-out happens.
  Village late(5);
  late.clock = hour(4);
  late.player["grace"] = 3.0;
  update(late, 0.05);
  EXPECT_DOUBLE_EQ(late.clock, Calendar::CUTOFF);
  EXPECT_DOUBLE_EQ(engine::get_real(late.player, "grace"), 3.0);
  EXPECT_TRUE(engine::get_bool(late.player, "passed_out"));
}

TEST(FixedStep, MidnightWrapsWithoutANewDay) {
  VillageScope config;
  Village v(5);
  v.clock = 1.0 - 0.02 / Calendar::DAY;
  int reminders = 0;
  auto connection = v.notice.connect([&](const std::string&) { ++reminders; });
  update(v, 0.05);
  update(v, 0.05);
  EXPECT_EQ(reminders, 1);
  EXPECT_LT(v.clock, 0.001);
  EXPECT_EQ(v.day, 1);
}

TEST(FixedStep, PlayerRecoversAndGraceRunsOut) {
  VillageScope config;
  Village v(5);
  v.player["hp"] = 90.0;
  v.player["grace"] = 0.04;
  update(v, 0.05);
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "grace"), 0.0);
  EXPECT_NEAR(engine::get_real(v.player, "hp"), 90.0125, 1e-9);
  v.battle = 1.0;  // no healing during a raid
  update(v, 0.05);
  EXPECT_NEAR(engine::get_real(v.player, "hp"), 90.0125, 1e-9);
}

TEST(FixedStep, AFreshPileLandsWithinItsSettlingTime) {
  VillageScope config;
  Village v(5);
  drop_goods(v, Land::index({12, 20}), "wood", 3, -1);
  ASSERT_EQ(v.ground_piles.size(), 1u);
  const auto settle = [&v] { return engine::get_real(v.ground_piles[0], "settle"); };
  EXPECT_DOUBLE_EQ(settle(), Village::DROP_SETTLE_SECONDS);
  for (int i = 0; i < 5; ++i) update(v, 0.05);
  EXPECT_NEAR(settle(), Village::DROP_SETTLE_SECONDS - 0.25, 1e-9) << "still falling";
  update(v, 0.05);
  EXPECT_EQ(settle(), 0.0) << "landed, and never below 0";
}

TEST(FixedStep, ResidentsHealFedAndWoundedAtZero) {
  VillageScope config;
  Village v(5);
  ResidentRecord& fed = testing::add_resident(v, "甲");
  fed["hp"] = 50.0;
  ResidentRecord& starving = testing::add_resident(v, "乙");
  starving["hp"] = 50.0;
  starving["hunger"] = 0.0;
  ResidentRecord& down = testing::add_resident(v, "丙");
  down["hp"] = 0;
  update(v, 0.05);
  EXPECT_NEAR(engine::get_real(v.people[0], "hp"), 50.0 + 0.05 * 0.24, 1e-9);
  EXPECT_DOUBLE_EQ(engine::get_real(v.people[1], "hp"), 50.0);
  EXPECT_EQ(engine::get_text(v.people[2], "status"), "RESIDENT_RECOVERING");
  EXPECT_EQ(engine::get_int(v.people[2], "recover_day"), 3);
}

TEST(FixedStep, LoopSurvivesARemovedResident) {
  VillageScope config;
  Village v(5);
  testing::add_resident(v, "甲");
  testing::add_resident(v, "乙");
  testing::add_resident(v, "丙");
  const auto third = engine::get_int(v.people[2], "id");
  v.people.erase(v.people.begin());  // the roll of the next step holds only ids
  update(v, 0.05);
  ASSERT_EQ(v.people.size(), 2u);
  EXPECT_EQ(engine::get_int(v.people[1], "id"), third);
}

// A resident sent away while the loop runs (here by a view answering the first resident's news
// line) is not stepped in that step. Its record left the village with it: stepping what the roll
// still knew of it takes a serving off the shelf for a diner who no longer exists.
TEST(FixedStep, AResidentWhoLeavesDuringTheLoopIsNotStepped) {
  VillageScope config;
  Village v(1);
  v.clock = hour(12);
  const int site = Land::index({6, 14});
  v.add_house(site, "canteen");
  ASSERT_TRUE(store_batch(v, *v.house(site), "steamed_rice", engine::Value::object(), 3));
  ResidentRecord& first = testing::add_resident(v, "甲");
  first["short_gather"] = "wood";
  first["work_bans"] = engine::Value::array({"timber"});  // the errand ends with a news line
  ResidentRecord& hungry = testing::add_resident(v, "乙");
  const Cell door = Land::cell(Canteen::_dining_door(v, site));
  hungry["x"] = door.x;
  hungry["y"] = door.y;
  hungry["hunger"] = 10.0;
  const std::int64_t gone = engine::get_int(hungry, "id");
  const ResidentRecord rolled = hungry;
  engine::ScopedConnection sends_away = v.notice.connect([&](const std::string&) {
    if (Residents::find_resident(std::as_const(v), gone) != nullptr) dismiss(v, gone);
  });
  update(v, 0.05);
  ASSERT_EQ(count_key(v, "SHORT_GATHER_BLOCKED"), 1);
  ASSERT_EQ(count_key(v, "NEWS_LEFT"), 1);
  ASSERT_EQ(v.people.size(), 1u);
  EXPECT_EQ(stored(*v.house(site), "steamed_rice"), 3);
  EXPECT_FALSE(v.journeys.contains(gone));

  sends_away.disconnect();
  ResidentRecord detached = rolled;
  step_resident(v, detached, 0.05);
  EXPECT_EQ(stored(*v.house(site), "steamed_rice"), 2) << "a serving nobody will eat";
}

TEST(FixedStep, TheEveningRunsOncePerDay) {
  VillageScope config;
  Village v(5);
  int evenings = 0;
  auto connection = v.evening_passed.connect([&] { ++evenings; });
  // Ordinary steps through 18:00 and on to the pass-out at 02:00; the rescue adds none.
  testing::run_until(v, 1.0 + Calendar::CUTOFF);
  EXPECT_EQ(evenings, 1);
  ASSERT_TRUE(sleep_until_dawn(v, true));
  EXPECT_EQ(evenings, 1);
  // One long step from 17:00 to 20:00, then on to 23:00 and to bed.
  v.clock = hour(17);
  update(v, 3 * Calendar::HOUR);
  EXPECT_EQ(evenings, 2);
  EXPECT_NEAR(v.clock, hour(20), 1e-12);
  testing::run_until(v, hour(23));
  ASSERT_TRUE(sleep_until_dawn(v));
  EXPECT_EQ(evenings, 2);
  // One step from 17:00 past 02:00 is cut there and still runs the evening only once.
  v.clock = hour(17);
  update(v, 12 * Calendar::HOUR);
  EXPECT_DOUBLE_EQ(v.clock, Calendar::CUTOFF);
  EXPECT_TRUE(engine::get_bool(v.player, "passed_out"));
  EXPECT_EQ(evenings, 3);
  ASSERT_TRUE(sleep_until_dawn(v, true));
  EXPECT_EQ(evenings, 3);
  // A step that starts exactly at 18:00 belongs to the evening already run.
  v.clock = Calendar::EVENING;
  update(v, 0.05);
  EXPECT_EQ(evenings, 3);
}

TEST(FixedStep, ALoadThatPartlyFitsLeavesTheRestBoundForTheDepot) {
  VillageScope config;
  Village v(5);
  const int depot = Land::index({0, 14});
  v.add_house(depot, "warehouse");
  BuildingRecord& house = *v.house(depot);
  ItemGridRecord& grid = inventory_grid(house);
  const int cells = static_cast<int>(engine::get_int(grid, "w") * engine::get_int(grid, "h"));
  const engine::Value plain = engine::Value::object();
  for (int i = 0; i < cells - 1; ++i) {
    ASSERT_TRUE(Grid::put_at(grid, "rock", plain, 30, Grid::empty_cell(grid), Grid::next_id(grid)));
  }
  ASSERT_TRUE(Grid::put_at(grid, "wood", plain, 27, Grid::empty_cell(grid), Grid::next_id(grid)));
  ResidentRecord carrier = v.actor(v.take_serial(), "挑夫", depot);
  carrier["hunger"] = 80.0;
  carrier["job"] = -1;
  carrier["cargo"] = "wood";
  carrier["load"] = 10;
  carrier["depot"] = depot;
  v.people.push_back(std::move(carrier));

  int loads = 0;
  auto connection = v.labor_contact.connect(
      [&](const std::string& action, int, MapPoint) { loads += action == "load_wood"; });
  for (int i = 0; i < 400 && engine::get_int(v.people[0], "load") > 0; ++i) update(v, 0.05);
  const ResidentRecord& after = v.people[0];
  EXPECT_EQ(engine::get_text(after, "cargo"), "");
  EXPECT_EQ(engine::get_int(after, "load"), 0);
  EXPECT_FALSE(after.contains("depot"));
  EXPECT_EQ(stored(*v.house(depot), "wood"), 30);
  EXPECT_EQ(loads, 1);
  // The seven units that did not fit lie where the carrier stood, bound for the depot.
  ASSERT_EQ(v.ground_piles.size(), 1u);
  const GroundPileRecord& pile = v.ground_piles[0];
  EXPECT_EQ(engine::get_text(pile, "item"), "wood");
  EXPECT_EQ(engine::get_int(pile, "amount"), 7);
  EXPECT_EQ(engine::get_int(pile, "destination"), depot);
  // Free in the next step: nothing is stored or dropped again.
  update(v, 0.05);
  EXPECT_FALSE(v.people[0].contains("depot"));
  EXPECT_EQ(stored(*v.house(depot), "wood"), 30);
  EXPECT_EQ(v.ground_piles.size(), 1u);
  EXPECT_EQ(loads, 1);
}

TEST(DormantRaid, DefendersFightFromAStoredState) {
  VillageScope config;
  Village v(5);
  v.battle = 30.0;
  ResidentRecord& archer = testing::add_resident(v, "弓手");
  archer["weapon"] = "bow";
  archer["pref"] = "guard";
  const double x = engine::get_real(archer, "x");
  const double y = engine::get_real(archer, "y");
  v.enemies = engine::Value::array(
      {{{"id", 5001}, {"name", "贼"}, {"x", x + 1.0}, {"y", y}, {"hp", 20}, {"head", "helm"}}});
  int attacks = 0;
  auto c = v.attack.connect(
      [&](const ResidentRecord&, const ResidentRecord&, bool ranged) { attacks += ranged; });
  update(v, 0.05);
  EXPECT_EQ(engine::get_text(v.people[0], "status"), "RESIDENT_IN_BATTLE");
  EXPECT_EQ(attacks, 1);
  ASSERT_EQ(v.shots.size(), 1u);
  const auto damage = engine::get_int(v.shots[0], "damage");
  for (int i = 0; i < 8; ++i) update(v, 0.05);  // the arrow lands after 0.35 s
  EXPECT_EQ(engine::get_int(v.enemies[0], "hp"), 20 - damage);
  EXPECT_FALSE(can_sleep(v));
}

}  // namespace
}  // namespace vellmar
