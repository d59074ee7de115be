// The river skiff: oars that move only with a rower or an owner's phase, shipped oars at weight
// 0, a silent light stroke, one rower for good, private oars for a short blade distance, and one
// splash a stroke while the oars are heard.
#include "game/vellmar/models/village_view/river/river_skiff.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Vec3;

class SkiffTest : public ::testing::Test {
 protected:
  // Where a point of an oar pivot's space lies in the world.
  Vec3 on_oar(const Ferry& boat, int i, Vec3 p) const {
    return engine::transform_point(world.global_transform(boat.oars[std::size_t(i)]), p);
  }
  Vec3 blade(const Ferry& boat, int i) const {
    return on_oar(boat, i, {0.0f, 0.0f, Ferry::BLADE_Z * float(2 * i - 1)});
  }
  int count(const char* name) const {
    int n = 0;
    world.each([&](engine::NodeId, const engine::Node3D& node) { n += node.name == name; });
    return n;
  }
  void run(Ferry& boat, double seconds, float dt = 1.0f / 60.0f) {
    for (double t = 0.0; t < seconds; t += dt) {
      boat.process(dt);
      world.update(dt);
    }
  }
  engine::World world;
};

TEST_F(SkiffTest, WithoutARowerTheOarsMoveOnlyWithTheOwnersPhase) {
  Ferry boat(world, 0);
  const Vec3 rest = blade(boat, 0);
  run(boat, 2.0);
  EXPECT_EQ(blade(boat, 0).x, rest.x);
  EXPECT_EQ(blade(boat, 0).z, rest.z);
  // The town boat and the arrival scene drive them at seconds x 4.6.
  const double phase = 1.3 * 4.6;
  Ferry::pose_oars(world, boat.oars, phase);
  const Vec3 driven = blade(boat, 0);
  EXPECT_GT(std::abs(driven.x - rest.x) + std::abs(driven.y - rest.y), 0.1f);
  // Both sides mirror each other across the hull.
  const Vec3 other = blade(boat, 1);
  EXPECT_NEAR(other.x, driven.x, 1e-4f);
  EXPECT_NEAR(other.y, driven.y, 1e-4f);
  EXPECT_NEAR(other.z, -driven.z, 1e-4f);
}

TEST_F(SkiffTest, WeightZeroShipsTheOarsAlongTheHullBladesToTheBow) {
  Ferry boat(world, 0);
  boat.embark_fisher(true);
  boat.stroke_weight = 0.0;
  boat.cycle = 2.0;
  run(boat, 1.0);
  EXPECT_DOUBLE_EQ(boat.cycle, 2.0) << "the cycle stands still";
  for (int i = 0; i < 2; ++i) {
    const Vec3 b = blade(boat, i);
    EXPECT_NEAR(b.x, Ferry::LOCK_X + Ferry::BLADE_Z, 1e-4f);
    EXPECT_NEAR(b.z, float(2 * i - 1) * Ferry::LOCK_Z, 1e-4f);
    EXPECT_NEAR(b.y, Ferry::LOCK_Y, 1e-4f);
  }
}

