// The town's light, weather, showcase clock and street triggers.
#include "game/vellmar/town/stage/town_day.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/value.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {

namespace {
const glm::vec3 NOON_SUN{1.0f, 0xef / 255.0f, 0xcc / 255.0f};    // "#ffefcc"
const glm::vec3 NIGHT_SUN{0x9c / 255.0f, 0xae / 255.0f, 0xd5 / 255.0f};  // "#9caed5"
constexpr std::int64_t WINTER = 3;
// In winter the pasture gets 44 percent of the precipitation strength.
constexpr double WINTER_PASTURE = 0.44;

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool trained(const Village& v) { return engine::get_text(v.player, "training") != "skip"; }
}  // namespace

TownWeather town_weather(double clock, std::int64_t day, double precipitation) {
  TownWeather w;
  // The cosine is 1 at midnight and -1 at noon, so night is full from about 21:25 to 02:35 and
  // gone between about 05:49 and 18:11.
  w.night = land_math::smoothstep(0.05, 0.78, std::cos(clock * 2.0 * std::numbers::pi));
  w.sun_energy = land_math::lerp(0.61, 0.29, w.night);
  w.sun_color = NOON_SUN + (NIGHT_SUN - NOON_SUN) * static_cast<float>(w.night);
  w.season = Calendar::season(day);
  w.winter = w.season == WINTER;
  w.precipitation = precipitation;
  // A winter strength of 0.5 gives the pasture 0.22 and the water 0, while precipitation stays 0.5
  // for the screen weather.
  w.pasture_rain = w.winter ? precipitation * WINTER_PASTURE : precipitation;
  w.rainfall = w.winter ? 0.0 : precipitation;
  return w;
}

TownWeather town_weather(const Village& village) {
  return town_weather(village.clock, village.day, precipitation_strength(village));
}

void advance_showcase_clock(Village& village, double dt) {
  if (dt <= 0.0) return;
  village.clock += dt / Calendar::DAY * SHOWCASE_PACE;
  // A loop, since one long step can cross several midnights: 2.2 becomes 0.2 two days later.
  // Exactly 1.0 stays until the next step.
  while (village.clock > 1.0) {
    village.clock -= 1.0;
    ++village.day;
  }
}

// The two rates differ, so the path is no plain ellipse; it starts at (62.5, 32.8) and stays
// within 3.4 by 1.8 of the square.
MapPoint showcase_drift(double s) {
  return {SHOWCASE_SQUARE.x + 3.4 * std::sin(0.07 * s),
          SHOWCASE_SQUARE.y + 1.8 * std::cos(0.055 * s)};
}

// Only reads the village, so a trigger repeats each call until its story counts as seen. The
// arrival story wins when both hold.
TownTrigger town_story_trigger(const Village& village, MapPoint position) {
  if (!trained(village)) return TownTrigger::NONE;
  if (position.x <= ARRIVAL_STORY_X && !Quests::story_seen(village, ARRIVAL_STORY)) {
    return TownTrigger::ARRIVAL_STORY;
  }
  if (distance(position, TownLayout::NOTICE_BOARD) < BOARD_INTRO_REACH &&
      !Quests::story_seen(village, BOARD_INTRO)) {
    return TownTrigger::BOARD_INTRO;
  }
  return TownTrigger::NONE;
}

bool board_opens(const Village& village, MapPoint position) {
  // Rounded down to a whole minute: 0.34 gives 489, which is 08:09.
  const int minute = static_cast<int>(std::floor(village.clock * 1440.0));
  return distance(position, TownLayout::NOTICE_BOARD) < BOARD_REACH && Quests::weekly_open(village) &&
         Quests::count(village, "board_opening") == 0 && minute >= BOARD_FIRST_MINUTE &&
         minute < BOARD_LAST_MINUTE;
}

}  // namespace vellmar
