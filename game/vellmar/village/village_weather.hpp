// The village's weather and calendar queries: seconds on the timeline, rain and snow, wet plots.
#pragma once

#include <string>

namespace vellmar {
class Village;

// Seconds since the start of day 1 on the clock's timeline.
double calendar_seconds(const Village& village);
double precipitation_strength(const Village& village);
// 0 in winter, when precipitation falls as snow.
double rain_strength(const Village& village);
// A water cell lies within 1.5 cells of the site's lot point.
bool rice_by_water(const Village& village, int site);
// The translated line on how long rice takes on the site's plot: "RICE_PLOT_WET" beside water,
// else "RICE_PLOT_DRY", with the days.
std::string rice_plot_hint(const Village& village, int site);

}  // namespace vellmar
