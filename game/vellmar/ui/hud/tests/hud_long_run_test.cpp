// The vital bars and the sundial over ten game hours of the large village at sixty frames a
// second: they repaint exactly when a rounded value, a ten-minute step, the day, the weather or
// the copper moves, however often they are asked.
#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {
namespace {

TEST(HudLongRun, TenHoursOfTheLargeVillagePaintOnlyTheirChanges) {
  testing::VillageScope scope(testing::set_global("prosperity_alarm_min", 1000000000));
  testing::load_shipped_translations();
  Village v(5);
  testing::build_large_village(v);
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.player["stamina"] = 37.5;
  v.player["hp"] = 81.2;
  VitalHud vitals;
  SundialClock clock;
  int vital_changes = 0, clock_changes = 0;
  std::int64_t hp = -999, stamina = -999, minute = -1, day = -1, copper = -1;
  int weather = -1;
  double bank = 0.0;
  const double start = Calendar::timeline(v.clock) + double(v.day);
  const double frame = 1.0 / 60;
  const int frames = int(std::lround(10 * Calendar::HOUR / frame));
  for (int f = 0; f < frames; ++f) {
    bank += frame;
    while (bank >= 0.05 - 1e-9) {
      update(v, 0.05);
      bank -= 0.05;
    }
    const auto h = std::int64_t(std::ceil(engine::get_real(v.player, "hp")));
    const auto s = std::int64_t(std::ceil(engine::get_real(v.player, "stamina")));
    vital_changes += (h != hp) + (s != stamina);
    hp = h, stamina = s;
    const double c = std::clamp(v.clock, 0.0, 1.0), p = precipitation_strength(v);
    const std::int64_t m = std::int64_t(std::floor(c * 144 + 0.00001));
    const int code = Calendar::season(v.day) == 3 && p > 0.15 ? 2 : p > 0.15 ? 1 : 0;
    clock_changes += (m != minute) + (v.day != day || code != weather) + (v.copper != copper);
    minute = m, day = v.day, weather = code, copper = v.copper;
    vitals.update_state(v);
    clock.update_state(v);
  }
  // The village really ran its ten hours.
  EXPECT_NEAR(Calendar::timeline(v.clock) + double(v.day) - start, 10.0 / 24, 1e-3);
  EXPECT_EQ(vitals.paints, vital_changes);
  EXPECT_EQ(clock.paints, clock_changes);
  // Ten hours are sixty ten-minute steps, give or take the first.
  EXPECT_GE(clock.paints, 60);
  EXPECT_LT(clock.paints, frames / 50);
}

}  // namespace
}  // namespace vellmar
