// The terrain's height model: water, channels, roads, hills, ridge and pass, plots, wading, and
// the river cut shared with the rules' banks.
#include <gtest/gtest.h>
#include <numbers>

#include <cmath>

#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/terrain_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::GrassLand;

TEST(TerrainHeights, WaterChannelsRoadsAndPlainGrass) {
  GrassLand g;
  g.fill({10, 10}, 3, Land::WATER);
  g.fill({20, 10}, 3, Land::DRY);
  g.fill({10, 30}, 3, Land::STONE);
  g.fill({20, 30}, 3, Land::EARTH);
  struct Case {
    const char* what;
    MapPoint p;
    bool wet_only;
    double height;
  };
  const Case cases[] = {
      {"open water", {11, 11}, false, Terrain::BED},
      {"open water, water only", {11, 11}, true, Terrain::BED},
      {"dry channel", {21, 11}, false, Terrain::BED},
      {"dry channel, water only", {21, 11}, true, 0.0},
      {"plain grass", {15, 20}, false, 0.0},
      {"paved centre", {11, 31}, false, 0.032},
      {"earth road centre", {21, 31}, false, 0.014},
      // The lift eases in over the middle 40 % between cell centres.
      {"paving 0.3 toward grass", {12.3, 31}, false, 0.032},
      {"halfway to grass", {12.5, 31}, false, 0.016},
      {"grass 0.3 from paving", {12.7, 31}, false, 0.0},
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(g.terrain.bed_height(k.p, k.wet_only), k.height, 1e-12) << k.what;
  }
  EXPECT_NEAR(g.terrain.walking_height({11, 11}), -0.28, 1e-12);         // wading, never deeper
  EXPECT_NEAR(g.terrain.walking_height({21, 11}), Terrain::BED, 1e-12);  // a dry bed is walked
  EXPECT_EQ(g.terrain.ground_normal(g.terrain.vertex_at({15, 20}), {15, 20}), glm::vec3(0, 1, 0));
  // The bank east of the channel rises eastward: its normal leans out over the water.
  const glm::vec3 bank = g.terrain.ground_normal(g.terrain.vertex_at({12.5, 11}), {12, 11});
  EXPECT_LT(bank.x, -0.1f);
  EXPECT_NEAR(glm::length(bank), 1.0f, 1e-5f);
}

TEST(TerrainHeights, HillsRidgeAndThePassOutsideTheMap) {
  GrassLand g;
  const Terrain& t = g.terrain;
  // Hills reach 0.86 eight or more cells beyond the east or south edge, never more.
  EXPECT_NEAR(t.bed_height({4.0 * std::numbers::pi / 0.29, 2.0 * std::numbers::pi}), 0.86, 1e-3);
  double highest = 0.0;
  for (double x = 31; x <= 60; x += 0.5) {
    for (double z = 0; z <= 30; z += 0.5) highest = std::max(highest, t.bed_height({x, z}));
  }
  EXPECT_LE(highest, 0.86 + 1e-9);
  EXPECT_GT(highest, 0.85);
  // Behind the north edge a ridge of 2.5 +- 1.35 rises over 2.8 cells (hills beside).
  for (double x = 15; x <= 30; x += 1.5) {
    EXPECT_LT(t.bed_height({x, -0.5}), 0.02) << x;  // hills only begin
    const double ridge = t.bed_height({x, -4.0});
    EXPECT_GE(ridge, 2.5 - 1.35) << x;
    EXPECT_LE(ridge, 2.5 + 1.35 + 0.86) << x;
  }
  // West of the map the ridge opens along row 7.5 into the pass to the town.
  EXPECT_LT(t.bed_height({-10, 7.5}), 1.5);
  EXPECT_GT(t.bed_height({-10, 16.5}) - t.bed_height({-10, 7.5}), 0.5);
  EXPECT_GT(t.bed_height({-10, -1.5}) - t.bed_height({-10, 7.5}), 0.5);
  // The pass itself: nothing at its mouth or far to the side, a 1.45 saddle, flanks to ~3.3.
  EXPECT_EQ(Terrain::mountain_pass(0.0, 0.0), 0.0);
  EXPECT_EQ(Terrain::mountain_pass(6.0, 15.0), 0.0);
  EXPECT_NEAR(Terrain::mountain_pass(13.0, 0.0), 1.45, 1e-9);
  double flank = 0.0;
  for (double a = -14; a <= 14; a += 0.25) flank = std::max(flank, Terrain::mountain_pass(13.0, a));
  EXPECT_GT(flank, 3.0);
  EXPECT_LT(flank, 6.0);
}

