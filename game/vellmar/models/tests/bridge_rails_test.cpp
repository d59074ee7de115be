// The bridge deck's rail rule: two thin strips beside the deck, reaching past the ramps.
#include <gtest/gtest.h>

#include "game/vellmar/models/bridge.hpp"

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

}  // namespace
}  // namespace vellmar
