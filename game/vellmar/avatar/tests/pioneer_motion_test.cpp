// The avatar's motion: acceleration and braking, top speeds, sliding along walls, click-walk
// limits, what blocks the body, the cells off the map, and when input may not move it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"

namespace vellmar {
namespace {

using testing::AvatarVillage;

// Drives the avatar with screen directions and checks the resulting map position and velocity. The
// fixture's walk feeds input over many frames, while move_input is called directly where one
// frame's length or limit matters. Movement is accepted or refused by _fits, which tests the body
// against walls, resource discs and houses, and _walkable, which tests the ground under a point.
// Cells are centred on whole coordinates, so the edge between cells 30 and 31 lies at 30.5.
constexpr MapPoint EAST{0.5, 0.5};    // screen direction of map +x
constexpr MapPoint SOUTH{-0.5, 0.5};  // map +y

// Length of the velocity in cells per second, so that diagonal movement compares with the top
// speeds.
double speed(const Pioneer& a) { return std::hypot(a.velocity().x, a.velocity().y); }

TEST(PioneerMotion, AcceleratesAtNineAndBrakesAtFifteenToAStop) {
  AvatarVillage w;
  w.walk(EAST, 0.05);
  // 9 × 0.05 s = 0.45. EAST is only about 0.71 long, yet both the acceleration and the top speed
  // are reached in full, so the input gives a direction and not a share of the speed.
  EXPECT_NEAR(speed(w.avatar), 0.45, 1e-6);
  EXPECT_GT(w.at().x, 22.0);
  w.walk(EAST, 0.5);
  EXPECT_NEAR(speed(w.avatar), Pioneer::WALK_SPEED, 1e-9) << "walking tops out";
  // One single frame of 0.02 s, which takes off exactly 15 × 0.02 = 0.3.
  w.walk({0, 0}, 0.02, 0.02);
  EXPECT_NEAR(speed(w.avatar), Pioneer::WALK_SPEED - 15.0 * 0.02, 1e-6);
  w.walk({0, 0}, 0.2);
  EXPECT_EQ(speed(w.avatar), 0.0);
  EXPECT_EQ(w.avatar.travel_speed(), 0.0);
  EXPECT_FALSE(w.avatar.running());
}

TEST(PioneerMotion, TopSpeedsOfTheRunShoesAndExhaustion) {
  struct Case {
    const char* name;
    bool sprint;
    const char* shoes;
    double stamina, top;
  };
  // The shoes raise the running speed by about 15 %. With no stamina left, walking drops to 0.65
  // of its pace: 0.65 × 0.88 = 0.572.
  const Case cases[] = {
      {"running", true, "", 100, 1.777},
      {"running in travel shoes", true, "travel_shoes", 100, 2.043},
      {"walking spent", false, "", 0, 0.572},
  };
  for (const Case& c : cases) {
    AvatarVillage w;
    w.put({18.0, 30.0});
    w.v.player["accessory_1"] = c.shoes;
    w.v.player["stamina"] = c.stamina;
    w.walk(EAST, 1.0, 1.0 / 60.0, c.sprint);
    EXPECT_NEAR(speed(w.avatar), c.top, 0.001) << c.name;
    EXPECT_NEAR(w.avatar.travel_speed(), c.top, 0.001) << c.name;
    EXPECT_EQ(w.avatar.running(), c.sprint) << c.name;
    // The fraction is measured against the top speed that applies, so the shoes leave it at 1;
    // only exhaustion lowers it.
    EXPECT_NEAR(w.avatar.step_fraction(), c.stamina > 0 ? 1.0 : 0.65, 0.001) << c.name;
  }
}

TEST(PioneerMotion, DiagonallyIntoAWallItSlidesAndTheBlockedAxisStops) {
  AvatarVillage w;
  for (int x = 18; x <= 27; ++x) w.wall({x, 31});
  w.put({22.0, 30.2});
  // EAST and SOUTH added give (0, 1), so straight down the screen is the map's diagonal.
  const MapPoint south_east{0.0, 0.7};  // map (+x, +y) together
  w.walk(south_east, 0.8);
  EXPECT_EQ(w.avatar.velocity().y, 0.0) << "the wall stops the y axis";
  // A walk at 0.88 along the diagonal has about 0.62 on each axis. Sliding keeps the free axis's
  // share, which is why the bound is 0.5 and not the full walking speed.
  EXPECT_GT(w.avatar.velocity().x, 0.5) << "the x axis goes on";
  EXPECT_GT(w.at().x, 22.3);
  EXPECT_LT(w.at().y, 30.5 - Pioneer::FOOT_RADIUS + 1e-9);
  EXPECT_TRUE(w.avatar._fits(w.at()));
}

TEST(PioneerMotion, AClickWalkLegNeverOvershootsItsLimitEvenInALongFrame) {
  AvatarVillage w;
  w.put({20.0, 30.0});
  double left = 0.6;
  for (int frame = 0; frame < 6; ++frame) {
    const MapPoint before = w.at();
    // At running speed a 0.25 s frame covers up to 0.44 cells, so the second frame would pass the
    // 0.6 mark if the last argument did not cap the distance.
    w.avatar.move_input(EAST, 0.25, true, left);
    left -= std::hypot(w.at().x - before.x, w.at().y - before.y);
    ASSERT_GE(left, -1e-9) << frame;
  }
  EXPECT_NEAR(w.at().x, 20.6, 1e-9);
  EXPECT_NEAR(w.at().y, 30.0, 1e-9) << "the leg keeps its line";
}

TEST(PioneerMotion, WhatBlocksTheBody) {
  AvatarVillage w;
  // A tree: its disc blocks while it stands, its stump and a worked-out spot never.
  const int tree = Land::index({20, 25});
  FieldNodes::set_spot(tree, "tree");
  const MapPoint trunk = FieldNodes::deposit_point(tree);
  const double r = FieldNodes::solid_radius("tree", tree);
  EXPECT_FALSE(w.avatar._fits(trunk));
  // 0.01 inside the disc's edge, so this fails if the disc is taken smaller than solid_radius
  // says.
  EXPECT_FALSE(w.avatar._fits({trunk.x + r - 0.01, trunk.y}));
  w.v.player["nodes"][std::to_string(tree)] = 0;
  EXPECT_TRUE(w.avatar._fits(trunk)) << "a stump";
  w.v.player["nodes"][std::to_string(tree)] = -1;
  EXPECT_TRUE(w.avatar._fits(trunk)) << "dug out";
  // An uncut giant blocks within 0.49 of its point.
  int giant = -1;
  // Which cells can carry a giant is fixed by FieldNodes, so the test searches for one. Each
  // candidate is turned to grass and the land refreshed before deposit_ground is asked, since that
  // answer depends on the ground.
  for (int t = 208; t < Land::CELL_COUNT && giant < 0; ++t) {
    if (!FieldNodes::giant(t, "tree")) continue;
    w.v.land.ground[t] = Land::GRASS;
    w.v.land.refresh();
    if (deposit_ground(w.v, t)) giant = t;
  }
  ASSERT_GE(giant, 0);
  FieldNodes::set_spot(giant, "tree");
  EXPECT_DOUBLE_EQ(FieldNodes::solid_radius("tree", giant), 0.49);
  const MapPoint g = FieldNodes::deposit_point(giant);
  const Cell gc = Land::cell(giant);
  // The trunk may stand off the cell's centre, so the step of 0.45 goes to the side with more
  // room. That keeps the point in the giant's own cell, as asserted next.
  const MapPoint inside{g.x + (g.x > gc.x ? -0.45 : 0.45), g.y};
  ASSERT_EQ(Land::index({int(std::lround(inside.x)), int(std::lround(inside.y))}), giant);
  EXPECT_FALSE(w.avatar._fits(inside)) << "0.45 from a giant";
  w.v.player["nodes"][std::to_string(giant)] = 0;
  EXPECT_TRUE(w.avatar._fits(inside)) << "a felled giant";
  // A chest on a quarter lot blocks within 0.25 of its lot point.
  const int lot = Land::CELL_COUNT + Land::index({25, 35});
  w.v.add_house(lot, "locker");
  const MapPoint chest = Land::lot_point(lot);
  EXPECT_FALSE(w.avatar._fits({chest.x + 0.24, chest.y}));
  // 0.26 to the east can already lie in the next cell. Whatever stands there says nothing about
  // the chest, so the check counts only within the chest's own cell.
  EXPECT_TRUE(w.avatar._fits({chest.x + 0.26, chest.y}) ||
              Land::index({int(std::lround(chest.x + 0.26)), int(std::lround(chest.y))}) !=
                  Land::index({25, 35}));
  // A wall cell, and the foot's reach into it.
  w.wall({28, 28});
  EXPECT_FALSE(w.avatar._fits({28.0, 28.0}));
  // The wall begins at 27.5. A body centred 0.10 before it is blocked and one 0.11 before it is
  // free, so the foot's reach lies between the two.
  EXPECT_FALSE(w.avatar._fits({27.0 + 0.5 - 0.1, 28.0}));
  EXPECT_TRUE(w.avatar._fits({27.0 + 0.5 - 0.11, 28.0}));
}

TEST(PioneerMotion, TheTownPathAndTheCoastMouthAreWalkedAtEarthSpeed) {
  for (const MapPoint start : {MapPoint{-3.0, 7.5}, MapPoint{3.5, 48.2}}) {
    AvatarVillage w;
    // Set to a value unlike full speed, so that the speed reached shows the ground under these
    // off-map points counts as earth.
    w.v.land.catalog.ground_speed[Land::EARTH] = 0.8;
    w.put(start);
    EXPECT_TRUE(w.avatar._walkable(start));
    EXPECT_TRUE(w.avatar._fits(start));
    // Each walk covers a little under one cell, the first east along the path towards the map, the
    // second south away from it, and both end on walkable ground.
    w.walk(start.y < 10 ? EAST : SOUTH, 0.75, 1.0 / 60.0, true);
    EXPECT_TRUE(w.avatar._walkable(w.at()));
    EXPECT_NEAR(speed(w.avatar), Pioneer::RUN_SPEED * 0.8, 1e-6) << start.x;
  }
  AvatarVillage w;
  EXPECT_FALSE(w.avatar._walkable({-5.0, 7.0})) << "off the path";
  EXPECT_FALSE(w.avatar._walkable({3.0, 51.0}));
}

TEST(PioneerMotion, InputDoesNotMoveTheAvatarDuringASwingItsRecoveryOrATextField) {
  AvatarVillage w;
  w.hold("wood_axe");
  ASSERT_TRUE(w.avatar.start_swing("SwordSlash", 2.2, "wood_axe", [] { return ToolOutcome(); }));
  const MapPoint start = w.at();
  w.walk(EAST, 0.5);
  EXPECT_EQ(w.at().x, start.x) << "the swing";
  // This brings the time to 0.65 s, just short of the 0.66 s cooldown; the next 0.05 s passes it.
  w.walk(EAST, 0.15);
  EXPECT_EQ(w.at().x, start.x) << "the recovery";
  EXPECT_FALSE(w.avatar.tool_ready());
  w.walk(EAST, 0.05);
  EXPECT_TRUE(w.avatar.tool_ready());
  w.walk(EAST, 0.1);
  EXPECT_GT(w.at().x, start.x) << "ready again";
  const MapPoint moved = w.at();
  w.avatar.text_focused = [] { return true; };
  w.walk(EAST, 0.3);
  // The position has to be exactly the same although the avatar was moving, so it stops dead here
  // instead of braking over several frames.
  EXPECT_EQ(w.at().x, moved.x) << "a text field holds the keys";
  EXPECT_EQ(speed(w.avatar), 0.0);
}

TEST(PioneerMotion, AStuckAvatarWalksOutEvenWithoutControls) {
  AvatarVillage w;
  w.wall({22, 30});
  w.put({22.2, 30.1});
  ASSERT_FALSE(w.avatar._fits(w.at()));
  // The second argument switches the controls off, so the avatar leaves the wall without input.
  // The loop gives it at most 1.5 s.
  for (int i = 0; i < 90 && !w.avatar._fits(w.at()); ++i) w.avatar.step(1.0 / 60.0, false);
  EXPECT_TRUE(w.avatar._fits(w.at()));
  EXPECT_LT(std::hypot(w.at().x - 22.2, w.at().y - 30.1), 1.0);
  // No time passing: placed at once on the nearest free cell centre.
  w.put({22.0, 30.0});
  // A frame of zero length allows no walking, so the way out has to be a jump. Cell centres have
  // whole coordinates, which the rounding below checks.
  EXPECT_TRUE(w.avatar.move_input({0, 0}, 0.0));
  EXPECT_TRUE(w.avatar._fits(w.at()));
  EXPECT_EQ(w.at().x, std::round(w.at().x));
}

}  // namespace
}  // namespace vellmar
