// The bridge deck: its height profile, where walkers stand, and the two rails beside it.
#include <gtest/gtest.h>

#include "game/vellmar/land/bridge.hpp"

namespace vellmar {
namespace {

TEST(BridgeRails, StripsBesideTheDeckAlongEitherAxis) {
  struct Case {
    MapPoint centre;
    int cells;
    bool along_x;
  };
  const Case cases[] = {{{10.0, 5.0}, 3, true}, {{10.0, 5.0}, 3, false}, {{6.5, 7.0}, 2, true}};
  for (const Case& k : cases) {
    const auto rails = Bridge::rails(k.centre, k.cells, k.along_x);
    const double reach = k.cells / 2.0 + Bridge::RAMP_END + 0.022;  // past where the ramps end
    for (int side = 0; side < 2; ++side) {
      const MapRect& r = rails[side];
      // (along, across) of the strip's extent, measured from the centre.
      const double a0 = k.along_x ? r.left() - k.centre.x : r.top() - k.centre.y;
      const double a1 = k.along_x ? r.right() - k.centre.x : r.bottom() - k.centre.y;
      const double c0 = k.along_x ? r.top() - k.centre.y : r.left() - k.centre.x;
      const double c1 = k.along_x ? r.bottom() - k.centre.y : r.right() - k.centre.x;
      EXPECT_NEAR(a0, -reach, 1e-12);
      EXPECT_NEAR(a1, reach, 1e-12);
      EXPECT_NEAR(c1 - c0, Bridge::RAIL_WIDTH, 1e-12);
      EXPECT_NEAR((c0 + c1) / 2.0, side == 0 ? -0.35 : 0.35, 1e-12);  // side -1 first
    }
  }
}

TEST(BridgeDeck, LevelOrArchedOverTheSpanAndRampingToTheGround) {
  struct Case {
    double along;
    int cells;
    bool arch;
    double height;
  };
  const Case cases[] = {
      {0.0, 3, false, Bridge::DECK},                     // level over the span
      {1.5, 3, false, Bridge::DECK},                     // at the span's end
      {2.0, 3, false, Bridge::DECK},                     // on the landing, LANDING past the end
      {-2.88, 3, false, 0.0},                            // where the ramp meets the ground
      {5.0, 3, false, 0.0},                              // beyond it
      {0.0, 3, true, Bridge::DECK + Bridge::ARCH_RISE},  // the arch's crown
      {0.75, 3, true, Bridge::DECK + 0.75 * Bridge::ARCH_RISE},
      {1.5, 3, true, Bridge::DECK},
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(Bridge::height(k.along, k.cells, k.arch), k.height, 1e-12)
        << k.along << " on " << k.cells << (k.arch ? " arch" : "");
  }
  // The ramp falls steadily between the landing and its end.
  double last = Bridge::height(2.0, 3, false);
  for (double a = 2.05; a <= 2.88; a += 0.05) {
    const double h = Bridge::height(a, 3, false);
    EXPECT_LT(h, last);
    last = h;
  }
}

TEST(BridgeDeck, WalkersStandOnTheDeckAndSlideOffBesideIt) {
  const double ground = -0.3;  // a walker over the river bed
  // Across the centre line: full deck at 0.38, the ground at 0.68.
  EXPECT_DOUBLE_EQ(Bridge::foot(ground, {0.0, 0.38}, 3, false), Bridge::DECK);
  EXPECT_DOUBLE_EQ(Bridge::foot(ground, {0.0, -0.68}, 3, false), ground);
  const double halfway = Bridge::foot(ground, {0.0, 0.53}, 3, false);
  EXPECT_GT(halfway, ground);
  EXPECT_LT(halfway, Bridge::DECK);
  // Along: 1.38 past the span's end is the ground.
  EXPECT_DOUBLE_EQ(Bridge::foot(ground, {1.5 + 1.38, 0.0}, 3, false), ground);
  // Nobody stands below the ground, even where the ramp is lower than a raised bank.
  EXPECT_DOUBLE_EQ(Bridge::foot(0.2, {2.8, 0.0}, 3, false), 0.2);
  EXPECT_DOUBLE_EQ(Bridge::foot(ground, {0.0, 0.0}, 3, true), Bridge::DECK + Bridge::ARCH_RISE);
}

}  // namespace
}  // namespace vellmar
