// The cash day, the change of day, sleep and rescue, the alarm and the clock's weather queries.
#include "game/vellmar/clock/day.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::hour;
using testing::VillageScope;

// Looks through the whole log, so the entry need not be the newest; entries that are not objects
// are skipped.
bool logged(const Village& v, const std::string& key) {
  for (const auto& entry : v.reports) {
    if (entry.is_object() && engine::get_text(entry, "key") == key) return true;
  }
  return false;
}

// The purse ends at 100 - 9 + 3 + 40 = 134. The two wage bookings net to -6 before the totals are
// taken, so the 3 paid back lowers the expense and does not appear as income.
TEST(CashDay, RowsAreNetPerCategoryAndZeroBooksNothing) {
  VillageScope config(testing::set_global("initial_copper", 100));
  Village v(1);
  // A zero amount must not even create the account.
  cash_change(v, "sales", 0);
  EXPECT_FALSE(v.player.contains("cash_today"));
  cash_change(v, "wages", -9);
  cash_change(v, "wages", 3);
  cash_change(v, "sales", 40);
  // Closing the day has to move this counter into "sold" and erase it, or the next day would start
  // with 12 already sold.
  v.player["dock_sold"] = 12;
  EXPECT_EQ(v.copper, 134);
  close_cash_day(v);
  const auto& y = v.player["cash_yesterday"];
  EXPECT_EQ(y["day"], 1);
  EXPECT_EQ(y["rows"], engine::Value::parse(R"({"sales":40,"wages":-6})"));
  EXPECT_EQ(y["income"], 40);
  EXPECT_EQ(y["expense"], 6);
  EXPECT_EQ(y["sold"], 12);
  EXPECT_FALSE(v.player.contains("cash_today"));
  EXPECT_FALSE(v.player.contains("dock_sold"));

  close_cash_day(v);  // a day without bookings
  EXPECT_EQ(v.player["cash_yesterday"]["rows"], engine::Value::object());
  EXPECT_EQ(v.player["cash_yesterday"]["income"], 0);
  EXPECT_EQ(v.player["cash_yesterday"]["expense"], 0);
}

// The bedtimes sample each branch of the rest share: late evening and midnight in full, 1:00
// halfway down the slope, 2:00 at its bottom. The last case goes to bed at 16:00, which alone
// would restore everything, so its half comes from exhaustion.
TEST(Sleep, StaminaByBedtime) {
  VillageScope config;
  const double full = Homestead::max_stamina();
  struct Case {
    double clock;
    bool exhausted;
    double share;
  } cases[] = {{hour(23), false, 1.0},
               {0.0, false, 1.0},
               {hour(1), false, 0.75},
               {hour(2), false, 0.5},
               {hour(16), true, 0.5}};
  for (const Case& c : cases) {
    // A fresh village for each case, because sleeping moves the day on and clears "exhausted".
    Village v(1);
    v.clock = c.clock;
    v.player["exhausted"] = c.exhausted;
    ASSERT_TRUE(sleep_until_dawn(v));
    EXPECT_DOUBLE_EQ(engine::get_real(v.player, "stamina"), full * c.share) << c.clock;
    EXPECT_EQ(v.day, 2);
    EXPECT_DOUBLE_EQ(v.clock, Calendar::DAWN);
    EXPECT_TRUE(engine::get_bool(v.player, "tutorial_slept"));
    EXPECT_TRUE(logged(v, "NEWS_RESTED"));
  }
}

TEST(Sleep, BedAtFourInTheAfternoonRunsTheEveningFirst) {
  VillageScope config;
  Village v(1);
  std::vector<std::int64_t> evening_days;
  // The slot notes the day at the moment of the signal, so an evening that ran after the change of
  // day would be recorded as 2.
  auto connection = v.evening_passed.connect([&] { evening_days.push_back(v.day); });
  v.clock = hour(16);
  ASSERT_TRUE(sleep_until_dawn(v));
  // The evening of day 1 ran once, before the change of day.
  EXPECT_EQ(evening_days, std::vector<std::int64_t>({1}));
  EXPECT_EQ(v.day, 2);
  // Up to 23:00 of day 2 and to bed: that day's evening ran in the step, not again at bedtime.
  testing::run_until(v, hour(23));
  // From 23:00 to dawn the span no longer holds 18:00, so the single entry for day 2 comes from
  // run_until.
  ASSERT_TRUE(sleep_until_dawn(v));
  EXPECT_EQ(evening_days, std::vector<std::int64_t>({1, 2}));
}

// The three obstacles are set up one after another, each removed before the next, so that every
// refusal has a single cause.
TEST(Sleep, RefusedDuringRaidOrPendingAlarmAndRescueNeedsPassOut) {
  VillageScope config;
  Village v(1);
  v.battle = 3.0;
  EXPECT_FALSE(can_sleep(v));
  EXPECT_FALSE(sleep_until_dawn(v));
  v.battle = 0.0;
  v.player["defense"]["due"] = 1;
  EXPECT_TRUE(can_answer_alarm(v));
  EXPECT_FALSE(sleep_until_dawn(v));
  // The alarm is withdrawn before the board goes up, which leaves the board as the reason for this
  // refusal.
  v.player["defense"]["due"] = 0;
  v.player["defense"]["match"] = {{"wave", 1}};
  EXPECT_FALSE(sleep_until_dawn(v));
  v.player["defense"].erase("match");
  EXPECT_FALSE(sleep_until_dawn(v, true));  // not passed out
  // None of the refused calls may have moved the day.
  EXPECT_EQ(v.day, 1);
}

