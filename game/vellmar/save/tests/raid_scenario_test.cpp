// A village at work reaches its first raid alarm, halts on the raid's day, fights it with three
// defenders, settles and goes on; the next raid, undefended, breaches. Every stage survives a save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/raid_script.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// The village saved, decoded with every check and installed in a fresh village keeps its raid
// state, and saves a section that installs and saves the same again.
void expect_same_after_save(const Village& v, const char* stage) {
  const json section = testing::through_text(testing::section_of(v));
  Village loaded(0);
  ASSERT_EQ(testing::install(loaded, section), engine::Error::OK) << stage;
  EXPECT_EQ(loaded.player["defense"], section["data"]["player"]["defense"]) << stage;
  EXPECT_EQ(loaded.wave, v.wave) << stage;
  EXPECT_EQ(loaded.day, v.day) << stage;
  EXPECT_EQ(loaded.copper, v.copper) << stage;
  const json saved = testing::through_text(testing::section_of(loaded));
  Village again(0);
  ASSERT_EQ(testing::install(again, saved), engine::Error::OK) << stage;
  const json resaved = testing::through_text(testing::section_of(again));
  EXPECT_TRUE(resaved == saved) << stage << ": "
                                << json::diff(saved, resaved).dump().substr(0, 600);
}

bool announced(const Village& v) {
  for (const json& entry : v.reports) {
    if (entry.is_object() && entry.value("key", "") == "FORT_ALARM_ANNOUNCEMENT") return true;
  }
  return false;
}

// Evenings in bed until the morning of `day`.
void sleep_to(Village& v, std::int64_t day) {
  while (v.day < day) {
    testing::run_until(v, testing::hour(19));
    ASSERT_TRUE(sleep_until_dawn(v)) << "day " << v.day;
  }
}

TEST(RaidScenario, AlarmHaltFightSettleAndTheNextRaidUndefended) {
  testing::VillageScope config;
  Village v(7);
  testing::build_mid_village(v);
  expect_same_after_save(v, "before the alarm");

  engine::Value& d = Defense::state(v);
  for (int n = 0; n < 40 && engine::get_int(d, "due") == 0; ++n) sleep_to(v, v.day + 1);
  const std::int64_t due = engine::get_int(d, "due");
  ASSERT_GT(due, 0) << "the village never grew prosperous enough for a raid";
  EXPECT_TRUE(announced(v));
  sleep_to(v, due);

  // The raid's day: the village stands still and nobody sleeps until it is fought.
  testing::run_until(v, testing::hour(12));
  const double halted = v.clock;
  update(v, 0.05);
  EXPECT_EQ(v.clock, halted);
  EXPECT_FALSE(can_sleep(v));
  expect_same_after_save(v, "halted");

  const std::vector<std::int64_t> ids = testing::muster(v);
  ASSERT_EQ(ids.size(), 3u);
  ASSERT_EQ(engine::get_int(d["match"], "turn"), 0);
  EXPECT_EQ(d["match"]["allies"][0]["role"], 2) << "the first defender shoots";
  expect_same_after_save(v, "deployment");

  json copy;
  testing::fight(v, [&](int step) {
    if (step == 1) expect_same_after_save(v, "frame 1");
    if (step == 40) {
      expect_same_after_save(v, "mid-fight");
      copy = testing::through_text(testing::section_of(v));
    }
  });
  ASSERT_EQ(d["match"]["phase"], "report");
  expect_same_after_save(v, "report");

  // A fight continued from the mid-fight save ends the same.
  ASSERT_FALSE(copy.is_null()) << "the fight ended before its fortieth step";
  Village resumed(0);
  ASSERT_EQ(testing::install(resumed, copy), engine::Error::OK);
  testing::fight(resumed);
  EXPECT_EQ(engine::canonical(Defense::state(resumed)["match"]), engine::canonical(d["match"]));

  EXPECT_NE(Defense::settle(v), "");
  EXPECT_EQ(d["pending_report"]["people"].size(), 3u) << "every defender is accounted for";
  EXPECT_EQ(d["due"], due + 14);
  EXPECT_EQ(v.wave, 1);
  expect_same_after_save(v, "settled");
  update(v, 0.05);
  EXPECT_GT(v.clock, halted) << "the clock moves again";

  d.erase("pending_report");  // the report closed
  EXPECT_TRUE(d["last_report"].is_object());
  expect_same_after_save(v, "report closed");
  testing::run_until(v, testing::hour(19));
  ASSERT_TRUE(sleep_until_dawn(v));
  EXPECT_EQ(v.day, due + 1);
  expect_same_after_save(v, "next day");

  sleep_to(v, due + 14);
  testing::run_until(v, testing::hour(9));
  ASSERT_TRUE(can_answer_alarm(v));
  EXPECT_TRUE(testing::muster(v, 0).empty());
  EXPECT_TRUE(d["match"]["allies"].empty());
  testing::fight(v);
  Defense::settle(v);
  EXPECT_FALSE(d["pending_report"]["won"].get<bool>()) << "an undefended gate falls";
  EXPECT_EQ(v.wave, 2);
  expect_same_after_save(v, "breached");
}

}  // namespace
}  // namespace vellmar
