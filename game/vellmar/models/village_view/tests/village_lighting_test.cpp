// The clock's light, the fog, the sun shafts and the rain of the village view.
#include "game/vellmar/models/village_view/village_lighting.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vellmar {
namespace {

// The clock runs from 0 to 1 over a day, with 0 at midnight, 0.25 at dawn and 0.5 at noon. One
// pair of lights goes through all three in turn, so each apply must undo what the one before it
// set.
TEST(VillageLightingTest, DawnAndMidnight) {
  engine::World world;
  // Both lights exist before the references are taken, as growing the list later could leave them
  // dangling.
  world.lights.resize(2);
  engine::DirectionalLight& sun = world.lights[0];
  engine::DirectionalLight& moon = world.lights[1];
  VillageLighting::studio(world.environment, sun);
  // The sun is set up first because the moon is expected to match its pancake value.
  VillageLighting::add_moon(moon, sun);
  EXPECT_FLOAT_EQ(sun.max_distance, 36.0f);
  EXPECT_FLOAT_EQ(moon.shadow_opacity, 0.36f);
  EXPECT_FLOAT_EQ(moon.pancake, sun.pancake);

  const OutdoorLight dawn = VillageLighting::light_at(0.25);
  // Daylight and night are not complements: at dawn daylight is 0.5 while night is already 0.
  EXPECT_NEAR(dawn.daylight, 0.5, 1e-9);
  EXPECT_NEAR(dawn.night, 0.0, 1e-9);
  EXPECT_NEAR(dawn.sun_from.x, 1.0, 1e-6);
  EXPECT_NEAR(dawn.sun_from.y, 0.19, 1e-6);
  EXPECT_NEAR(dawn.sun_from.z, -0.37, 1e-6);
  VillageLighting::apply(dawn, 0.0, sun, moon, world.environment);
  EXPECT_TRUE(sun.enabled);
  // Half of the full 0.61, since daylight is 0.5.
  EXPECT_NEAR(sun.energy, 0.305, 1e-5);
  // The light points from the sun toward the ground.
  EXPECT_LT(sun.direction.y, 0.0f);
  EXPECT_LT(sun.direction.x, 0.0f);

  const OutdoorLight midnight = VillageLighting::light_at(0.0);
  EXPECT_NEAR(midnight.night, 1.0, 1e-9);
  EXPECT_NEAR(midnight.daylight, 0.0, 1e-9);
  // With no rain, apply hands back the night amount, here 1.
  EXPECT_NEAR(VillageLighting::apply(midnight, 0.0, sun, moon, world.environment), 1.0, 1e-9);
  EXPECT_FALSE(sun.enabled);
  EXPECT_TRUE(moon.enabled);
  EXPECT_NEAR(moon.energy, 0.23, 1e-6);
  EXPECT_NEAR(world.environment.ambient.b, engine::Color::rgb8(0x7390BC).b, 1e-5);

  // Noon: full daylight, the moon gone; rain dims the sun and its shadows.
  const OutdoorLight noon = VillageLighting::light_at(0.5);
  VillageLighting::apply(noon, 1.0, sun, moon, world.environment);
  EXPECT_FALSE(moon.enabled);
  // Full rain leaves 55 percent of the noon energy: 0.61 * 0.55 = 0.3355.
  EXPECT_NEAR(sun.energy, 0.61 * 0.55, 1e-5);
  EXPECT_NEAR(sun.shadow_opacity, 0.29, 1e-5);
}

TEST(VillageLightingTest, FogFollowsDepthWetAndNight) {
  struct Case {
    double depth, wet, night, begin, end, density;
  };
  const double d = VillageLighting::FOG_DEPTH;
  // Full wet brings the fog's begin 4.6 nearer and its end 13 nearer, and raises the density from
  // 0.3 to 0.62. In the last row 2.0 - 4.0 gives -2.0, so the floor of 0.9 applies, while the end
  // is still 2.0 + 16.0 = 18.0.
  const Case cases[] = {
      {d, 0.0, 0.0, d + 0.6, d + 29.0, 0.3},
      {d, 1.0, 0.0, d - 4.0, d + 16.0, 0.62},
      {2.0, 1.0, 3.0, 0.9, 18.0, 0.62},  // begin never under 0.9; night clamps
  };
  for (const Case& c : cases) {
    engine::Environment env;
    VillageLighting::configure_fog(env, c.depth, c.wet, c.night);
    EXPECT_TRUE(env.fog.enabled);
    EXPECT_NEAR(env.fog.begin, c.begin, 1e-4);
    EXPECT_NEAR(env.fog.end, c.end, 1e-4);
    EXPECT_NEAR(env.fog.density, c.density, 1e-5);
    EXPECT_FLOAT_EQ(env.fog.curve, 1.45f);
  }
  engine::Environment night;
  VillageLighting::configure_fog(night, d, 0.0, -1.0);  // before the first frame: as by day
  EXPECT_NEAR(night.fog.color.r, engine::Color::rgb8(0xADC2B2).r, 1e-5);
}

TEST(VillageLightingTest, ShaftsAndRain) {
  SunShafts shafts;
  EXPECT_FALSE(shafts.update_light(0.0, 0.0));   // midnight
  // At the same noon clock the shafts go out somewhere between 0.1 and 0.24 of rain.
  EXPECT_FALSE(shafts.update_light(0.5, 0.24));  // heavy rain
  EXPECT_TRUE(shafts.update_light(0.5, 0.1));
  EXPECT_TRUE(shafts.update_light(0.5, 0.0));
  // Strength and direction come from the latest update_light call, the dry noon one.
  EXPECT_NEAR(shafts.strength, 1.0, 1e-6);
  EXPECT_NEAR(shafts.direction.x, 0.0, 1e-6);  // noon: straight down
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 15.91f;
  cam.position = {20, 20, 20};
  shafts.align_camera(cam, 16.0f / 9.0f, {0, 0, 0});
  EXPECT_NEAR(shafts.view_span.y, 15.91, 1e-4);
  // The camera's height sets the vertical span and the aspect widens it: 15.91 * 16 / 9 is about
  // 28.28.
  EXPECT_NEAR(shafts.view_span.x, 15.91 * 16.0 / 9.0, 1e-3);

  engine::World world;
  Rain rain;
  rain.build(world, 0, nullptr);
  const engine::Node3D* n = world.node(rain.node);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->multimesh->capacity(), Rain::STREAKS);
  EXPECT_FALSE(n->visible);
  EXPECT_EQ(n->layers, engine::LAYER_OVERLAYS);
  rain.update_at(world, {3, 0, 4}, 1.0, 0.012, false);
  EXPECT_FALSE(world.node(rain.node)->visible);
  rain.update_at(world, {3, 0, 4}, 1.0, 0.5, true);
  EXPECT_TRUE(world.node(rain.node)->visible);
  // Snow draws fewer streaks from the same multimesh, and clearing the flag brings back the full
  // count.
  EXPECT_EQ(world.node(rain.node)->multimesh->drawn_count(), Rain::SNOW_STREAKS);
  rain.update_at(world, {3, 0, 4}, 1.0, 0.5, false);
  EXPECT_EQ(world.node(rain.node)->multimesh->drawn_count(), Rain::STREAKS);
  // The streaks spread over 24 x 24 units around the aim, the same in every run.
  Rain again;
  engine::World other;
  again.build(other, 0, nullptr);
  const auto& a = world.node(rain.node)->multimesh->transforms();
  const auto& b = other.node(again.node)->multimesh->transforms();
  // Element 12 is the x offset, at most half of 24 either way. The first rain has been moved to an
  // aim at x = 3 and the second only built, so equal values also show that the aim does not shift
  // the single streaks.
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].m[12], b[i].m[12]);
    EXPECT_LE(std::abs(a[i].m[12]), 12.0f);
  }
}

}  // namespace
}  // namespace vellmar
