// The courtyard walk: the narrow stretch before the door, the attendants that block a step, the
// floor's steps, taps behind the door and off the band, the places within reach, and a scripted
// walk from the entrance to the door.
#include "game/vellmar/story/stage/court_walk.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "game/vellmar/story/stage/court_scene.hpp"

namespace vellmar {
namespace {

using W = CourtWalk;

TEST(CourtWalk, StepsKeepToTheBandAndClearOfTheAttendants) {
  struct Case {
    const char* what;
    MapPoint from, to, expect;
  };
  for (const Case& c : {
           Case{"into the narrow stretch too wide: z held, sideways kept",
                {0.6, -3.4},
                {0.5, -3.7},
                {0.5, -3.55}},
           Case{"into the narrow stretch within its width", {0.2, -3.4}, {0.3, -3.7}, {0.3, -3.7}},
           Case{"inside the stretch x slides to its edge", {0.2, -4.0}, {0.6, -4.1}, {0.39, -4.1}},
           Case{"and to the other edge", {-0.3, -4.0}, {-0.9, -4.0}, {-0.39, -4.0}},
           Case{"the band's side", {1.3, 0.0}, {1.6, 0.1}, {1.4, 0.1}},
           Case{"the entrance", {0.0, 3.9}, {0.0, 4.3}, {0.0, 4.0}},
           Case{"the door line", {0.0, -5.5}, {0.0, -5.7}, {0.0, -5.56}},
           Case{"by the guard the whole step is refused", {0.7, -2.7}, {0.75, -2.75}, {0.7, -2.7}},
           Case{"by the secretary too", {-1.04, -2.5}, {-1.04, -2.6}, {-1.04, -2.5}},
           Case{"beside the guard, clear of him", {0.6, -2.6}, {0.62, -2.62}, {0.62, -2.62}},
       }) {
    SCOPED_TRACE(c.what);
    const MapPoint got = W::bounded_step(c.from, c.to);
    EXPECT_NEAR(got.x, c.expect.x, 1e-12);
    EXPECT_NEAR(got.y, c.expect.y, 1e-12);
  }
}

TEST(CourtWalk, TheFloorRisesOverTheBridgeAndTheSteps) {
  EXPECT_NEAR(W::floor_height(2.15), 0.134, 1e-12);
  EXPECT_NEAR(W::floor_height(W::DOOR_Z), 0.466, 1e-12);
  EXPECT_NEAR(W::floor_height(0.0), 0.036, 1e-12);
  EXPECT_NEAR(W::floor_height(4.0), 0.036, 1e-12);
  EXPECT_NEAR(W::floor_height(-3.66), 0.036 + 0.075, 1e-12);  // halfway up the first step

  EXPECT_TRUE(W::court_clear({1.4, 0.0}));
  EXPECT_FALSE(W::court_clear({1.41, 0.0}));
  EXPECT_FALSE(W::court_clear({0.5, -4.0}));
  EXPECT_TRUE(W::court_clear({0.39, -4.0}));
  EXPECT_FALSE(W::court_clear({0.0, W::DOOR_Z - 0.01}));
  EXPECT_FALSE(W::court_clear(W::GUARD));
  EXPECT_FALSE(W::court_clear({std::nan(""), 0.0}));
}

TEST(CourtWalk, TapsPlanARouteOrAreRefused) {
  // Just behind the door near the centre: moved onto the line, and the walk ends there.
  W walk;
  walk.start({0.1, -5.0});
  ASSERT_TRUE(walk.tap({0.1, W::DOOR_Z - 0.3}));
  EXPECT_FALSE(walk.has_marker_goal()) << "a planned tap drops the marker";
  bool arrived = false;
  for (int i = 0; i < 600 && !arrived; ++i) arrived = walk.frame(0, 0, false, 1.0 / 60.0).arrived;
  EXPECT_TRUE(arrived);
  EXPECT_NEAR(walk.at.y, W::DOOR_Z, 0.011);
  EXPECT_FALSE(walk.route.active());

  struct Case {
    const char* what;
    MapPoint goal;
  };
  for (const Case& c : {Case{"too far behind the door", {0.1, W::DOOR_Z - 0.4}},
                        Case{"behind the door off the centre", {0.5, W::DOOR_Z - 0.1}},
                        Case{"off the band", {2.0, 0.0}}, Case{"on the guard", W::GUARD},
                        Case{"wide in the narrow stretch", {0.8, -4.5}}}) {
    SCOPED_TRACE(c.what);
    W w;
    w.start(W::START);
    EXPECT_FALSE(w.tap(c.goal));
    EXPECT_TRUE(w.has_marker_goal()) << "a refused tap keeps the marker";
    EXPECT_FALSE(w.route.active());
  }
}

TEST(CourtWalk, ThePlacesInReachInTableOrder) {
  EXPECT_EQ(W::place_in_reach({1.4, -1.0}), 1u);  // the censer before the waiting room
  EXPECT_EQ(W::place_in_reach({-1.4, 1.0}), 0u);  // the furnace
  EXPECT_EQ(W::place_in_reach({1.4, 0.0}), 2u);   // the waiting room beside the band
  EXPECT_EQ(W::place_in_reach(W::START), std::nullopt);
}

TEST(CourtWalk, AScriptedWalkFromTheEntranceToTheDoor) {
  // Screen up and right runs straight toward the hall under the court's camera.
  const MapPoint ahead = W::floor_direction(std::numbers::sqrt2 / 2, -std::numbers::sqrt2 / 2);
  EXPECT_NEAR(ahead.x, 0.0, 1e-12);
  EXPECT_NEAR(ahead.y, -1.0, 1e-12);
  const MapPoint right = W::floor_direction(1.0, 0.0);
  EXPECT_NEAR(right.x, std::numbers::sqrt2 / 2, 1e-12);
  EXPECT_NEAR(right.y, -std::numbers::sqrt2 / 2, 1e-12);

  W walk;
  walk.start(W::START);
  EXPECT_TRUE(walk.has_marker_goal());
  const double dt = 1.0 / 60.0;
  for (int i = 0; i < 60; ++i) walk.frame(0.7, -0.7, false, dt);
  EXPECT_NEAR(std::hypot(walk.velocity.x, walk.velocity.y), W::WALK, 1e-9) << "at walking pace";
  EXPECT_NEAR(walk.yaw, std::numbers::pi, 1e-9);
  for (int i = 0; i < 30; ++i) walk.frame(0.7, -0.7, true, dt);
  EXPECT_NEAR(std::hypot(walk.velocity.x, walk.velocity.y), W::RUN, 1e-9) << "and running";
  EXPECT_FALSE(walk.has_marker_goal()) << "steering drops the marker";

  // Let go: the hero brakes to a stand within RUN / BRAKING seconds.
  int frames = 0;
  while (walk.frame(0, 0, false, dt).moved) ++frames;
  EXPECT_LE(frames, int(std::ceil(W::RUN / W::BRAKING / dt)) + 1);
  EXPECT_EQ(walk.velocity.x, 0.0);

  W::Step step;
  for (int i = 0; i < 1200 && !step.arrived; ++i) step = walk.frame(0.7, -0.7, true, dt);
  EXPECT_TRUE(step.arrived);
  EXPECT_LE(walk.at.y, W::DOOR_Z + W::ARRIVAL_SLACK);
  EXPECT_LT(std::abs(walk.at.x), W::DOOR_HALF);
}

TEST(CourtWalk, AWideApproachSlidesIntoTheStretch) {
  // Walking toward the hall at x 0.8 stops at the stretch's mouth; sideways input slides along
  // it, and once within the width the hero may go on.
  W walk;
  walk.start({0.8, -3.2});  // clear of the guard at (0.96, -2.84)
  for (int i = 0; i < 120; ++i) walk.frame(0.7, -0.7, false, 1.0 / 60.0);
  EXPECT_NEAR(walk.at.y, W::NARROW_Z, 1e-12);
  EXPECT_NEAR(walk.at.x, 0.8, 1e-12);
  int frames = 0;
  while (walk.at.x > 0.2 && frames++ < 240) walk.frame(-1.0, -1.0, false, 1.0 / 60.0);  // floor -x
  EXPECT_NEAR(walk.at.y, W::NARROW_Z, 1e-12) << "sliding along the mouth";
  for (int i = 0; i < 60; ++i) walk.frame(0.7, -0.7, false, 1.0 / 60.0);
  EXPECT_LT(walk.at.y, W::NARROW_Z - 0.3) << "within the width it goes on";
  // Inside, sideways input only slides to the edge.
  for (int i = 0; i < 120; ++i) walk.frame(1.0, 1.0, false, 1.0 / 60.0);  // floor +x
  EXPECT_NEAR(walk.at.x, W::NARROW, 1e-12);
}

TEST(CourtWalk, TheSceneStandsWhereTheWalkExpectsIt) {
  namespace C = CourtScene;
  std::map<std::string, int> kinds;
  for (const C::Plant& p : C::PLANTS) {
    ++kinds[std::string(p.kind)];
    EXPECT_FALSE(W::court_clear({p.x, p.z}))
        << p.kind << " " << p.x << ", " << p.z << ": no plant on the walk";
  }
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"bamboo", 10}, {"bush", 7}, {"tree", 20}}));
  // The attendants the walk keeps clear of are the people the scene stands there.
  EXPECT_FLOAT_EQ(C::GUARD.at.x, float(W::GUARD.x));
  EXPECT_FLOAT_EQ(C::GUARD.at.z, float(W::GUARD.y));
  EXPECT_FLOAT_EQ(C::SECRETARY.at.x, float(W::SECRETARY.x));
  EXPECT_FLOAT_EQ(C::SECRETARY.at.z, float(W::SECRETARY.y));
  EXPECT_FLOAT_EQ(C::HERO_START.z, float(W::START.y));
  // The smoke over the furnace rises within reach of the furnace's place.
  EXPECT_EQ(W::place_in_reach({C::INCENSE[2].at.x, C::INCENSE[2].at.z}), 0u);
}

}  // namespace
}  // namespace vellmar
