// The sector yards: the ground rule's channels, paths and fill, and the catalogue's kinds
// checked against the yards' sites.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/scenery/sector_yards.hpp"

namespace vellmar {
namespace {

using SectorYards::ground;

// The cells of a row that the rule calls water, from x -9 to 9.
std::set<int> water_of_row(const char* sector, int y) {
  std::set<int> out;
  for (int x = -9; x <= 9; ++x)
    if (ground(sector, {x, y}) == Land::WATER) out.insert(x);
  return out;
}

TEST(SectorYards, WaterPowerChannelIsTwoCellsWideAndSwingsAwayFromTheMiddle) {
  struct Band {
    int from, to;
    std::set<int> xs;
  };
  const Band bands[] = {{-2, 5, {1, 2}},  {-5, -3, {0, 1}}, {6, 9, {0, 1}},
                        {-7, -6, {1, 2}}, {-9, -8, {2, 3}}};
  for (const Band& b : bands)
    for (int y = b.from; y <= b.to; ++y) EXPECT_EQ(water_of_row("水动力", y), b.xs) << "row " << y;
}

TEST(SectorYards, RiverWorksChannelAndPavingThatNeverReplacesWater) {
  for (int y = -9; y <= 9; ++y) {
    const int x = y >= -6 && y <= 6 ? 0 : (y < 0 ? 1 : -1);
    EXPECT_EQ(water_of_row("河工", y), std::set<int>{x}) << "row " << y;
  }
  // The strips of the yard around the channel: earth, stone, dry channel and fill (earth).
  EXPECT_EQ(ground("河工", {-3, -1}), Land::EARTH);
  EXPECT_EQ(ground("河工", {1, -2}), Land::STONE);
  EXPECT_EQ(ground("河工", {-2, 1}), Land::DRY);
  EXPECT_EQ(ground("河工", {2, 1}), Land::EARTH);
  EXPECT_EQ(ground("河工", {4, 1}), Land::DRY);
  // The water-power yard's earth strip crosses x 1..2 nowhere, but its channel wins at x 0 on
  // rows -5..-3, where the strip (x -1) stays earth.
  EXPECT_EQ(ground("水动力", {-1, -3}), Land::EARTH);
  EXPECT_EQ(ground("水动力", {0, -4}), Land::WATER);
}

TEST(SectorYards, FarmingPathStartsPastTheWaterAndEverythingElseIsGrass) {
  EXPECT_EQ(ground("种植", {-3, -1}), Land::WATER);
  for (int x = -2; x <= 3; ++x) EXPECT_EQ(ground("种植", {x, -1}), Land::EARTH) << x;
  EXPECT_EQ(ground("种植", {4, -1}), Land::GRASS);
  EXPECT_EQ(ground("生活", {9, 9}), Land::GRASS);
  EXPECT_EQ(ground("生活", {4, 0}), Land::STONE);
  EXPECT_EQ(ground("生活", {5, 0}), Land::GRASS);
  EXPECT_EQ(ground("不是", {0, 0}), Land::GRASS);
}

TEST(SectorYards, RoundingAndSmoothStep) {
  EXPECT_EQ(SectorYards::round_half_away(0.5), 1);
  EXPECT_EQ(SectorYards::round_half_away(-0.5), -1);
  EXPECT_EQ(SectorYards::round_half_away(-0.49), 0);
  EXPECT_DOUBLE_EQ(SectorYards::smooth_step(1, 4, 1), 0.0);
  EXPECT_DOUBLE_EQ(SectorYards::smooth_step(1, 4, 2.5), 0.5);
  EXPECT_DOUBLE_EQ(SectorYards::smooth_step(1, 4, 9), 1.0);
}

TEST(SectorYards, EveryCataloguedKindHasASiteInItsSectorsYard) {
  std::string why;
  ASSERT_EQ(ConfigDB::load(&why), engine::Error::OK) << why;
  EXPECT_EQ(SectorYards::sectors().size(), 8u);
  EXPECT_EQ(SectorYards::yards().size(), 8u);
  for (const VlBuilding& row : ConfigDB::tables().tbBuilding.get_data_list()) {
    if (row.sector.empty()) continue;
    const YardRecord* yard = SectorYards::yard(row.sector);
    ASSERT_NE(yard, nullptr) << row.id << " is in a ninth sector " << row.sector;
    EXPECT_NE(yard->site(row.id), nullptr) << row.id << " has no site in " << row.sector;
  }
  EXPECT_TRUE(SectorYards::yard("种植")->sites.empty());
}

}  // namespace
}  // namespace vellmar
