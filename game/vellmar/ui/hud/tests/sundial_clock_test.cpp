// The sundial clock: the ten-minute time and double hour, the date and year, the weather badge,
// language repaints and the dial's thresholds.
#include "game/vellmar/ui/hud/sundial_clock.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

// The locale belongs to the whole process, so each test starts in English with the shipped strings
// loaded, and the destructor puts zh_CN back for whatever test runs next. Expected texts are built
// with engine::tr, so they follow the translation tables. Tests feed readings as clock fraction,
// rain, day and copper.
struct SundialTest : ::testing::Test {
  testing::VillageScope scope;
  SundialClock clock;
  SundialTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
  }
  ~SundialTest() override { engine::set_locale("zh_CN"); }
  static engine::Color time_ink(const SundialClock& c) {
    return c.time_label->theme_color("font_color");
  }
};

TEST_F(SundialTest, TimeMovesInTenMinuteStepsWithItsDoubleHour) {
  struct Case {
    // A fraction of a day, with 0.0 as midnight and 0.5 as noon.
    double clock;
    const char* time;
    const char* hour;
    bool night;
  };
  // Minutes are cut down to the ten, not rounded: 0.9999 of 1440 minutes is 1439.856, which reads
  // 23:50. One double hour spans 23:00 to 00:50 across midnight. Night ink covers 00:00 to 05:50
  // and ends exactly at 0.25, while 23:00 still has day ink. The input 1.5 is not wrapped to noon;
  // it must read 23:00.
  const Case cases[] = {
      {0.5, "12:00", "CLOCK_HOUR_HORSE", false},
      {0.9999, "23:50", "CLOCK_HOUR_RAT", false},
      {23.0 / 24, "23:00", "CLOCK_HOUR_RAT", false},
      {0.0, "00:00", "CLOCK_HOUR_RAT", true},
      {59.0 / 1440, "00:50", "CLOCK_HOUR_RAT", true},
      {1.0 / 24, "01:00", "CLOCK_HOUR_OX", true},
      {350.0 / 1440, "05:50", "CLOCK_HOUR_RABBIT", true},
      {0.25, "06:00", "CLOCK_HOUR_RABBIT", false},
      {1.5, "23:00", "CLOCK_HOUR_RAT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    clock.update_reading({c.clock, 0.0, 5, 0});
    EXPECT_EQ(clock.time_label->text(), c.time);
    EXPECT_EQ(clock.hour_label->text(), engine::tr(c.hour));
    EXPECT_EQ(time_ink(clock), c.night ? SundialClock::NIGHT_INK : SundialClock::DAY_INK);
  }
}

TEST_F(SundialTest, DatesYearsAndWeatherBadges) {
  // The day numbers below rest on this length. Four seasons make 112 days and days count from 1,
  // so day 113 is the first day of year 2. Day 0 must still read as year 1.
  ASSERT_EQ(Calendar::SEASON_DAYS, 28);
  const std::string year1 = engine::format(engine::tr("CLOCK_YEAR"), {1});
  clock.update_reading({0.5, 0.0, 0, 0});
  EXPECT_EQ(clock.year_label->text(), year1);
  clock.update_reading({0.5, 0.0, 1, 0});
  EXPECT_EQ(clock.year_label->text(), year1);
  clock.update_reading({0.5, 0.0, 113, 0});
  EXPECT_EQ(clock.year_label->text(), engine::format(engine::tr("CLOCK_YEAR"), {2}));
  EXPECT_EQ(clock.date_label->text(),
            engine::format(engine::tr("CLOCK_DATE"), {Calendar::season_name(0), 1}));

  struct Weather {
    std::int64_t day;
    double rain;
    int code;
    const char* word;
    engine::Color fill;
  };
  // Day 57 gives (57 - 1) / 28 = 2 and day 85 gives 84 / 28 = 3, the two season indexes used here.
  // Rain of exactly 0.15 still counts as clear, and wet weather turns to snow only in season 3.
  const Weather weathers[] = {
      {85, 0.2, 2, "CLOCK_SNOW", SundialClock::SNOW_BADGE},
      {57, 0.2, 1, "CLOCK_RAIN", SundialClock::RAIN_BADGE},
      {57, 0.15, 0, "CLOCK_CLEAR", SundialClock::SEASON_COLORS[2]},
      {85, 0.15, 0, "CLOCK_CLEAR", SundialClock::SEASON_COLORS[3]},
  };
  for (const Weather& w : weathers) {
    SCOPED_TRACE(w.word);
    clock.update_reading({0.5, w.rain, w.day, 0});
    EXPECT_EQ(clock.weather_code(), w.code);
    EXPECT_EQ(clock.weather_label->text(), engine::tr(w.word));
    EXPECT_EQ(clock.badge_fill, w.fill);
    EXPECT_EQ(clock.dial->is_snow, w.code == 2 ? 1.0f : 0.0f);
  }
  // This reads what the loop's last row left behind, day 85 with clear weather, so reordering the
  // table changes the expected text.
  EXPECT_EQ(clock.card->tooltip_text(),
            engine::format("%s  %s", {Calendar::date_text(85), engine::tr("CLOCK_CLEAR")}));
}

TEST_F(SundialTest, RepaintsOnlyWhatMovedAndTheWholeCardForANewLanguage) {
  clock.update_reading({0.5, 0.0, 3, 40});
  EXPECT_EQ(clock.paints, 3);
  EXPECT_EQ(clock.copper_label->text(), engine::format(engine::tr("SAVE_COPPER"), {40}));
  // 0.5001 is 720.144 minutes, still 12:00, so nothing is painted.
  clock.update_reading({0.5001, 0.0, 3, 40});
  EXPECT_EQ(clock.paints, 3);
  clock.update_reading({0.5001, 0.0, 3, 41});
  EXPECT_EQ(clock.paints, 4);
  // The reading after this is the same as the one before; the new locale alone must cause all
  // three paints, taking the count from 4 to 7.
  engine::set_locale("zh_CN");
  clock.update_reading({0.5001, 0.0, 3, 41});
  EXPECT_EQ(clock.paints, 7);
  EXPECT_EQ(clock.hour_label->text(), engine::tr("CLOCK_HOUR_HORSE"));
}

TEST_F(SundialTest, SmallStepsReachTheDialOnceTheyAddUp) {
  clock.update_reading({0.3, 0.0, 3, 0});
  ASSERT_EQ(clock.dial->hand_overs, 1);
  clock.update_reading({0.3005, 0.0, 3, 0});
  EXPECT_EQ(clock.dial->hand_overs, 1);
  // The step from 0.3005 is as small as the one before it. It gets through because the change is
  // measured from the last value handed over, 0.3, and not from the last reading.
  clock.update_reading({0.3010, 0.0, 3, 0});
  EXPECT_EQ(clock.dial->hand_overs, 2);
  EXPECT_FLOAT_EQ(clock.dial->clock_fraction, 0.301f);
  clock.update_reading({0.3010, 0.03, 3, 0});  // rain past 0.02
  EXPECT_EQ(clock.dial->hand_overs, 3);
  clock.update_reading({0.3010, 0.03, 29, 0});  // a new season
  EXPECT_EQ(clock.dial->hand_overs, 4);
}

}  // namespace
}  // namespace vellmar