TEST_F(SkiffTest, OneSplashAndTwoRingsAStrokeOnlyWhileTheOarsAreHeardAndPulled) {
  struct Case {
    double weight;
    bool audible;
    int cues;
  };
  // Ten seconds at 4.2 rad/s pass 6 catches at full weight; at 0.3 or unheard, none sound.
  const Case cases[] = {{1.0, true, 6}, {0.3, true, 0}, {1.0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    Ferry boat(world, 0);
    boat.embark_fisher(true);
    boat.stroke_weight = c.weight;
    boat.audible_oars = c.audible;
    std::vector<std::string> heard;
    int most_rings = 0;
    boat.cue = [&](std::string_view id, engine::NodeId at) {
      EXPECT_EQ(at, boat.node);
      heard.emplace_back(id);
      most_rings = std::max(most_rings, count("FoamRing"));
    };
    for (int k = 0; k < 600; ++k) {
      boat.process(1.0f / 60.0f);
      most_rings = std::max(most_rings, count("FoamRing"));
      world.update(1.0f / 60.0f);
    }
    EXPECT_EQ(int(heard.size()), c.cues);
    for (const std::string& id : heard) EXPECT_EQ(id, "oar");
    EXPECT_EQ(most_rings, c.cues ? 2 : 0) << "two rings a stroke, gone before the next";
  }
}

TEST_F(SkiffTest, AHiddenBoatMakesNoSplash) {
  Ferry boat(world, 0);
  boat.embark_fisher(true);
  boat.audible_oars = true;
  int heard = 0;
  boat.cue = [&](std::string_view, engine::NodeId) { ++heard; };
  world.node(boat.node)->visible = false;
  run(boat, 3.0);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(count("FoamRing"), 0);
}

TEST_F(SkiffTest, ASecondEmbarkChangesNothing) {
  Ferry boat(world, 0);
  const engine::Value look = Village::wharf_merchant_appearance();
  boat.embark_fisher(true, look);
  Actor* first = boat.fisher.get();
  const engine::Value worn = first->appearance;
  const std::size_t nodes = world.node_count();
  boat.embark_fisher(false);
  EXPECT_EQ(boat.fisher.get(), first);
  EXPECT_EQ(boat.fisher->appearance, worn);
  EXPECT_EQ(world.node_count(), nodes);
  EXPECT_EQ(count("Bench"), 1);
}

TEST_F(SkiffTest, TheBoatmanWearsHisOwnLookWhenNoneIsGiven) {
  Ferry boat(world, 0);
  boat.embark_fisher();
  const engine::Value& look = boat.fisher->appearance;
  EXPECT_EQ(engine::get_text(look, "sex"), "M");
  EXPECT_EQ(engine::get_text(look, "outfit"), "Outfit_M02");
  EXPECT_EQ(engine::get_int(look, "palette"), 1);
  EXPECT_NE(engine::get_text(look, "headwear"), "");
  // Standing, the bench is the passenger's seat and the rower keeps the stance's height.
  EXPECT_NEAR(boat.fisher->position.y, Ferry::ROWER_STANCE.y, 1e-6f);
  ASSERT_TRUE(boat.rowing);
  EXPECT_EQ(boat.rowing->left_grip != 0 && boat.rowing->right_grip != 0, true);
}

TEST_F(SkiffTest, AShortBladeDistanceGetsLowerLocksAndShorterShafts) {
  Ferry boat(world, 0, 0.6f);
  Ferry plain(world, 0);
  float lock = 0.0f, shaft = 0.0f, plain_shaft = 0.0f;
  world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.name == "OarMount" && n.parent == boat.node) lock = engine::translation_of(n.transform).y;
    if (n.name != "Shaft") return;
    // Shaft -> pivot -> mount -> boat.
    const engine::NodeId mount = world.node(n.parent)->parent;
    (world.node(mount)->parent == boat.node ? shaft : plain_shaft) = n.mesh->bounds().size().z;
  });
  EXPECT_NEAR(lock, 0.2843f, 1e-4f);
  EXPECT_NEAR(shaft, 0.778f, 1e-4f);
  EXPECT_NEAR(plain_shaft, 1.018f, 1e-4f) << "the shared shaft is untouched";
  // The foam still rings 0.84 along each shaft, where a default blade would be.
  Ferry::pose_oars(world, boat.oars, 0.0, 0.0);
  boat.water_rings();
  std::vector<Vec3> rings;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.name == "FoamRing") rings.push_back(engine::translation_of(world.global_transform(id)));
  });
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_NEAR(rings[0].x, Ferry::LOCK_X + Ferry::BLADE_Z, 1e-4f);
  EXPECT_NEAR(rings[0].y, 0.027f, 1e-4f);
}

}  // namespace
}  // namespace vellmar
