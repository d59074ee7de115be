// Calendar: hour and day lengths, dawn, the night's cut-off, seasons and date texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar::Calendar {

// Configured values, read-only. Until init() runs they hold 42 s, 1008 s, 0.25, 1/12 and 28.
extern const double& HOUR;    // seconds of one game hour
extern const double& DAY;     // 24 * HOUR
extern const double& DAWN;    // dawn as a fraction of the day
extern const double& CUTOFF;  // the night's cut-off after midnight, fraction of a day
extern const std::int64_t& SEASON_DAYS;

// Start of the evening (18:00) as a fraction of the day; not configurable.
inline constexpr double EVENING = 18.0 / 24.0;
inline constexpr std::array<std::string_view, 4> SEASONS = {"春", "夏", "秋", "冬"};
inline constexpr std::array<std::string_view, 4> SEASON_KEYS = {"CLOCK_SPRING", "CLOCK_SUMMER",
                                                                "CLOCK_AUTUMN", "CLOCK_WINTER"};
inline constexpr std::array<std::string_view, 4> FAIR_KEYS = {"CAL_FAIR_SPRING", "CAL_FAIR_SUMMER",
                                                              "CAL_FAIR_AUTUMN", "CAL_FAIR_WINTER"};

// Copies the configured values from the global record (ConfigDB::cfg() by default). Run once
// after the configuration has loaded, and before Weather::init().
void init();
void init(const VlGlobalConfig& cfg);
// Back to the values in force before init() (tests).
void reset();

// Season 0..3 of a day (day 1 is the first day of spring; days below 1 count as day 1).
std::int64_t season(std::int64_t day);
// Day within its season, 1..SEASON_DAYS (days below 1 are not clamped: day 0 is the last day).
std::int64_t season_day(std::int64_t day);
// Translated names of a season and of its fair; an index outside 0..3 is taken modulo 4.
std::string season_name(std::int64_t index);
std::string fair_name(std::int64_t index);
// "CLOCK_DATE_LONG" filled with the year, the season's name and the day of the season.
std::string date_text(std::int64_t day);
// The clock (fraction of a day) on the day's timeline: before dawn it counts one day later.
double timeline(double clock);

}  // namespace vellmar::Calendar