TEST(TerrainHeights, PlotsRaiseFurrowsInsideTheirEdgeAndJoinedCellsABund) {
  GrassLand g;
  const int quarter = Land::index({15, 20}) + Land::CELL_COUNT;  // north-west quarter of (15, 20)
  g.terrain.update_fields({{quarter, 64}});
  const MapPoint lot = Land::lot_point(quarter);
  const double edge = 0.25 - 0.024;  // the plot's half side
  // At the plot's edge the ground is at its bed; 0.07 inside the edge the furrows are full.
  EXPECT_NEAR(g.terrain.ground_height({lot.x + edge, lot.y}), 0.0, 3e-4);
  for (double z : {-0.08, 0.0, 0.05}) {
    const MapPoint p{lot.x + edge - 0.075, lot.y + z};
    const double h = g.terrain.ground_height(p);
    EXPECT_GE(h, 0.011 - 1e-12);
    EXPECT_LE(h, 0.025 + 1e-12);
    EXPECT_DOUBLE_EQ(h, Terrain::field_relief(p, {p.x - lot.x, p.y - lot.y}, 0.5));
  }
  EXPECT_EQ(g.terrain.ground_height({lot.x + 0.5, lot.y}), 0.0);  // the next quarter is untilled
  // Four tilled quarters make one joined plot: a bund 0.045 inside the edge, dips on the seams.
  const int base = Land::index({15, 20});
  g.terrain.update_fields({{base + Land::CELL_COUNT, 64},
                           {base + 2 * Land::CELL_COUNT, 64},
                           {base + 3 * Land::CELL_COUNT, 64},
                           {base + 4 * Land::CELL_COUNT, 64}});
  const MapPoint bund{15 + 0.431, 20 + 0.2};
  const MapPoint local{0.431, 0.2};
  const double raised =
      g.terrain.ground_height(bund) - Terrain::field_relief(bund, local, 1.0, false);
  EXPECT_GT(raised, 0.012);
  EXPECT_LT(raised, 0.0181);
  const MapPoint seam{15.0, 20.3};
  EXPECT_LT(g.terrain.ground_height(seam), Terrain::field_relief(seam, {0.0, 0.3}, 1.0, false));
}

TEST(TerrainHeights, TheRiverCutIsTheRulesBankHeightAtEveryCorner) {
  testing::VillageScope config;
  Village v(5);
  testing::build_large_village(v);
  Terrain t;
  t.land = &v.land;
  int cut = 0;
  for (int z = -1; z <= Land::H; ++z) {
    for (int x = -1; x <= Land::W; ++x) {
      const MapPoint p{x - 0.5, z - 0.5};
      for (bool wet : {false, true}) {
        ASSERT_EQ(t.river_bed(p, wet), v.land.bank_height(p, wet)) << x << "," << z;
        if (v.land.bank_height(p, wet) < 0.0) {
          ASSERT_EQ(t.bed_height(p, wet), v.land.bank_height(p, wet)) << x << "," << z;
          ++cut;
        }
      }
    }
  }
  EXPECT_GT(cut, 200);  // the river, the creek and the branch are all there
}

}  // namespace
}  // namespace vellmar
