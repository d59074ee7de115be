// Calendar: seasons, days of the season, date texts and the day's timeline.
#include "game/vellmar/data/calendar.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

// Checks Calendar's default values, its date arithmetic, its texts in two languages and its
// reading of the global record. Calendar's settings are static and shared between tests, so those
// that rely on the defaults call reset first. The last test changes the configuration through a
// ConfigScope instead and expects values derived from the edited row.
TEST(Calendar, DefaultsBeforeTheConfigurationIsRead) {
  Calendar::reset();
  EXPECT_EQ(Calendar::HOUR, 42.0);
  EXPECT_EQ(Calendar::DAY, 1008.0);
  EXPECT_EQ(Calendar::DAWN, 0.25);
  EXPECT_DOUBLE_EQ(Calendar::CUTOFF, 1.0 / 12.0);
  EXPECT_EQ(Calendar::SEASON_DAYS, 28);
  EXPECT_EQ(Calendar::EVENING, 0.75);
  EXPECT_EQ(Calendar::SEASONS.size(), 4u);
}

TEST(Calendar, SeasonsAndDays) {
  Calendar::reset();
  engine::set_locale("zh_CN");
  engine::add_translation("zh_CN", "CLOCK_DATE_LONG", "%d|%s|%d");
  engine::add_translation("zh_CN", "CLOCK_WINTER", "冬");
  engine::add_translation("zh_CN", "CLOCK_SPRING", "春");
  struct Case {
    std::int64_t day, season, season_day, year;
  };
  // With 28-day seasons, day 85 has 84 days before it, three full seasons, so it opens season 3;
  // day 113 follows 112 days and opens year 2. Days below 1 stay in season 0 of year 1 while the
  // day of the season wraps backwards, so -5 gives 23.
  const Case cases[] = {{1, 0, 1, 1},    {28, 0, 28, 1}, {29, 1, 1, 1}, {85, 3, 1, 1},
                        {112, 3, 28, 1}, {113, 0, 1, 2}, {0, 0, 28, 1}, {-5, 0, 23, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Calendar::season(c.day), c.season) << c.day;
    EXPECT_EQ(Calendar::season_day(c.day), c.season_day) << c.day;
    std::string date = Calendar::date_text(c.day);
    EXPECT_EQ(date.substr(0, date.find('|')), std::to_string(c.year)) << c.day;
  }
  EXPECT_EQ(Calendar::date_text(85), "1|冬|1");
  EXPECT_EQ(Calendar::date_text(113), "2|春|1");
  // Extreme day numbers from a damaged save do not overflow.
  EXPECT_EQ(Calendar::season_day(INT64_MIN), Calendar::season_day(INT64_MIN % 28 + 28 * 4));
}

TEST(Calendar, Timeline) {
  Calendar::reset();
  // A time before dawn belongs to the end of the running day and gets 1 added; dawn itself, 0.25,
  // does not.
  EXPECT_DOUBLE_EQ(Calendar::timeline(0.1), 1.1);
  EXPECT_EQ(Calendar::timeline(0.25), 0.25);
  EXPECT_EQ(Calendar::timeline(0.9), 0.9);
}

TEST(Calendar, NamesFollowTheLanguageAndWrapTheIndex) {
  testing::load_shipped_translations();
  engine::set_locale("en");
  EXPECT_EQ(Calendar::season_name(2), "Autumn");
  EXPECT_EQ(Calendar::fair_name(0), "Spring Sowing Fair");
  // Indexes wrap by four in both directions: 5 names season 1 and -1 names season 3.
  EXPECT_EQ(Calendar::season_name(5), "Summer");
  EXPECT_EQ(Calendar::season_name(-1), "Winter");
  engine::set_locale("zh_CN");
  EXPECT_EQ(Calendar::season_name(2), "秋");
}

TEST(Calendar, TakesItsValuesFromTheGlobalRecord) {
  testing::ConfigScope scope([](std::string_view base, nlohmann::json& rows) {
    if (base != "vl_tbglobalconfig") return;
    rows[0]["hour_seconds"] = 30.0;
    rows[0]["dawn_hour"] = 5.0;
    rows[0]["cutoff_hour"] = 3.0;
    rows[0]["season_days"] = 10;
  });
  EXPECT_EQ(Calendar::HOUR, 30.0);
  EXPECT_EQ(Calendar::DAY, 720.0);
  EXPECT_DOUBLE_EQ(Calendar::DAWN, 5.0 / 24.0);
  EXPECT_DOUBLE_EQ(Calendar::CUTOFF, 3.0 / 24.0);
  EXPECT_EQ(Calendar::season(11), 1);
  // Forty days of 10-day seasons make one full year, so day 41 starts again at season 0.
  EXPECT_EQ(Calendar::season(41), 0);
  EXPECT_EQ(Calendar::season_day(41), 1);
}

}  // namespace
}  // namespace vellmar
