// Calendar: hour and day lengths, dawn, the night's cut-off, seasons and date texts.
#include "game/vellmar/data/calendar.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::Calendar {
namespace {

constexpr double DEFAULT_HOUR = 42.0;
constexpr double DEFAULT_DAWN_HOUR = 6.0;
constexpr double DEFAULT_CUTOFF_HOUR = 2.0;
constexpr std::int64_t DEFAULT_SEASON_DAYS = 28;

double hour_ = DEFAULT_HOUR;
double day_ = 24.0 * DEFAULT_HOUR;
double dawn_ = DEFAULT_DAWN_HOUR / 24.0;
double cutoff_ = DEFAULT_CUTOFF_HOUR / 24.0;
std::int64_t season_days_ = DEFAULT_SEASON_DAYS;

// Non-negative remainder of a by b (b > 0), without overflow for any a.
std::int64_t modulo(std::int64_t a, std::int64_t b) {
  std::int64_t r = a % b;
  return r < 0 ? r + b : r;
}

std::string key_text(const std::array<std::string_view, 4>& keys, std::int64_t index) {
  return engine::tr(keys[static_cast<std::size_t>(modulo(index, 4))]);
}

}  // namespace

const double& HOUR = hour_;
const double& DAY = day_;
const double& DAWN = dawn_;
const double& CUTOFF = cutoff_;
const std::int64_t& SEASON_DAYS = season_days_;

void init() { init(ConfigDB::cfg()); }

void init(const VlGlobalConfig& cfg) {
  hour_ = cfg.hour_seconds;
  day_ = 24.0 * hour_;
  dawn_ = cfg.dawn_hour / 24.0;
  cutoff_ = cfg.cutoff_hour / 24.0;
  // The loader refuses a season shorter than one day; keep the divisions safe regardless.
  season_days_ = std::max<std::int64_t>(1, cfg.season_days);
}

void reset() {
  hour_ = DEFAULT_HOUR;
  day_ = 24.0 * DEFAULT_HOUR;
  dawn_ = DEFAULT_DAWN_HOUR / 24.0;
  cutoff_ = DEFAULT_CUTOFF_HOUR / 24.0;
  season_days_ = DEFAULT_SEASON_DAYS;
}

std::int64_t season(std::int64_t day) {
  return ((std::max<std::int64_t>(day, 1) - 1) / season_days_) % 4;
}

std::int64_t season_day(std::int64_t day) {
  // (day - 1) mod SEASON_DAYS, written so that no day can overflow.
  return modulo(modulo(day, season_days_) - 1, season_days_) + 1;
}

std::string season_name(std::int64_t index) { return key_text(SEASON_KEYS, index); }

std::string fair_name(std::int64_t index) { return key_text(FAIR_KEYS, index); }

std::string date_text(std::int64_t day) {
  std::int64_t year = (std::max<std::int64_t>(day, 1) - 1) / (season_days_ * 4) + 1;
  return engine::format(engine::tr("CLOCK_DATE_LONG"),
                        {year, season_name(season(day)), season_day(day)});
}

double timeline(double clock) { return clock < dawn_ ? clock + 1.0 : clock; }

}  // namespace vellmar::Calendar
