// The platform-independent trigonometry agrees with the C library to a few units in the last place.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/steady_math.hpp"

namespace {

TEST(SteadyMath, SineAndCosineFollowTheLibraryOverTheAnglesTheRulesUse) {
  // Piece ids serve as angles, so whole numbers up to a few thousand matter as much as fractions.
  for (double x = -40.0; x <= 40.0; x += 0.0137) {
    EXPECT_NEAR(engine::steady_sin(x), std::sin(x), 1e-14) << x;
    EXPECT_NEAR(engine::steady_cos(x), std::cos(x), 1e-14) << x;
  }
  for (int id = 0; id <= 5000; ++id) {
    EXPECT_NEAR(engine::steady_sin(id), std::sin(id), 1e-13) << id;
    EXPECT_NEAR(engine::steady_cos(id), std::cos(id), 1e-13) << id;
  }
  EXPECT_EQ(engine::steady_sin(0.0), 0.0);
  EXPECT_EQ(engine::steady_cos(0.0), 1.0);
  EXPECT_TRUE(std::isnan(engine::steady_sin(INFINITY)));
}

TEST(SteadyMath, Atan2FollowsTheLibraryInEveryQuadrantAndOnTheAxes) {
  for (double y = -3.0; y <= 3.0; y += 0.071) {
    for (double x = -3.0; x <= 3.0; x += 0.067) {
      EXPECT_NEAR(engine::steady_atan2(y, x), std::atan2(y, x), 4e-15) << y << ", " << x;
    }
  }
  const double pi = std::numbers::pi;
  struct Case {
    double y, x, angle;
  };
  for (const Case c : {Case{0, 1, 0}, Case{1, 0, pi / 2}, Case{0, -1, pi}, Case{-1, 0, -pi / 2},
                       Case{1, 1, pi / 4}, Case{-1, -1, -3 * pi / 4}, Case{0, 0, 0},
                       Case{1e-300, 1, 1e-300}}) {
    EXPECT_NEAR(engine::steady_atan2(c.y, c.x), c.angle, 1e-15) << c.y << ", " << c.x;
  }
  EXPECT_EQ(engine::steady_atan2(0.0, -0.0), pi);
}

}  // namespace
