// Weather: rain windows of four-hour blocks, strengths with fades, and spans of time.
#include "game/vellmar/data/weather.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

using testing::ConfigScope;
using testing::set_global;

// Checks the rain windows, the fades and the queries over spans of time. Most tests give all
// twelve months the same rainfall, so that only the season and the hash decide whether a block is
// wet. With 0 mm block 0 is the only wet one, which gives the span tests a single known window.
nlohmann::json every_month(double mm) { return nlohmann::json(std::vector<double>(12, mm)); }

// Hashes the same two values in the same order as Weather::window(), so a test can predict the
// draw of a block.
std::uint32_t bits_of(std::int64_t seed, std::int64_t block) {
  return engine::stable_hash_of({engine::Value(seed), engine::Value(block)});
}

// A wet window ends at 84 + 77 = 161 s at the latest, before PERIOD, so it cannot be mistaken for
// the dry marker.
bool dry(const Weather::Window& w) {
  return w.start == Weather::PERIOD && w.end == Weather::PERIOD;
}

TEST(Weather, ValuesFollowTheCalendar) {
  ConfigScope scope;
  // A game hour lasts 42 s: four of them make 168, and the six before dawn make 252.
  EXPECT_EQ(Weather::PERIOD, 168.0);
  EXPECT_EQ(Weather::OPENING, 252.0);
  EXPECT_EQ(Weather::FADE, 6.0);
  EXPECT_EQ(Weather::MONTHLY_MM.size(), 12u);
}

TEST(Weather, BlockZeroAlwaysRainsEvenInADryMonth) {
  ConfigScope scope(set_global("monthly_rain_mm", every_month(0.0)));
  for (std::int64_t seed : {0, 1, 7, 12345, 2147483647}) {
    Weather::Window w = Weather::window(seed, 0);
    EXPECT_FALSE(dry(w)) << seed;
    // The start is 42 plus 0 to 42, the length 48 plus 0 to 29. Block 0 lies outside winter, so
    // its length is not shortened.
    EXPECT_GE(w.start, 42.0);
    EXPECT_LE(w.start, 84.0);
    EXPECT_GE(w.end - w.start, 48.0);
    EXPECT_LE(w.end - w.start, 77.0);
    for (std::int64_t block = 1; block < 40; ++block)
      EXPECT_TRUE(dry(Weather::window(seed, block)));
  }
}

TEST(Weather, RainThresholdsInSummerAndWinter) {
  ConfigScope scope(set_global("monthly_rain_mm", every_month(100.0)));
  struct Case {
    const char* season;
    std::int64_t first_block;  // six blocks a day, 28-day seasons
    std::uint32_t threshold;
    double longest;
  };
  // The thresholds are 100 / 250 * 0.29 * 10000 = 1160 and 100 / 250 * 0.065 * 10000 = 260. The
  // longest window is 77 s, cut to 36.96 s in winter.
  const Case cases[] = {{"summer", 28 * 6, 1160, 77.0}, {"winter", 84 * 6, 260, 77.0 * 0.48}};
  for (const Case& c : cases) {
    int wet = 0, dry_blocks = 0;
    for (std::int64_t block = c.first_block; block < c.first_block + 28 * 6; ++block) {
      Weather::Window w = Weather::window(99, block);
      bool rains = bits_of(99, block) % 10000u < c.threshold;
      EXPECT_EQ(!dry(w), rains) << c.season << " block " << block;
      if (rains) {
        ++wet;
        // The tolerance covers the rounding of a fractional winter length that was added to the
        // start and is subtracted again here.
        EXPECT_LE(w.end - w.start, c.longest + 1e-9) << c.season;
        EXPECT_LT(w.end, Weather::PERIOD);
      } else {
        ++dry_blocks;
      }
    }
    EXPECT_GT(dry_blocks, 0) << c.season;
  }
  // Over many blocks of a summer month both outcomes occur.
  int wet = 0;
  for (std::int64_t block = 28 * 6; block < 56 * 6; ++block) wet += !dry(Weather::window(5, block));
  EXPECT_GT(wet, 0);
}

