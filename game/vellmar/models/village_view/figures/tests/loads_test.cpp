// Handcarts and carried parcels: rolling and creaking, teleports, and the parcel between the
// hands and the bed through a pickup; goods carried without a cart.
#include "game/vellmar/models/village_view/figures/loads.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"

namespace vellmar {
namespace {

class LoadsTest : public ::testing::Test {
 protected:
  LoadsTest() {
    loads.grips = &grips;
    engine::Node3D n;
    figure = world.add(std::move(n));
    loads.attach(world, figure);
    member.yaw = 0.0;
    member.row = 1;
  }
  // Moves the figure to x and syncs one frame.
  bool at(float x, double delta = 0.016) {
    world.set_transform(figure, engine::translation({x, 0.0f, 2.0f}));
    return loads.sync(world, figure, doll, &member, delta);
  }
  engine::Vec3 place(engine::NodeId n) const {
    return engine::translation_of(world.node(n)->transform);
  }
  float scale(engine::NodeId n) const {
    const engine::Mat4& m = world.node(n)->transform;
    return std::hypot(m.m[0], m.m[1], m.m[2]);
  }
  // The fixture's grips: one point a pose row, model units.
  std::vector<engine::Vec3> grips{{0.0f, 0.9f, 0.2f}, {0.0f, 1.0f, 0.3f}, {0.0f, 1.2f, 0.4f}};
  engine::World world;
  Loads loads;
  engine::NodeId figure = 0;
  Puppet doll;
  CrowdMember member;
};

TEST_F(LoadsTest, WheelsCreakEveryStretchRolledButNotOnATeleport) {
  doll.show_cart = true;
  ASSERT_FALSE(at(0.0f));
  // A jump of a whole unit turns nothing and stays silent.
  EXPECT_FALSE(at(1.0f));
  EXPECT_EQ(loads.wheel_angle(figure), 0.0);
  // A paused frame neither.
  EXPECT_FALSE(at(1.25f, 0.0));
  EXPECT_EQ(loads.wheel_angle(figure), 0.0);
  // Rolled in quarter units: a creak once 1.15 units have gone by, again and again.
  std::vector<int> creaks;
  for (int k = 1; k <= 22; ++k)
    if (at(1.25f + 0.25f * float(k))) creaks.push_back(k);
  EXPECT_EQ(creaks, (std::vector<int>{5, 10, 14, 19}));
  EXPECT_NEAR(loads.wheel_angle(figure), std::fmod(5.5 / Loads::WHEEL_RADIUS, 2.0 * M_PI), 1e-3);
  const engine::Node3D* cart = world.node(loads.handcart(figure));
  EXPECT_TRUE(cart->visible);
  EXPECT_EQ(cart->name, "Handcart");
  EXPECT_NE(cart->mesh, nullptr);
  EXPECT_NE(world.node(loads.wheels(figure)), nullptr);
}

TEST_F(LoadsTest, APickupMovesTheParcelFromTheHandsToTheBed) {
  doll.show_cart = true;
  doll.cargo_kind = "wood";
  doll.cargo_amount = 3;
  doll.record = engine::Value{{"work_action", "pickup"}, {"work_progress", 0.5}};
  at(0.0f);
  const engine::Vec3 hands = grips[1] * Stature::WORLD_SCALE + Loads::HOLD_OFFSET;
  const engine::NodeId parcel = loads.parcel(figure), cart = loads.handcart(figure);
  EXPECT_TRUE(world.node(parcel)->visible);
  EXPECT_EQ(world.node(parcel)->name, "CarriedParcel");
  EXPECT_NEAR(place(parcel).y, hands.y, 1e-5);
  EXPECT_NEAR(place(parcel).z, hands.z, 1e-5);
  EXPECT_NEAR(scale(parcel), 0.68f, 1e-5);
  EXPECT_NEAR(place(cart).x, 0.175f, 1e-5);
  // Done: on the bed at full size, the cart back in place.
  doll.record["work_progress"] = 1.0;
  at(0.0f);
  EXPECT_NEAR(place(parcel).y, Loads::BED.y, 1e-5);
  EXPECT_NEAR(place(parcel).z, Loads::BED.z, 1e-5);
  EXPECT_NEAR(scale(parcel), 0.91f, 1e-5);
  EXPECT_NEAR(place(cart).x, 0.0f, 1e-5);
  // A drop starts on the bed and is in the hands by 0.28.
  doll.record = engine::Value{{"work_action", "drop"}, {"work_progress", 0.3}};
  at(0.0f);
  EXPECT_NEAR(place(parcel).y, hands.y, 1e-5);
}

TEST_F(LoadsTest, GoodsWithoutACartAreHeldAndNeverCreak) {
  doll.cargo_kind = "rice";
  doll.cargo_amount = 2;
  member.yaw = M_PI / 2.0;
  for (int k = 0; k < 30; ++k) EXPECT_FALSE(at(0.1f * float(k)));
  const engine::NodeId parcel = loads.parcel(figure);
  EXPECT_TRUE(world.node(parcel)->visible);
  EXPECT_FALSE(world.node(loads.handcart(figure))->visible);
  EXPECT_NEAR(scale(parcel), 0.68f, 1e-5);
  // Turned to face +x, the hands' forward point lies along x.
  const engine::Vec3 hands = grips[1] * Stature::WORLD_SCALE + Loads::HOLD_OFFSET;
  EXPECT_NEAR(place(parcel).x, hands.z, 1e-5);
  // Mid-blend from the previous row.
  member.previous_row = 0;
  member.transition_left = 0.07;
  at(3.0f);
  const engine::Vec3 before = grips[0] * Stature::WORLD_SCALE + Loads::HOLD_OFFSET;
  EXPECT_NEAR(place(parcel).y, (before.y + hands.y) / 2.0f, 1e-5);
  // Nothing carried: nothing shown.
  doll.cargo_amount = 0;
  at(3.1f);
  EXPECT_FALSE(world.node(parcel)->visible);
}

TEST_F(LoadsTest, HandsFollowTheGripsBetweenRows) {
  EXPECT_NEAR(loads.hands(0.5).y, 0.95f * Stature::WORLD_SCALE, 1e-5);
  EXPECT_NEAR(loads.hands(-3.0).y, 0.9f * Stature::WORLD_SCALE, 1e-5);
  EXPECT_NEAR(loads.hands(9.0).y, 1.2f * Stature::WORLD_SCALE, 1e-5);
  loads.grips = nullptr;
  EXPECT_EQ(loads.hands(1.0).y, 0.0f);
}

}  // namespace
}  // namespace vellmar
