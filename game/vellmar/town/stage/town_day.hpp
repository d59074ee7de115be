// The town's frame, as far as it follows the village's clock: light and weather, the showcase's
// fast day and drift, and the story and board triggers of a walk through the streets.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Village;

// Light and weather for one town frame.
struct TownWeather {
  double night = 0.0;       // "village_night": 0 by day, 1 in the dead of night
  double sun_energy = 0.61;
  glm::vec3 sun_color{1.0f};
  std::int64_t season = 0;
  bool winter = false;
  double precipitation = 0.0;
  double pasture_rain = 0.0;  // what the pasture's weather gets
  double rainfall = 0.0;      // the water's "rainfall": none in winter, snow does not ripple
  // The screen weather lies over the picture while sun shafts are lit or it rains or snows.
  bool screen_weather(bool shafts_lit) const { return shafts_lit || precipitation > 0.012; }
};

// `clock` is the fraction of the day (0 at midnight).
TownWeather town_weather(double clock, std::int64_t day, double precipitation);
TownWeather town_weather(const Village& village);

// The title's showcase: its own village's clock runs 18 times faster than play, with the day
// rolling over past midnight.
inline constexpr double SHOWCASE_PACE = 18.0;
inline constexpr MapPoint SHOWCASE_SQUARE{62.5, 31.0};
void advance_showcase_clock(Village& village, double dt);
// Where the showcase's view drifts around the market square, `seconds` into its clock.
MapPoint showcase_drift(double seconds);

// What a step in the streets sets off (the first that holds ends the frame; the board opens
// without ending it).
enum class TownTrigger { NONE, ARRIVAL_STORY, BOARD_INTRO };
inline constexpr std::string_view ARRIVAL_STORY = "S02";
inline constexpr std::string_view BOARD_INTRO = "board_intro";
inline constexpr double ARRIVAL_STORY_X = 81.5;
inline constexpr double BOARD_INTRO_REACH = 3.2, BOARD_REACH = 2.6;
inline constexpr int BOARD_FIRST_MINUTE = 480, BOARD_LAST_MINUTE = 1020;  // [first, last)
TownTrigger town_story_trigger(const Village& village, MapPoint position);
// The weekly board opens by itself for a player standing at it during its hours.
bool board_opens(const Village& village, MapPoint position);

}  // namespace vellmar
