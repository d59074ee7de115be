// Weather: stateless rain windows from a seed, four-hour blocks and the month's rainfall.
#pragma once

#include <cstdint>
#include <vector>

#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar::Weather {

// A rain window in seconds from the beginning of its block; a dry block has (PERIOD, PERIOD).
struct Window {
  double start = 0.0;
  double end = 0.0;
};

// Fade in and out of a rain window, in seconds of game time.
inline constexpr double FADE = 6.0;
// Configured values, read-only. Until init() runs: 168 s, 252 s and no monthly rainfall.
extern const double& PERIOD;   // length of a block: four game hours
extern const double& OPENING;  // calendar time of the first dawn, where block 0 begins
extern const std::vector<double>& MONTHLY_MM;  // rainfall of months 0..11 in millimetres

// Copies the values from the calendar and the global record (ConfigDB::cfg() by default).
// Run once after the configuration has loaded and after Calendar::init().
void init();
void init(const VlGlobalConfig& cfg);
// Back to the values in force before init() (tests).
void reset();

// The rain window of a block. Block 0 always rains; a month without a configured rainfall
// counts as 0 mm.
Window window(std::int64_t seed, std::int64_t block);
// Rain strength 0..1 at a calendar time ((day - 1 + timeline(clock)) * DAY seconds).
double strength(std::int64_t seed, double time);
// True when a rain window overlaps (time, time + length); for length <= 0, strength(time) > 0.
bool precipitates_during(std::int64_t seed, double time, double length);

}  // namespace vellmar::Weather