TEST(Weather, StrengthFadesInAndOut) {
  ConfigScope scope;
  const std::int64_t seed = 4242;
  Weather::Window w = Weather::window(seed, 0);
  double t0 = Weather::OPENING;
  EXPECT_EQ(Weather::strength(seed, t0 + w.start), 0.0);
  // Halfway through the 6 s fade t is 0.5, and 0.5 * 0.5 * (3 - 2 * 0.5) is 0.5 again.
  EXPECT_DOUBLE_EQ(Weather::strength(seed, t0 + w.start + 3.0), 0.5);
  EXPECT_EQ(Weather::strength(seed, t0 + w.start + 6.0), 1.0);
  EXPECT_EQ(Weather::strength(seed, t0 + (w.start + w.end) / 2.0), 1.0);
  EXPECT_EQ(Weather::strength(seed, t0 + w.end - 6.0), 1.0);
  EXPECT_DOUBLE_EQ(Weather::strength(seed, t0 + w.end - 3.0), 0.5);
  EXPECT_EQ(Weather::strength(seed, t0 + w.end), 0.0);
  EXPECT_EQ(Weather::strength(seed, t0 + 1.0), 0.0);  // before the window opens
}

TEST(Weather, DryBlocksAreDryThroughout) {
  ConfigScope scope(set_global("monthly_rain_mm", every_month(0.0)));
  // Covers blocks 1 and 2. Steps of 0.5 are exact in binary, so t does not drift.
  for (double t = Weather::OPENING + Weather::PERIOD; t < Weather::OPENING + 3 * Weather::PERIOD;
       t += 0.5) {
    EXPECT_EQ(Weather::strength(1, t), 0.0) << t;
  }
}

TEST(Weather, SpansOfTime) {
  ConfigScope scope(set_global("monthly_rain_mm", every_month(0.0)));
  const std::int64_t seed = 77;
  Weather::Window w = Weather::window(seed, 0);
  double s = Weather::OPENING + w.start, e = Weather::OPENING + w.end;
  // Length 0 asks about the moment itself.
  for (double t : {s, s + 1.0, (s + e) / 2, e, e + 1.0}) {
    EXPECT_EQ(Weather::precipitates_during(seed, t, 0.0), Weather::strength(seed, t) > 0.0) << t;
  }
  EXPECT_FALSE(Weather::precipitates_during(seed, s - 10.0, 10.0));  // ends exactly at the start
  EXPECT_FALSE(Weather::precipitates_during(seed, e, 30.0));         // begins exactly at the end
  EXPECT_TRUE(Weather::precipitates_during(seed, s - 10.0, 10.001));
  EXPECT_TRUE(Weather::precipitates_during(seed, e - 0.001, 30.0));
  // This span reaches from block 1 to the first instant of block 6, so the block that always rains
  // is not among them.
  EXPECT_FALSE(
      Weather::precipitates_during(seed, Weather::OPENING + Weather::PERIOD, 5 * Weather::PERIOD));
  // A span over several blocks counts the window of any of them: here the first one.
  EXPECT_TRUE(Weather::precipitates_during(seed, Weather::OPENING - 2 * Weather::PERIOD,
                                           3 * Weather::PERIOD));
}

TEST(Weather, UnconfiguredMonthsCountAsDry) {
  // No ConfigScope here: the two resets bring back the built-in values, and the empty rainfall
  // list makes window() use 0 mm. Block 0 skips the chance test and rains all the same.
  Calendar::reset();
  Weather::reset();
  ASSERT_TRUE(Weather::MONTHLY_MM.empty());
  EXPECT_FALSE(dry(Weather::window(3, 0)));
  EXPECT_TRUE(dry(Weather::window(3, 1)));
}

}  // namespace
}  // namespace vellmar
