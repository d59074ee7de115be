// Weather: stateless rain windows from a seed, four-hour blocks and the month's rainfall.
#include "game/vellmar/data/weather.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::Weather {
namespace {

// Works out rain on demand from a hash of seed and block number, so no weather has to be stored or
// saved. window() decides whether and when a block rains; strength() and precipitates_during()
// turn a time into block numbers and ask it. The only state is the three values below, which
// init() and reset() replace, so the same seed and time give the same answer as long as the
// configuration stands.
double period_ = 4.0 * 42.0;
double opening_ = 6.0 * 42.0;
std::vector<double> monthly_mm_;

// Share of a block that rains per millimetre of monthly rainfall, scaled to 250 mm.
constexpr double WET_SHARE = 0.29;
constexpr double WINTER_SHARE = 0.065;
// Shortens a window to between 23.04 and 36.96 s, still longer than two 6 s fades, so winter rain
// also reaches full strength.
constexpr double WINTER_DURATION = 0.48;

// floor(x) as an integer, clamped far inside the 64-bit range so that no time can overflow.
std::int64_t floor_int(double x) {
  constexpr double LIMIT = 4.0e18;
  double f = std::floor(x);
  // Written as a negated comparison so that a NaN is caught here too; casting it, or a value out
  // of range, would be undefined.
  if (!(f > -LIMIT)) return static_cast<std::int64_t>(-LIMIT);
  if (!(f < LIMIT)) return static_cast<std::int64_t>(LIMIT);
  return static_cast<std::int64_t>(f);
}

// The early returns also keep a == b from dividing by zero. A quarter of the way gives 0.0625 *
// 2.5 = 0.15625.
double smoothstep(double a, double b, double x) {
  if (x <= a) return 0.0;
  if (x >= b) return 1.0;
  double t = (x - a) / (b - a);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

// These references follow the variables above, so readers see new values as soon as init() or
// reset() has run.
const double& PERIOD = period_;
const double& OPENING = opening_;
const std::vector<double>& MONTHLY_MM = monthly_mm_;

void init() { init(ConfigDB::cfg()); }

void init(const VlGlobalConfig& cfg) {
  period_ = 4.0 * Calendar::HOUR;
  opening_ = Calendar::DAWN * Calendar::DAY;
  monthly_mm_ = cfg.monthly_rain_mm;
}

void reset() {
  period_ = 4.0 * 42.0;
  opening_ = 6.0 * 42.0;
  monthly_mm_.clear();
}

Window window(std::int64_t seed, std::int64_t block) {
  std::uint32_t bits = engine::stable_hash_of({engine::Value(seed), engine::Value(block)});
  // A block is four of the day's 24 hours, so block * PERIOD / DAY is block / 6 exactly.
  std::int64_t day = 1 + block / 6 - (block % 6 < 0 ? 1 : 0);
  std::int64_t season = Calendar::season(day);
  // Splits a season into three months by whole-number division: with 28 days, days 1 to 10 give 0,
  // days 11 to 19 give 1 and the rest 2.
  std::int64_t month = season * 3 + ((Calendar::season_day(day) - 1) * 3) / Calendar::SEASON_DAYS;
  bool winter = season == 3;
  double mm = month < static_cast<std::int64_t>(monthly_mm_.size())
                  ? monthly_mm_[static_cast<std::size_t>(month)]
                  : 0.0;
  double chance = mm / 250.0 * (winter ? WINTER_SHARE : WET_SHARE);
  // At 100 mm outside winter the limit is 1160, so remainders 0 to 1159 rain. Rounding keeps
  // floating-point error from moving that limit.
  if (block != 0 && static_cast<double>(bits % 10000u) >= std::round(chance * 10000.0)) {
    return {period_, period_};
  }
  // Start and length come from shifted bits of the same hash. The latest end is 84 + 77 = 161 s,
  // inside the 168 s block, so callers never need a neighbour's window.
  double start = 42.0 + static_cast<double>((bits >> 8) % 43u);
  double duration = 48.0 + static_cast<double>((bits >> 16) % 30u);
  if (winter) duration *= WINTER_DURATION;
  return {start, start + duration};
}

double strength(std::int64_t seed, double time) {
  double offset = time - opening_;
  std::int64_t block = floor_int(offset / period_);
  Window w = window(seed, block);
  double phase = std::fmod(offset, period_);
  // fmod keeps the sign of the offset: one second before the opening gives -1, which becomes 167,
  // near the end of block -1.
  if (phase < 0.0) phase += period_;
  return smoothstep(w.start, w.start + FADE, phase) *
         (1.0 - smoothstep(w.end - FADE, w.end, phase));
}

bool precipitates_during(std::int64_t seed, double time, double length) {
  if (length <= 0.0) return strength(seed, time) > 0.0;
  double offset = time - opening_;
  double finish = offset + length;
  for (std::int64_t block = floor_int(offset / period_), last = floor_int(finish / period_);
       block <= last; ++block) {
    Window w = window(seed, block);
    double base = static_cast<double>(block) * period_;
    double s = w.start + base;
    double e = w.end + base;
    // A dry block has s == e and is skipped. The strict comparisons keep spans that merely touch a
    // window from counting.
    if (s < e && offset < e && finish > s) return true;
  }
  return false;
}

}  // namespace vellmar::Weather
