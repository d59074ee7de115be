// The beacon in a world: its tower and hidden column, the signal showing and timing the smoke,
// and columns that keep their own time.
#include <gtest/gtest.h>

#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/models/view/coast/beacon_view.hpp"

namespace vellmar::view {
namespace {

// The shader lookup answers 42 for "beacon_smoke" and 7 for any other name, so a check for 42
// proves that a material resolved to the smoke program; no renderer is needed.
ModelMaterials fake_materials() {
  return ModelMaterials([](const std::string& name) -> engine::ShaderId {
                          return name == "beacon_smoke" ? 42 : 7;
                        },
                        [](const std::string&) -> engine::TextureId { return 1; });
}

// `at` throws when the parameter was never set, so a missing signal time fails the test instead of
// reading as zero.
float signal_time(const engine::Material& m) { return m.params.at(coastal_beacon::SIGNAL_TIME).v[0]; }

TEST(BeaconView, TowerStandsWithItsSmokeHiddenUntilLit) {
  engine::World world;
  ModelMaterials materials = fake_materials();
  CoastalBeacon beacon;
  beacon.enter(world, materials);
  const engine::Node3D* tower = world.node(beacon.tower);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(engine::translation_of(tower->transform).x, coastal_beacon::POSITION.x);
  EXPECT_EQ(engine::translation_of(tower->transform).z, coastal_beacon::POSITION.z);
  const engine::Node3D* smoke = world.node(beacon.smoke);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->parent, beacon.tower);
  EXPECT_FALSE(smoke->visible);
  EXPECT_EQ(smoke->shadow, engine::ShadowCasting::OFF);
  // The smoke is the tower's child, so its height here is relative to the tower and equals the
  // lift alone.
  EXPECT_FLOAT_EQ(engine::translation_of(smoke->transform).y, coastal_beacon::SMOKE_LIFT);
  ASSERT_TRUE(smoke->multimesh);
  EXPECT_EQ(smoke->multimesh->capacity(), 39);
  EXPECT_EQ(beacon.smoke_paint->shader, 42u);
  EXPECT_TRUE(beacon.smoke_paint->transparent());
  // The placement data reach the instances unchanged.
  const auto custom = coastal_beacon::smoke_instances();
  // Comparing the first and last channels of the fifth instance catches swapped channels as well
  // as shifted instances.
  EXPECT_FLOAT_EQ(smoke->multimesh->custom()[4].r, custom[4].x);
  EXPECT_FLOAT_EQ(smoke->multimesh->custom()[4].a, custom[4].w);

  // Zero is a lit signal, not an unlit one: the column must show from the first instant.
  beacon.signal_at(0.0);
  EXPECT_TRUE(world.node(beacon.smoke)->visible);
  EXPECT_EQ(signal_time(*beacon.smoke_paint), 0.0f);
  beacon.signal_at(2.25);
  EXPECT_EQ(signal_time(*beacon.smoke_paint), 2.25f);
  beacon.hide_smoke();
  EXPECT_FALSE(world.node(beacon.smoke)->visible);
}

TEST(BeaconView, TwoColumnsKeepTheirOwnTime) {
  engine::World world;
  ModelMaterials materials = fake_materials();
  CoastalBeacon a, b;
  a.enter(world, materials);
  b.enter(world, materials);
  // Both beacons draw on the same materials. If they shared one smoke paint, the second call would
  // overwrite the first and `a` would read 3 instead of 1.
  a.signal_at(1.0);
  b.signal_at(3.0);
  EXPECT_EQ(signal_time(*a.smoke_paint), 1.0f);
  EXPECT_EQ(signal_time(*b.smoke_paint), 3.0f);
  EXPECT_EQ(world.node(a.smoke)->multimesh->custom(), world.node(b.smoke)->multimesh->custom());
  // Incense: a column of its own, streaming pale.
  auto incense = std::make_shared<engine::Material>();
  // These values are set before `make_smoke` receives the material, which must add the program
  // without resetting them.
  incense->set(coastal_beacon::CONTINUOUS, engine::ShaderParam::real(1.0f));
  incense->set(coastal_beacon::PALE, engine::ShaderParam::real(0.82f));
  const engine::NodeId n = CoastalBeacon::make_smoke(world, &materials, incense, 0);
  EXPECT_EQ(incense->params.at(coastal_beacon::PALE).v[0], 0.82f) << "its own values are kept";
  EXPECT_EQ(incense->shader, 42u);
  // This column shows without any signal, unlike the one `enter` leaves hidden.
  EXPECT_TRUE(world.node(n)->visible);
}

}  // namespace
}  // namespace vellmar::view