// A tenth of 300 copper is 30, which the cap cuts to 20, leaving 280.
TEST(Rescue, FeeIsCappedAndTheBillGoesOut) {
  VillageScope config(testing::all_of({testing::set_global("initial_copper", 300),
                                       testing::set_global("rescue_fee_ratio", 0.1),
                                       testing::set_global("rescue_fee_cap", 20)}));
  Village v(1);
  v.clock = Calendar::CUTOFF;
  v.player["passed_out"] = true;
  // No hit points left at the moment of rescue is what makes it a combat rescue, which raises hp
  // to 50.
  v.player["hp"] = 0;
  ASSERT_TRUE(sleep_until_dawn(v, true));
  EXPECT_EQ(v.copper, 280);
  // The fee shows under yesterday because it was booked before the day was closed.
  EXPECT_EQ(v.player["cash_yesterday"]["rows"]["cost"], -20);
  EXPECT_FALSE(engine::get_bool(v.player, "passed_out"));
  EXPECT_EQ(engine::get_int(v.player, "hp"), 50);  // a combat rescue
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "stamina"), Homestead::max_stamina() * 0.5);
}

// Day 14 is also season day 14 of the first season, and no fair visit is recorded for it. The
// grant is therefore for the morning the player wakes up to, 14 + 1 = 15.
TEST(Rescue, MissedFairGrantsAMakeUpDay) {
  VillageScope config;
  Village v(1);
  v.day = 14;
  v.player["passed_out"] = true;
  v.player["hp"] = 40;
  ASSERT_TRUE(sleep_until_dawn(v, true));
  EXPECT_EQ(Quests::count(std::as_const(v), "fair_makeup_day"), 15);
  EXPECT_EQ(engine::get_int(v.player, "hp"), 40);  // a fatigue rescue leaves hp alone
}

TEST(NextDay, SeasonChangeWithersOutOfSeasonCrops) {
  VillageScope config;
  Village v(1);
  v.day = Calendar::SEASON_DAYS;  // last day of spring
  std::string spring_only;
  // Picks from the configured crops one that can grow on day 1 but not on the first day of the
  // next season, so no crop name is fixed here. The assertion after the loop stops the test if
  // there is none.
  for (const std::string& crop : Crops::available(1)) {
    if (!Crops::in_season(crop, v.day + 1)) spring_only = crop;
  }
  ASSERT_FALSE(spring_only.empty());
  v.add_house(Land::index({12, 20}), "farm");
  // This second farm stays without a crop and must not count as withered, so neither argument of
  // the news may read 2.
  v.add_house(Land::index({16, 20}), "farm");
  (*v.house(Land::index({12, 20})))["crop"] = spring_only;
  next_day(v);
  EXPECT_EQ(v.day, Calendar::SEASON_DAYS + 1);
  EXPECT_EQ(engine::get_text(*v.house(Land::index({12, 20})), "crop"), "");
  EXPECT_EQ(v.reports.back()["key"], "NEWS_FIELDS_WITHERED");
  EXPECT_EQ(v.reports.back()["args"], engine::Value::parse("[1,1]"));

  // Jumps to the last day of the second season. With no crop left in the fields, the plain season
  // news appears in place of the withering one.
  v.day = 2 * Calendar::SEASON_DAYS;
  next_day(v);
  EXPECT_EQ(v.reports.back()["key"], "NEWS_SEASON");
  EXPECT_EQ(v.reports.back()["args"], engine::Value::parse("[2]"));
}

// The two fields differ only in their crop, so the batch that ends and the batch that stays are
// told apart by the season alone. Both a crop that stops at the season change and one that
// outlasts it are needed, hence the two assertions.
TEST(NextDay, SeasonChangeEndsOutOfSeasonSowingBatches) {
  VillageScope config;
  Village v(1);
  v.day = Calendar::SEASON_DAYS;  // last day of spring
  std::string spring_only, lasting;
  for (const std::string& crop : Crops::available(v.day)) {
    (Crops::in_season(crop, v.day + 1) ? lasting : spring_only) = crop;
  }
  ASSERT_FALSE(spring_only.empty());
  ASSERT_FALSE(lasting.empty());
  // A worker has fetched the seed for each field but not sown it yet.
  const int gone = Land::index({12, 20});
  const int kept = Land::index({16, 20});
  for (const auto& [site, crop] : {std::pair{gone, spring_only}, std::pair{kept, lasting}}) {
    v.add_house(site, "farm");
    BuildingRecord& field = *v.house(site);
    field["queue"] = engine::Value::array({crop});
    field["batch"] = {{"item", crop}, {"parcels", engine::Value::array()}, {"time", 0.0}};
  }
  next_day(v);
  EXPECT_FALSE(v.house(gone)->contains("batch"));
  EXPECT_TRUE(v.house(kept)->contains("batch"));
  // The fetched seed goes back to the ground at the field rather than vanishing.
  int seeds = 0;
  // Adds up the amounts over all piles, so a seed that was lost and a seed returned twice both
  // fail the check below.
  for (const GroundPileRecord& pile : v.ground_piles) {
    if (engine::get_text(pile, "item") == "seed_" + spring_only) {
      EXPECT_EQ(engine::get_int(pile, "cell"), Land::index(Land::cell(gone)));
      seeds += static_cast<int>(engine::get_int(pile, "amount"));
    }
  }
  EXPECT_EQ(seeds, 1);
  EXPECT_EQ(v.reports.back()["key"], "NEWS_SEASON");  // nothing was growing yet
}

