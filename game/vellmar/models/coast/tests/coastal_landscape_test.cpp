// The coast's road line, ground kinds, road mask, beach, grass and woods.
#include "game/vellmar/models/coast/coastal_landscape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar {
namespace {

constexpr float SHORE = 10.2f;

TEST(CoastLandscape, RoadWindsAroundTheGatesLine) {
  EXPECT_EQ(Coast::path_x(0.0), 3.5);
  EXPECT_NEAR(Coast::path_x(-5.0), 3.01, 0.005);
  EXPECT_NEAR(Coast::path_x(-24.0), 3.05, 0.005);
  EXPECT_NEAR(Coast::path_x(-41.0), 3.48, 0.005);
  double lo = 10.0, hi = -10.0;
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
  // The planter sees the coast as a terrain: the same kinds, off the village grid, flat.
  const Coast coast;
  const FloraGround& ground = coast;
  for (const Case& c :
       {Case{3, -3, Land::EARTH}, Case{10, -20, Land::GRASS}, Case{-30, 8, Land::EARTH},
        Case{40, 14, Land::EARTH}, Case{4, -40, Land::EARTH}, Case{-10, -40, Land::GRASS}}) {
    EXPECT_EQ(Coast::sample_cell(c.x, c.z), c.kind) << c.x << ", " << c.z;
    EXPECT_EQ(ground.sample_cell({c.x, c.z}), c.kind) << c.x << ", " << c.z;
  }
  EXPECT_EQ(ground.map_index({3, 4}), -1);
  EXPECT_EQ(ground.bed_height({1.3, -2.7}), 0.0);
  EXPECT_EQ(ground.grass_surface({1, 2}, {1, 2}), glm::vec4(0, 1, 0, 0));
  EXPECT_EQ(ground.chunk_cells(), 8);
  EXPECT_FALSE(ground.village_grid());
}

// The planter's grass over the coast's 40 chunks, with four candidate spots a cell side (the
// desktop's count).
std::vector<FloraSample> coast_grass() {
  GroundFlora planter;
  planter.side = 4;
  const Coast coast;
  std::vector<FloraSample> out;
  for (const Cell chunk : Coast::grass_chunks()) out.push_back(planter.sample_chunk(coast, chunk));
  return out;
}

TEST(CoastLandscape, GrassGrowsOnFortyChunksOffRoadSandAndYard) {
  const std::vector<Cell> chunks = Coast::grass_chunks();
  ASSERT_EQ(chunks.size(), 40u);
  EXPECT_EQ(chunks.front(), (Cell{-2, -7}));
  EXPECT_EQ(chunks[1], (Cell{-1, -7}));
  EXPECT_EQ(chunks.back(), (Cell{2, 0}));
  const std::vector<FloraSample> grass = coast_grass();
  std::size_t tufts = 0;
  float west = 1e9f, east = -1e9f, north = 1e9f, south = -1e9f;
  for (std::size_t i = 0; i < grass.size(); ++i) {
    const FloraSample& s = grass[i];
    EXPECT_FALSE(s.poses.empty()) << "chunk " << chunks[i].x << ", " << chunks[i].y;
    ASSERT_EQ(s.poses.size(), s.inks.size());
    tufts += s.poses.size();
    for (std::size_t k = 0; k < s.poses.size(); ++k) {
      const glm::vec3 at(s.poses[k][3]);
      const int x = int(std::floor(at.x + 0.5f)), z = int(std::floor(at.z + 0.5f));
      // On a grass cell of its own chunk, flat at height 0 with the normal up.
      ASSERT_EQ(Coast::sample_cell(x, z), Land::GRASS) << at.x << ", " << at.z;
      EXPECT_EQ(land_math::floor_div(x, 8), chunks[i].x);
      EXPECT_EQ(land_math::floor_div(z, 8), chunks[i].y);
      EXPECT_EQ(at.y, 0.0f);
      EXPECT_EQ(s.inks[k].y, 0.5f);
      EXPECT_EQ(s.inks[k].w, 0.5f);
      // Never on the road, in the yard, on the sand or in the water beyond it.
      EXPECT_GT(std::fabs(at.x - Coast::path_x(at.z)), 0.5) << at.x << ", " << at.z;
      EXPECT_FALSE(at.x > 1.5f && at.x < 5.5f && at.z > -7.5f && at.z < -1.5f);
      EXPECT_LT(at.z, 7.5f);
      west = std::min(west, at.x), east = std::max(east, at.x);
      north = std::min(north, at.z), south = std::max(south, at.z);
    }
  }
  EXPECT_GT(west, -16.5f);
  EXPECT_LT(east, 23.5f);
  EXPECT_GT(north, -56.5f);
  EXPECT_LT(south, 7.5f);
  // Pinned: the planter's seeds per cell fix the tufts.
  ASSERT_EQ(tufts, 22585u);
  const glm::vec3 first(grass[0].poses[0][3]), second(grass[0].poses[1][3]);
  const glm::vec3 last(grass.back().poses.back()[3]);
  EXPECT_NEAR(first.x, -16.162399f, 1e-4f);
  EXPECT_NEAR(first.z, -56.310604f, 1e-4f);
  EXPECT_NEAR(second.x, -16.357338f, 1e-4f);
  EXPECT_NEAR(second.z, -56.202267f, 1e-4f);
  EXPECT_NEAR(last.x, 23.290442f, 1e-4f);
  EXPECT_NEAR(last.z, 7.255593f, 1e-4f);
}

TEST(CoastLandscape, RoadMaskFollowsTheRoadAndTheSand) {
  const auto mask = Coast::road_mask(SHORE);
  ASSERT_EQ(mask.size(), std::size_t(Coast::SIZE.x * Coast::SIZE.y));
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
      if (std::fabs(d - 1.2) < 0.03) {
        EXPECT_NEAR(at(x, z) / 255.0, 0.44, 0.06) << x << ", " << z << " at " << d;
        ++found;
      }
    }
  }
  EXPECT_GT(found, 0);
  for (int x = Coast::ORIGIN.x; x < Coast::ORIGIN.x + Coast::SIZE.x; ++x) {
    for (int z = 9; z < Coast::ORIGIN.y + Coast::SIZE.y; ++z)
      ASSERT_EQ(at(x, z), 255) << x << ", " << z;
  }
  EXPECT_EQ(at(-30, -60), 0);
}

