// The fixed step: the night limit, the evening, midnight, residents and the dormant raid.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/calendar.hpp"
#include "game/vellmar/day.hpp"
#include "game/vellmar/tests/clock_fixture.hpp"
#include "game/vellmar/tests/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::hour;
using testing::VillageScope;

// Counts the entries of the news log filed under `key`; each match adds 1 through the bool. The
// is_object test must come first, since value() throws on an entry that is not an object.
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
  // Counts only the midnight text, so other notices sent during the three days do not disturb the
  // tally.
  auto connection = v.notice.connect(
      [&](const std::string& text) { reminders += text == "已过午夜，记得回家宅休息。"; });
  for (int day = 1; day <= 3; ++day) {
    ASSERT_EQ(v.day, day);
    // The clock is a fraction of a day that wraps at midnight, so the next 02:00 is asked for as
    // 1.0 plus the cutoff.
    testing::run_until(v, 1.0 + Calendar::CUTOFF);
    // The step was cut at 02:00 and the player passed out; the day did not change.
    EXPECT_DOUBLE_EQ(v.clock, Calendar::CUTOFF);
    EXPECT_TRUE(engine::get_bool(v.player, "passed_out"));
    EXPECT_EQ(v.day, day);
    // The log is not emptied between days, so exactly one entry a night gives 1, 2, 3, matching
    // the day.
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
  // Starts 0.01 s short of the limit: a full 0.05 s step would overrun by 0.04 s, so the clock
  // must stop on the limit itself.
  v.clock = Calendar::CUTOFF - 0.01 / Calendar::DAY;
  update(v, 0.05);
  EXPECT_DOUBLE_EQ(v.clock, Calendar::CUTOFF);
  EXPECT_TRUE(engine::get_bool(v.player, "passed_out"));
  EXPECT_EQ(count_key(v, "NEWS_PASSED_OUT"), 1);
  // A further step after the pass-out must not log it again.
  update(v, 0.05);
  EXPECT_EQ(count_key(v, "NEWS_PASSED_OUT"), 1);

  // Between 02:00 and dawn (only from a stored village) nothing but the pass-out happens.
  Village late(5);
  // The clock is set back from 04:00 to 02:00, and the untouched grace shows that the countdown
  // did not run in that step.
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
  // The first step ends 0.03 s past midnight, the second 0.08 s past; the reminder must come from
  // the crossing alone. Any notice counts here, so another one sent in these steps would fail the
  // case too.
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
  // Less grace than one step takes: 0.04 - 0.05 must stop at 0, not go negative.
  v.player["grace"] = 0.04;
  update(v, 0.05);
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "grace"), 0.0);
  // One step heals 0.0125, which is 0.25 a second.
  EXPECT_NEAR(engine::get_real(v.player, "hp"), 90.0125, 1e-9);
  v.battle = 1.0;  // no healing during a raid
  update(v, 0.05);
  EXPECT_NEAR(engine::get_real(v.player, "hp"), 90.0125, 1e-9);
}

TEST(FixedStep, ResidentsHealFedAndWoundedAtZero) {
  VillageScope config;
  Village v(5);
  // Each resident is set up before the next is added, and the checks read the list by index, so no
  // reference has to outlive a growing list.
  ResidentRecord& fed = testing::add_resident(v, "甲");
  fed["hp"] = 50.0;
  ResidentRecord& starving = testing::add_resident(v, "乙");
  starving["hp"] = 50.0;
  starving["hunger"] = 0.0;
  ResidentRecord& down = testing::add_resident(v, "丙");
  down["hp"] = 0;
  update(v, 0.05);
  // Healing is 0.24 a second, so one step gives 50.012; the resident with hunger 0 gains nothing.
  EXPECT_NEAR(engine::get_real(v.people[0], "hp"), 50.0 + 0.05 * 0.24, 1e-9);
  EXPECT_DOUBLE_EQ(engine::get_real(v.people[1], "hp"), 50.0);
  EXPECT_EQ(engine::get_text(v.people[2], "status"), "RESIDENT_RECOVERING");
  // The village starts on day 1, so recovery is due two days later.
  EXPECT_EQ(engine::get_int(v.people[2], "recover_day"), 3);
}

TEST(FixedStep, LoopSurvivesARemovedResident) {
  VillageScope config;
  Village v(5);
  testing::add_resident(v, "甲");
  testing::add_resident(v, "乙");
  testing::add_resident(v, "丙");
  // Read before the erase, which moves this resident from index 2 to index 1.
  const auto third = engine::get_int(v.people[2], "id");
  v.people.erase(v.people.begin());  // the roll of the next step holds only ids
  update(v, 0.05);
  ASSERT_EQ(v.people.size(), 2u);
  EXPECT_EQ(engine::get_int(v.people[1], "id"), third);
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
  // Adds 1 for a ranged attack and 0 for any other.
  auto c = v.attack.connect(
      [&](const ResidentRecord&, const ResidentRecord&, bool ranged) { attacks += ranged; });
  update(v, 0.05);
  EXPECT_EQ(engine::get_text(v.people[0], "status"), "RESIDENT_IN_BATTLE");
  EXPECT_EQ(attacks, 1);
  ASSERT_EQ(v.shots.size(), 1u);
  // Taken from the arrow in flight, so the check below holds whatever damage the bow deals.
  const auto damage = engine::get_int(v.shots[0], "damage");
  // Eight steps make 0.40 s, enough for this arrow to land; the hp check also requires that no
  // second hit lands in that time.
  for (int i = 0; i < 8; ++i) update(v, 0.05);  // the arrow lands after 0.35 s
  EXPECT_EQ(engine::get_int(v.enemies[0], "hp"), 20 - damage);
  EXPECT_FALSE(can_sleep(v));
}

}  // namespace
}  // namespace vellmar