// Follows one alarm from before its due moment, through the answer, to the time after its board is
// gone.
TEST(Alarm, AnswerableFromTheDueMoment) {
  VillageScope config;
  Village v(1);
  EXPECT_EQ(answer_alarm(v), "尚未到集结日");
  v.player["defense"]["due"] = 2;
  // Day and hour both have to be reached: day 1 is too early, so is 11:00 on day 2, and exactly
  // 12:00 counts.
  v.player["defense"]["due_clock"] = hour(12);
  EXPECT_FALSE(can_answer_alarm(v));
  v.day = 2;
  v.clock = hour(11);
  EXPECT_FALSE(can_answer_alarm(v));
  v.clock = hour(12);
  EXPECT_TRUE(can_answer_alarm(v));
  const double before = v.clock;
  update(v, 0.05);  // halted while it can be answered
  // Exact equality is meant, since a halted step must not touch the clock at all.
  EXPECT_EQ(v.clock, before);
  EXPECT_EQ(answer_alarm(v), "城外守军集结");
  EXPECT_TRUE(Defense::match_running(v)) << "answering sets up the raid board";
  EXPECT_FALSE(can_answer_alarm(v)) << "nothing to answer while the board is open";
  // An emptied match counts as no board, so the alarm, still due, can be answered again. On day 3
  // even 7:00 is late enough, although the due hour is 12:00, because the due day has passed.
  v.player["defense"]["match"] = nlohmann::json::object();
  v.day = 3;
  v.clock = hour(7);
  EXPECT_TRUE(can_answer_alarm(v));
}

TEST(Weather, RainStrengthIsZeroInWinterAndCalendarSecondsCountTheSmallHours) {
  VillageScope config;
  Village v(1);
  v.clock = hour(1);
  // The small hours belong to the end of the day already running, so 1:00 counts as 25 hours into
  // it, not as one.
  EXPECT_DOUBLE_EQ(calendar_seconds(v), (1.0 + hour(1)) * Calendar::DAY);
  // Block 0 always rains: somewhere in the first four hours it is wet, outside winter.
  double wettest = 0.0;
  // Sampled every three minutes on day 1. Only the wettest moment has to be above zero, because
  // single samples may be dry.
  for (double h = 6; h < 10; h += 0.05) {
    v.clock = hour(h);
    EXPECT_DOUBLE_EQ(rain_strength(v), precipitation_strength(v));
    wettest = std::max(wettest, rain_strength(v));
  }
  EXPECT_GT(wettest, 0.0);
  // Covers each day of the fourth season at half-hour steps. Only rain_strength is held to zero
  // here; precipitation_strength is not checked.
  for (std::int64_t d = 3 * Calendar::SEASON_DAYS + 1; d <= 4 * Calendar::SEASON_DAYS; ++d) {
    v.day = d;
    for (double h = 6; h < 24; h += 0.5) {
      v.clock = hour(h);
      EXPECT_EQ(rain_strength(v), 0.0);
    }
  }
}

// Three hits in a row: one that brings the player down, one that falls into the grace left by the
// first, and one with the last argument set.
TEST(Hurt, PlayerIsCarriedHomeAndGraceProtects) {
  VillageScope config;
  Village v(1);
  v.player["hp"] = 10;
  v.player["x"] = 20.0;
  // A hit of 30 on 10 hit points is more than the player has. He ends with 50 and a grace of 6
  // rather than at zero.
  hurt(v, v.player, 30);
  EXPECT_EQ(engine::get_int(v.player, "hp"), 50);
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "grace"), 6.0);
  EXPECT_TRUE(logged(v, "NEWS_RESCUED"));
  hurt(v, v.player, 30);  // grace
  EXPECT_EQ(engine::get_int(v.player, "hp"), 50);
  // Without clearing the grace the third hit would be ignored like the second.
  v.player["grace"] = 0.0;
  v.player["hp"] = 5;
  // With the last argument true the player is left passed out, which is the state sleep_until_dawn
  // requires for a rescue.
  hurt(v, v.player, 30, true);
  EXPECT_TRUE(engine::get_bool(v.player, "passed_out"));
}

}  // namespace
}  // namespace vellmar
