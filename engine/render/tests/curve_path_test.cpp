// Bézier paths measured and sampled by distance: lengths of known curves, even spacing where the
// handles bunch the parameter, the ends, and paths too short to be curves.
#include "engine/render/curve_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/math3d.hpp"

namespace engine {
namespace {

TEST(CurvePath, LengthsOfKnownCurves) {
  // A straight run through a middle point with zero handles, and a quarter circle of radius 2
  // drawn with the usual handle length 0.5523 r.
  CurvePath line;
  line.add({0, 0, 0});
  line.add({3, 0, 4});
  line.add({3, 0, 10});
  EXPECT_NEAR(line.length(), 11.0f, 1e-4f);

  const float k = 0.5523f * 2.0f;
  CurvePath arc;
  arc.add({2, 0, 0}, {}, {0, 0, k});
  arc.add({0, 0, 2}, {k, 0, 0});
  EXPECT_NEAR(arc.length(), std::numbers::pi_v<float>, 2e-3f);
  // Halfway along a symmetric curve is its parameter midpoint, on the circle.
  const Vec3 mid = arc.sample(arc.length() / 2.0f);
  EXPECT_NEAR(mid.x, mid.z, 1e-4f);
  EXPECT_NEAR(length(mid), 2.0f, 2e-3f);
}

TEST(CurvePath, SamplesAreEvenlySpacedWhereTheParameterIsNot) {
  // Long handles at one end crowd the parameter there; equal distances still give equal steps.
  CurvePath path;
  path.add({0, 0, 0}, {}, {0, 0, 6});
  path.add({4, 0, 1}, {-0.2f, 0, 0});
  const float total = path.length();
  ASSERT_GT(total, 4.0f);
  Vec3 last = path.sample(0.0f);
  const int steps = 40;
  for (int i = 1; i <= steps; ++i) {
    const Vec3 p = path.sample(total * float(i) / float(steps));
    EXPECT_NEAR(length(p - last), total / float(steps), 2e-3f) << i;
    last = p;
  }
  // Whereas equal parameter steps are far from even.
  const float near_start = length(path.point_at(0, 0.1f) - path.point_at(0, 0.0f));
  const float near_end = length(path.point_at(0, 1.0f) - path.point_at(0, 0.9f));
  EXPECT_GT(near_start, 2.0f * near_end);
}

TEST(CurvePath, EndsClampAndShortPathsStayPut) {
  CurvePath path;
  EXPECT_EQ(path.length(), 0.0f);
  EXPECT_EQ(path.sample(1.0f).x, 0.0f);
  path.add({1, 2, 3});
  EXPECT_EQ(path.length(), 0.0f);
  EXPECT_EQ(path.sample(5.0f).z, 3.0f);
  path.add({1, 2, 8});
  struct Case {
    float distance, z;
  };
  for (const Case& c : {Case{-1.0f, 3.0f}, Case{NAN, 3.0f}, Case{2.5f, 5.5f}, Case{99.0f, 8.0f}})
    EXPECT_NEAR(path.sample(c.distance).z, c.z, 1e-5f) << c.distance;
  // Adding a point measures again.
  path.add({1, 2, 10});
  EXPECT_NEAR(path.length(), 7.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