TEST(CoastLandscape, BeachStepsIntoTheWaterWithALandingRamp) {
  const float depths[] = {-1.75f, -1.35f, -0.95f, -0.55f};
  const float ramp[] = {-0.04f, -0.09f, -0.13f, -0.13f}, plain[] = {0.0f, 0.0f, -0.02f, -0.06f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Coast::beach_point(3.5f, SHORE, depths[i]).y, ramp[i], 0.006f) << depths[i];
    EXPECT_NEAR(Coast::beach_point(0.0f, SHORE, depths[i]).y, plain[i], 0.006f) << depths[i];
  }
  const Mesh ground = Coast::ground_mesh(SHORE);
  ASSERT_EQ(ground.surfaces.size(), 1u);
  EXPECT_EQ(ground.surfaces[0].vertices.size(), std::size_t(Coast::STRIPS * 10 * 6));
  float deepest = 0.0f;
  for (const MeshVertex& v : ground.surfaces[0].vertices) {
    deepest = std::min(deepest, v.position.y);
    ASSERT_EQ(v.normal, glm::vec3(0, 1, 0));
  }
  EXPECT_NEAR(deepest, -0.23f, 0.01f) << "the last rows lie under the water";
}

TEST(CoastLandscape, WoodsKeepClearOfRoadWallAndForecourt) {
  const auto woods = Coast::plant_woods();
  EXPECT_EQ(woods.size(), Coast::plant_woods().size());
  int kinds[4] = {};
  for (const Coast::Wood& w : woods) {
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
  EXPECT_NEAR(woods[0].at.x, -18.230299f, 1e-4f);
  EXPECT_NEAR(woods[0].at.z, -64.587723f, 1e-4f);
  EXPECT_EQ(woods[0].kind, 3);
  EXPECT_NEAR(woods[1].at.x, -10.130675f, 1e-4f);
  EXPECT_NEAR(woods[1].at.z, -64.988556f, 1e-4f);
}

}  // namespace
}  // namespace vellmar
