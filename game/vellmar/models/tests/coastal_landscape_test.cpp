// The coast's road line, ground kinds, road mask, beach and woods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/coastal_landscape.hpp"

namespace vellmar {
namespace {

// The mask, beach and ground tests all pass this one shore, so their expected numbers belong
// together; move it and they have to be worked out again.
constexpr float SHORE = 10.2f;

TEST(CoastLandscape, RoadWindsAroundTheGatesLine) {
  EXPECT_EQ(Coast::path_x(0.0), 3.5);
  EXPECT_NEAR(Coast::path_x(-5.0), 3.01, 0.005);
  EXPECT_NEAR(Coast::path_x(-24.0), 3.05, 0.005);
  EXPECT_NEAR(Coast::path_x(-41.0), 3.48, 0.005);
  // The two bounds start swapped, so the first sample replaces both of them.
  double lo = 10.0, hi = -10.0;
  // Steps of 0.01 over 160 units give about 16,000 samples, fine enough that a narrow swing of the
  // road cannot slip between them.
  for (double z = -120.0; z <= 40.0; z += 0.01) {
    lo = std::min(lo, Coast::path_x(z)), hi = std::max(hi, Coast::path_x(z));
  }
  EXPECT_GE(lo, 2.52);
  EXPECT_LE(hi, 4.49);
}

TEST(CoastLandscape, GroundKindsForTheGrass) {
  struct Case {
    int x, z, kind;
  };
  for (const Case& c : {Case{3, -3, Land::EARTH}, Case{10, -20, Land::GRASS},
                        Case{-30, 8, Land::EARTH}, Case{40, 14, Land::EARTH},
                        Case{4, -40, Land::EARTH}, Case{-10, -40, Land::GRASS}}) {
    EXPECT_EQ(Coast::sample_cell(c.x, c.z), c.kind) << c.x << ", " << c.z;
  }
  // A cell on the coast gets index -1, and grass_surface answers (0, 1, 0, 0) for the pair given.
  EXPECT_EQ(Coast::map_index({3, 4}), -1);
  EXPECT_EQ(Coast::grass_surface({1, 2}, {1, 2}), glm::vec4(0, 1, 0, 0));
}

TEST(CoastLandscape, RoadMaskFollowsTheRoadAndTheSand) {
  const auto mask = Coast::road_mask(SHORE);
  ASSERT_EQ(mask.size(), std::size_t(Coast::SIZE.x * Coast::SIZE.y));
  // The mask is stored row by row from ORIGIN: one step in z skips SIZE.x entries and the cell at
  // ORIGIN is entry 0. There is no range check here, so callers keep x and z inside the grid.
  const auto at = [&](int x, int z) {
    return mask[std::size_t((z - Coast::ORIGIN.y) * Coast::SIZE.x + (x - Coast::ORIGIN.x))];
  };
  // z -41: the line at 3.48 (close to cell 3, whose road term is then below 1 by little).
  EXPECT_EQ(at(3, 0), 255) << "the centre line at z 0 is x 3.5: cell 3 lies 0.5 from it";
  // A cell about 1.2 from the line holds about 0.44 where there is no sand (inland).
  int found = 0;
  for (int z = -80; z < -10; ++z) {
    for (int x = -2; x < 9; ++x) {
      const double d = std::fabs(x - Coast::path_x(z));
      // Cells sit at whole x while the line winds, so just a few fall between 1.17 and 1.23 from
      // it.
      if (std::fabs(d - 1.2) < 0.03) {
        // A value of 0.44 is a byte of about 112, and the tolerance allows some 15 steps either
        // way.
        EXPECT_NEAR(at(x, z) / 255.0, 0.44, 0.06) << x << ", " << z << " at " << d;
        ++found;
      }
    }
  }
  // Without this count the loop could find no such cell and pass having compared nothing.
  EXPECT_GT(found, 0);
  for (int x = Coast::ORIGIN.x; x < Coast::ORIGIN.x + Coast::SIZE.x; ++x) {
    // The assertion stops at the first wrong cell instead of reporting a whole field of them.
    for (int z = 9; z < Coast::ORIGIN.y + Coast::SIZE.y; ++z) ASSERT_EQ(at(x, z), 255) << x << ", " << z;
  }
  EXPECT_EQ(at(-30, -60), 0);
}

TEST(CoastLandscape, BeachStepsIntoTheWaterWithALandingRamp) {
  const float depths[] = {-1.75f, -1.35f, -0.95f, -0.55f};
  const float ramp[] = {-0.04f, -0.09f, -0.13f, -0.13f}, plain[] = {0.0f, 0.0f, -0.02f, -0.06f};
  for (int i = 0; i < 4; ++i) {
    // At x 3.5 the ramp is already 0.04 down at depth -1.75, where the plain beach at x 0 is still
    // level.
    EXPECT_NEAR(Coast::beach_point(3.5f, SHORE, depths[i]).y, ramp[i], 0.006f) << depths[i];
    EXPECT_NEAR(Coast::beach_point(0.0f, SHORE, depths[i]).y, plain[i], 0.006f) << depths[i];
  }
  const Mesh ground = Coast::ground_mesh(SHORE);
  ASSERT_EQ(ground.surfaces.size(), 1u);
  // Sixty vertices a strip are ten quads of two triangles each, with no vertex shared.
  EXPECT_EQ(ground.surfaces[0].vertices.size(), std::size_t(Coast::STRIPS * 10 * 6));
  float deepest = 0.0f;
  for (const MeshVertex& v : ground.surfaces[0].vertices) {
    deepest = std::min(deepest, v.position.y);
    // Normals stay straight up even where the ground slopes down into the water.
    ASSERT_EQ(v.normal, glm::vec3(0, 1, 0));
  }
  EXPECT_NEAR(deepest, -0.23f, 0.01f) << "the last rows lie under the water";
}

TEST(CoastLandscape, WoodsKeepClearOfRoadWallAndForecourt) {
  const auto woods = Coast::plant_woods();
  // A second planting must give as many plants, so no state may carry over between calls.
  EXPECT_EQ(woods.size(), Coast::plant_woods().size());
  int kinds[4] = {};
  for (const Coast::Wood& w : woods) {
    // The small allowance covers float rounding of a plant standing exactly on the limit.
    EXPECT_GE(std::fabs(w.at.x - Coast::path_x(w.at.z)), 2.65 - 1e-4);
    EXPECT_FALSE(w.at.z > -7.0f && w.at.z < -3.0f);
    EXPECT_FALSE(w.at.z > -12.0f && w.at.x > -2.5f && w.at.x < 9.5f);
    EXPECT_GE(w.scale, 0.91f);
    EXPECT_LT(w.scale, 1.51f);
    ASSERT_GE(w.kind, 0);
    ASSERT_LE(w.kind, 3);
    ++kinds[w.kind];
  }
  for (int k : kinds) EXPECT_GT(k, 0);
  // Pinned: the seed and the order of draws fix the woods.
  ASSERT_EQ(woods.size(), 271u);
  // The first two plants pin the draws themselves, since a changed order could still leave 271
  // plants.
  EXPECT_NEAR(woods[0].at.x, -18.230299f, 1e-4f);
  EXPECT_NEAR(woods[0].at.z, -64.587723f, 1e-4f);
  EXPECT_EQ(woods[0].kind, 3);
  EXPECT_NEAR(woods[1].at.x, -10.130675f, 1e-4f);
  EXPECT_NEAR(woods[1].at.z, -64.988556f, 1e-4f);
}

}  // namespace
}  // namespace vellmar
