// The town frame's light and weather, the showcase's fast day, and the street triggers over a
// real village: the arrival story west of the gate, the board's introduction and the board.
#include "game/vellmar/town/stage/town_day.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

TEST(TownWeather, NightSunAndTheSeasonsWeather) {
  struct Case {
    const char* when;
    double clock;
    double night;  // < 0: strictly between 0 and 1
  };
  const std::vector<Case> cases{
      {"noon", 0.5, 0.0},         {"05:50", 5.84 / 24, 0.0}, {"18:10", 18.16 / 24, 0.0},
      {"dusk", 19.5 / 24, -1.0},  {"21:30", 21.5 / 24, 1.0}, {"midnight", 0.0, 1.0},
      {"02:30", 2.5 / 24, 1.0},   {"dawn", 4.5 / 24, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const TownWeather w = town_weather(c.clock, 1, 0.0);
    if (c.night < 0) {
      EXPECT_GT(w.night, 0.0);
      EXPECT_LT(w.night, 1.0);
    } else {
      EXPECT_NEAR(w.night, c.night, 1e-12);
    }
    EXPECT_NEAR(w.sun_energy, 0.61 + (0.29 - 0.61) * w.night, 1e-12);
  }
  EXPECT_EQ(town_weather(0.5, 1, 0).sun_color, glm::vec3(1.0f, 239 / 255.0f, 204 / 255.0f));
  EXPECT_EQ(town_weather(0.0, 1, 0).sun_color, glm::vec3(156 / 255.0f, 174 / 255.0f, 213 / 255.0f));
  // Rain in summer and snow in winter: the pasture gets less of the snow, the water none.
  const std::int64_t summer = 1 + Calendar::SEASON_DAYS, winter = 1 + 3 * Calendar::SEASON_DAYS;
  const TownWeather rain = town_weather(0.5, summer, 0.6), snow = town_weather(0.5, winter, 0.6);
  EXPECT_FALSE(rain.winter);
  EXPECT_DOUBLE_EQ(rain.pasture_rain, 0.6);
  EXPECT_DOUBLE_EQ(rain.rainfall, 0.6);
  EXPECT_TRUE(snow.winter);
  EXPECT_DOUBLE_EQ(snow.pasture_rain, 0.6 * 0.44);
  EXPECT_DOUBLE_EQ(snow.rainfall, 0.0);
  // The screen weather: shafts, or more than a trace of rain.
  EXPECT_FALSE(town_weather(0.5, 1, 0.012).screen_weather(false));
  EXPECT_TRUE(town_weather(0.5, 1, 0.0121).screen_weather(false));
  EXPECT_TRUE(town_weather(0.5, 1, 0.0).screen_weather(true));
}

TEST(TownShowcase, ItsDayLastsAnEighteenthAndRollsOver) {
  testing::VillageScope config;
  Village title{1};
  title.clock = 0.42;
  title.day = 3;
  Village played{1};
  const double clock = played.clock;
  const std::int64_t day = played.day;
  // A showcase day is DAY / 18 seconds long, in frames of a sixtieth.
  const double day_seconds = Calendar::DAY / SHOWCASE_PACE;
  const int frames = static_cast<int>(std::round(day_seconds * 60.0));
  for (int i = 0; i < frames; ++i) advance_showcase_clock(title, 1.0 / 60.0);
  EXPECT_EQ(title.day, 4);
  EXPECT_NEAR(title.clock, 0.42, 1e-6);
  advance_showcase_clock(title, 0.0);
  advance_showcase_clock(title, -1.0);
  EXPECT_NEAR(title.clock, 0.42, 1e-6) << "no time, no change";
  EXPECT_EQ(played.clock, clock);
  EXPECT_EQ(played.day, day);
  // The drift stays around the market square.
  for (double s : {0.0, 10.0, 45.0, 300.0}) {
    const MapPoint p = showcase_drift(s);
    EXPECT_LE(std::abs(p.x - 62.5), 3.4);
    EXPECT_LE(std::abs(p.y - 31.0), 1.8);
  }
  EXPECT_NEAR(showcase_drift(0.0).y, 32.8, 1e-12);
}

TEST(TownTriggers, ArrivalStoryBoardIntroductionAndTheBoard) {
  testing::VillageScope config;
  Village v{1};
  v.player["training"] = "guided";
  const MapPoint gate = TownLayout::ARRIVAL;
  struct Case {
    const char* what;
    MapPoint at;
    TownTrigger want;
  };
  const MapPoint board = TownLayout::NOTICE_BOARD;
  const std::vector<Case> cases{
      {"at the gate", gate, TownTrigger::NONE},
      {"a step short of the story", {81.51, 44}, TownTrigger::NONE},
      {"4.5 cells west of the gate", {81.5, 44}, TownTrigger::ARRIVAL_STORY},
      {"at the board, the arrival story first", {board.x + 1, board.y}, TownTrigger::ARRIVAL_STORY},
  };
  for (const Case& c : cases) EXPECT_EQ(town_story_trigger(v, c.at), c.want) << c.what;
  Quests::mark_story_seen(v, ARRIVAL_STORY);
  EXPECT_EQ(town_story_trigger(v, {70, 44}), TownTrigger::NONE);
  EXPECT_EQ(town_story_trigger(v, {board.x + 3.1, board.y}), TownTrigger::BOARD_INTRO);
  EXPECT_EQ(town_story_trigger(v, {board.x + 3.3, board.y}), TownTrigger::NONE);
  Quests::mark_story_seen(v, BOARD_INTRO);
  EXPECT_EQ(town_story_trigger(v, {board.x, board.y}), TownTrigger::NONE);
  // Skipping the lessons skips both stories.
  Village skip{1};
  skip.player["training"] = "skip";
  EXPECT_EQ(town_story_trigger(skip, {60, 44}), TownTrigger::NONE);

  // The board opens by itself in its hours, once the weekly lane exists and until it has opened.
  Village b{1};
  b.day = 400;
  ASSERT_TRUE(Quests::weekly_open(b));
  const MapPoint near{board.x + 2.5, board.y};
  struct Hours {
    double minute;
    bool opens;
  };
  for (const Hours h : {Hours{479.5, false}, Hours{480, true}, Hours{1019.5, true},
                        Hours{1020, false}}) {
    b.clock = h.minute / 1440.0;
    EXPECT_EQ(board_opens(b, near), h.opens) << h.minute;
  }
  b.clock = 0.5;
  EXPECT_FALSE(board_opens(b, {board.x + 2.7, board.y}));
  Quests::record(b, "board_opening");
  EXPECT_FALSE(board_opens(b, near));
}

}  // namespace
}  // namespace vellmar
