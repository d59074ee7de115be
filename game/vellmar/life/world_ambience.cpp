// Ambient sound: levels per place, the wind and rain formulas, night calls and river closeness.
#include "game/vellmar/life/world_ambience.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Turns the scene's place and weather into four target sound levels and an occasional night call.
// When an update is due, tick has set_location fill a zeroed array in BEDS order, stores it in
// levels and hands it to the bed sink, so a hidden or covered scene sends zeros. Nearness to river
// or sea also quiets the wind. The shared smoothstep clamps, so beyond its edges a level stays at
// exactly 0 or 1.
double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

void WorldAmbience::tick(const AmbienceScene& scene, double delta) {
  until_update -= delta;
  until_call -= delta;
  if (until_update > 0.0) return;
  until_update = UPDATE_SECONDS;
  std::array<double, 4> next{};
  const bool covered =
      scene.staging_terrain || scene.travel_fan_visible || scene.opening_cover_visible;
  const bool opening = scene.play_opening_on_mount && !scene.coastal_watch;
  if (scene.visible && !covered && !opening) {
    // until_update is already reset, so this is checked again after 0.25 s. until_call keeps
    // running down meanwhile, and a call may be due as soon as the page closes.
    if (scene.catalog_open) return;  // the beds keep their last levels
    set_location(scene, next);
  }
  levels = next;
  if (!bed) return;
  for (std::size_t i = 0; i < BEDS.size(); ++i) bed(BEDS[i], levels[i]);
}

void WorldAmbience::set_location(const AmbienceScene& scene, std::array<double, 4>& out) {
  out = {};
  const AmbiencePlace& place = scene.place;
  double water = 0.0, coast = 0.0;
  std::optional<SoundPoint> anchor;
  switch (place.kind) {
    case AmbiencePlace::EXPEDITION:
      if (!place.anchor) return;
      anchor = place.anchor;
      // At the shore or seaward of it the level is 1; 8.5 inland gives 0.5, and 17 or more gives
      // 0.
      coast = place.coastal_floor ? 1.0 - smoothstep(0.0, 17.0, place.inland) : 0.0;
      break;
    case AmbiencePlace::COASTAL_WATCH:
      // No anchor is set here, so the coastal watch never plays a night call.
      coast = place.traveller_z ? smoothstep(-14.0, 9.0, *place.traveller_z) : 0.38;
      break;
    case AmbiencePlace::TOWN: {
      if (place.in_room || !place.anchor) return;
      anchor = place.anchor;
      const double d =
          std::max(place.river_first - place.town_x, place.town_x - place.river_last + 1.0);
      water = 1.0 - smoothstep(0.0, 8.0, d);
      break;
    }
    case AmbiencePlace::VILLAGE:
      if (!scene.sim || !place.anchor) return;
      anchor = place.anchor;
      water = river_level(scene.sim->land, place.village_point);
      break;
    case AmbiencePlace::MANOR:
    case AmbiencePlace::NONE:
      return;
  }
  bool winter = false;
  double rain = 0.0, clock = 0.5;
  if (scene.sim) {
    winter = Calendar::season(scene.sim->day) == 3;
    rain = winter ? 0.0 : precipitation_strength(*scene.sim);
    clock = scene.sim->clock;
  }
  // River or sea at 1 cuts the wind to 0.52, and rain at 1 on top of that to 0.52 * 0.4 = 0.208.
  out[0] = (1.0 - 0.48 * std::max(water, coast)) * (1.0 - 0.6 * rain);
  out[1] = water;
  out[2] = coast;
  out[3] = rain;
  if (until_call > 0.0) return;
  // Redrawn before the conditions are tested, so a refused call waits another 7.5 to 15 s instead
  // of being retried at each update.
  until_call = std::uniform_real_distribution<double>(7.5, 15.0)(rng);
  if (!anchor || winter || rain >= 0.25 || !(clock < 0.19 || clock > 0.8)) return;
  SoundPoint at = *anchor;
  at.x += std::uniform_real_distribution<double>(-5.0, 5.0)(rng);
  at.z += std::uniform_real_distribution<double>(-4.0, 4.0)(rng);
  if (call) call(water > 0.65 ? "frog" : "cricket", at);
}

double WorldAmbience::river_level(const Land& land, MapPoint point) {
  // This is the scan's reach of 6, squared: with no water nearer, the root below is 6 and the
  // result 0.
  double nearest = 36.0;
  const int cx = static_cast<int>(std::lround(point.x)),
            cy = static_cast<int>(std::lround(point.y));
  for (int x = cx - 6; x <= cx + 6; ++x) {
    for (int y = cy - 6; y <= cy + 6; ++y) {
      const int i = Land::index({x, y});
      if (i < 0 || land.ground[static_cast<std::size_t>(i)] != Land::WATER) continue;
      nearest = std::min(nearest, (point.x - x) * (point.x - x) + (point.y - y) * (point.y - y));
    }
  }
  return 1.0 - smoothstep(0.5, 6.0, std::sqrt(nearest));
}

}  // namespace vellmar
