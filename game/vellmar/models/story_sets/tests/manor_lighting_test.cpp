// The manor room's light: noon all daylight and midnight all lamplight with their colours, the
// same sun height before and after noon giving the same levels in other tints, the flame's
// threshold, the flicker and its clock, and the two flame meshes.
#include "game/vellmar/models/story_sets/manor_lighting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vellmar {
namespace {

void expect_color(glm::vec4 got, const char* hex) {
  const glm::vec4 want = color_hex(hex);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << hex << " channel " << i;
}
void expect_fill(glm::vec3 got, glm::vec3 want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "channel " << i;
}

TEST(ManorLight, NoonIsAllDaylightAndMidnightAllLamplight) {
  const ManorLight noon = ManorLight::at(0.5);
  EXPECT_NEAR(noon.altitude, 1.0, 1e-12);
  EXPECT_EQ(noon.daylight, 1.0);
  EXPECT_EQ(noon.twilight, 0.0);
  EXPECT_EQ(noon.lamplight, 0.0);
  expect_color(noon.sky_top, "e1ece4");
  expect_color(noon.horizon, "fff0cf");
  expect_fill(noon.room_fill, {0.52f, 0.58f, 0.62f});
  expect_color(noon.ambient, "e4e7e9");
  EXPECT_NEAR(noon.ambient_energy, 0.57, 1e-12);
  expect_color(noon.key, "fff0d6");
  EXPECT_NEAR(noon.key_energy, 0.64, 1e-12);
  EXPECT_FALSE(noon.flame_shown());

  const ManorLight midnight = ManorLight::at(0.0);
  EXPECT_NEAR(midnight.altitude, -1.0, 1e-12);
  EXPECT_EQ(midnight.daylight, 0.0);
  EXPECT_EQ(midnight.twilight, 0.0);
  EXPECT_EQ(midnight.lamplight, 1.0);
  expect_color(midnight.sky_top, "3c506b");
  expect_color(midnight.horizon, "65768c");
  expect_fill(midnight.room_fill, {0.16f, 0.205f, 0.305f});
  expect_color(midnight.ambient, "91a9d0");
  EXPECT_NEAR(midnight.ambient_energy, 0.38, 1e-12);
  expect_color(midnight.key, "a4bfeb");
  EXPECT_NEAR(midnight.key_energy, 0.2, 1e-12);
  EXPECT_TRUE(midnight.flame_shown());
  EXPECT_EQ(ManorLight::flame_width(midnight.lamplight), 1.0) << "burning at full size";
}

TEST(ManorLight, TheSameSunBeforeAndAfterNoonGivesTheSameLevelsInOtherTints) {
  const ManorLight morning = ManorLight::at(0.3), evening = ManorLight::at(0.7);
  EXPECT_TRUE(morning.morning);
  EXPECT_FALSE(evening.morning);
  EXPECT_NEAR(morning.altitude, evening.altitude, 1e-12);
  EXPECT_NEAR(morning.daylight, evening.daylight, 1e-12);
  EXPECT_NEAR(morning.twilight, evening.twilight, 1e-12);
  EXPECT_NEAR(morning.lamplight, evening.lamplight, 1e-12);
  EXPECT_GT(morning.twilight, 0.05) << "a tint to tell apart";
  EXPECT_NEAR(morning.ambient_energy, evening.ambient_energy, 1e-12);
  EXPECT_NEAR(morning.key_energy, evening.key_energy, 1e-12);
  // Morning and evening tints: the key warmer in the evening, the top of the sky bluer.
  EXPECT_NE(morning.key, evening.key);
  EXPECT_NE(morning.sky_top, evening.sky_top);
  EXPECT_NE(morning.horizon, evening.horizon);
  EXPECT_NE(morning.room_fill, evening.room_fill);
  EXPECT_EQ(morning.ambient, evening.ambient) << "the ambient's tint is the same either way";
  EXPECT_GT(morning.key.g, evening.key.g);
}

TEST(ManorLight, TheFlameBurnsOnlyAboveItsThresholdAndFlickers) {
  // Dawn and dusk: the lamp goes out as the sun rises and comes on as it sets.
  int changes = 0;
  bool lit = ManorLight::at(0.0).flame_shown();
  for (int i = 1; i <= 1000; ++i) {
    const bool now = ManorLight::at(i / 1000.0).flame_shown();
    changes += now != lit;
    lit = now;
  }
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(ManorLight::at(0.3).flame_shown());
  EXPECT_TRUE(ManorLight::at(0.2).flame_shown());

  EXPECT_EQ(ManorLight::flutter(0.0), 0.0);
  const double e = 0.37;
  const double f = 0.6 * std::sin(4.7 * e) + 0.26 * std::sin(7.3 * e) + 0.14 * std::sin(2.1 * e);
  EXPECT_NEAR(ManorLight::flutter(e), f, 1e-12);
  EXPECT_NEAR(ManorLight::lamp_energy(1.0, f),
              (0.39 + 0.008 * f) * std::pow(double(ManorSets::ROOM_SCALE), 1.1), 1e-12);
  EXPECT_NEAR(ManorLight::flame_height(0.25, f), (1.0 + 0.08 * f) * 0.5, 1e-12);
  EXPECT_NEAR(ManorLight::flame_lean(f), 0.07 * f, 1e-12);
  EXPECT_EQ(ManorLight::flame_width(0.0), 0.001);
  // The clock wraps at a hundred turns and keeps its place within the turn.
  const double wrapped = ManorLight::advance(ManorLight::FLICKER_WRAP - 0.1, 0.3);
  EXPECT_NEAR(wrapped, 0.2, 1e-9);
  EXPECT_NEAR(ManorLight::flutter(wrapped), ManorLight::flutter(ManorLight::FLICKER_WRAP + 0.2),
              1e-6);
}

TEST(ManorLight, TheCoreFlameIsASmallerPalerCopyOfTheOuter) {
  const Mesh outer = ManorLight::flame_mesh(false), core = ManorLight::flame_mesh(true);
  ASSERT_EQ(outer.surfaces.size(), 1u);
  ASSERT_EQ(core.surfaces.size(), 1u);
  EXPECT_EQ(outer.surfaces[0].material.shader, "lantern_glow");
  const auto& o = outer.surfaces[0].vertices;
  const auto& c = core.surfaces[0].vertices;
  ASSERT_EQ(o.size(), c.size());
  float top = 0.0f, core_top = 0.0f;
  for (std::size_t i = 0; i < o.size(); ++i) {
    top = std::max(top, o[i].position.y);
    core_top = std::max(core_top, c[i].position.y);
    EXPECT_EQ(o[i].color, color_hex("ffbb69"));
    EXPECT_EQ(c[i].color, color_hex("fff2b8"));
  }
  // Cup 0.015, body 0.024 from 0.015, tip 0.027 from 0.039: the point at 0.066.
  EXPECT_NEAR(top, 0.066f, 1e-6);
  EXPECT_NEAR(core_top, 0.066f * 0.54f, 1e-6);
}

}  // namespace
}  // namespace vellmar
