// The clock's weather queries: the timeline in seconds, the rain of the hour, water by a plot.
#include "game/vellmar/village/village_weather.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/weather.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Joins the village's day and clock into one count of seconds and reads precipitation from the
// village's own seed at that moment; rain is the same strength with season 3 taken out. The rice
// queries look at the ground around a plot instead, and the hint uses one wet-or-dry answer for
// both its wording and its days.
double calendar_seconds(const Village& village) {
  return (static_cast<double>(village.day - 1) + Calendar::timeline(village.clock)) * Calendar::DAY;
}

double precipitation_strength(const Village& village) {
  return Weather::strength(village.weather_seed, calendar_seconds(village));
}

double rain_strength(const Village& village) {
  return Calendar::season(village.day) == 3 ? 0.0 : precipitation_strength(village);
}

bool rice_by_water(const Village& village, int site) {
  const MapPoint p = Land::lot_point(site);
  const Cell c{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  // Two cells each way are enough: rounding moves the centre by at most 0.5, so a cell three away
  // has its edge at least 2.0 from the point.
  for (int x = c.x - 2; x <= c.x + 2; ++x) {
    for (int y = c.y - 2; y <= c.y + 2; ++y) {
      if (x < 0 || y < 0 || x >= Land::W || y >= Land::H) continue;
      if (village.land.ground[Land::index({x, y})] != Land::WATER) continue;
      // Distance runs to the water cell's nearest edge, half a unit from its centre, so 2.0
      // between centres counts as 1.5.
      const double dx = std::max(std::abs(p.x - x) - 0.5, 0.0);
      const double dy = std::max(std::abs(p.y - y) - 0.5, 0.0);
      if (std::hypot(dx, dy) <= 1.5) return true;
    }
  }
  return false;
}

std::string rice_plot_hint(const Village& village, int site) {
  const bool wet = rice_by_water(village, site);
  return engine::format(engine::tr(wet ? "RICE_PLOT_WET" : "RICE_PLOT_DRY"),
                        {Crops::days("rice", wet)});
}

}  // namespace vellmar
