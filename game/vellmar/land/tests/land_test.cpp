// Cells and sites, projection, river banks, the dock deck, building doors and the ground atlas.
#include "game/vellmar/land/land.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/testing/land_fixtures.hpp"

namespace vellmar {
namespace {

using testing::at;
using testing::fixture_catalog;

TEST(LandCells, BandedIndexAndItsInverse) {
  struct Case {
    Cell c;
    int index;
  };
  const Case cases[] = {{{0, 0}, 0},      {{15, 0}, 15},   {{0, 1}, 16},  {{16, 0}, 768},
                        {{31, 47}, 1535}, {{15, 47}, 767}, {{32, 0}, -1}, {{-1, 5}, -1},
                        {{0, 48}, -1},    {{3, -1}, -1}};
  for (const Case& k : cases) {
    EXPECT_EQ(Land::index(k.c), k.index) << k.c.x << "," << k.c.y;
  }
  for (int i = 0; i < Land::CELL_COUNT; ++i) ASSERT_EQ(Land::index(Land::cell(i)), i);
  EXPECT_EQ(Land::cell(1536 + 17), (Cell{1, 1}));
  EXPECT_EQ(Land::cell(4 * 1536 + 768), (Cell{16, 0}));
}

TEST(LandCells, QuarterLotsAndTheirPoints) {
  const int site = Land::quarter_at({3.2, 4.9});
  EXPECT_EQ(site, at(3, 5) + 2 * Land::CELL_COUNT);  // the north-east quarter of (3, 5)
  EXPECT_EQ(Land::lot_point(site), (MapPoint{3.25, 4.75}));
  EXPECT_EQ(Land::cell(site), (Cell{3, 5}));
  EXPECT_EQ(Land::lot_point(at(7, 9)), (MapPoint{7.0, 9.0}));
  // Every quarter's point lies in that quarter; q = 1 NW, 2 NE, 3 SW, 4 SE.
  const MapPoint offsets[] = {{-0.25, -0.25}, {0.25, -0.25}, {-0.25, 0.25}, {0.25, 0.25}};
  for (int i : {0, 17, 767, 768, 1535}) {
    for (int q = 1; q <= 4; ++q) {
      const int s = i + q * Land::CELL_COUNT;
      const Cell c = Land::cell(i);
      EXPECT_EQ(Land::lot_point(s), (MapPoint{c.x + offsets[q - 1].x, c.y + offsets[q - 1].y}));
      EXPECT_EQ(Land::quarter_at(Land::lot_point(s)), s);
    }
  }
  for (MapPoint p : {MapPoint{-0.51, 3.0}, MapPoint{31.5, 3.0}, MapPoint{4.0, 47.5}}) {
    EXPECT_EQ(Land::quarter_at(p), -1) << p.x << "," << p.y;
  }
}

TEST(LandCells, IsometricProjectionAndInverse) {
  EXPECT_NEAR(Land::HALF_Y, 18.4752, 1e-4);
  const MapPoint east = Land::iso({1.0, 0.0});
  EXPECT_DOUBLE_EQ(east.x, Land::HALF_X);
  EXPECT_DOUBLE_EQ(east.y, Land::HALF_Y);
  for (MapPoint p : {MapPoint{3.5, 7.25}, MapPoint{-2.0, 40.0}, MapPoint{31.0, 0.0}}) {
    const MapPoint q = Land::iso(p);
    EXPECT_NEAR(0.5 * (q.y / Land::HALF_Y + q.x / Land::HALF_X), p.x, 1e-12);
    EXPECT_NEAR(0.5 * (q.y / Land::HALF_Y - q.x / Land::HALF_X), p.y, 1e-12);
  }
}

TEST(LandBanks, DepthOfTheRiverBed) {
  Land land;
  EXPECT_DOUBLE_EQ(land.bank_height({25.0, 40.0}), 0.0);    // far from water
  EXPECT_DOUBLE_EQ(land.bank_height({25.0, 21.0}), -0.46);  // the middle of the wide creek
  EXPECT_DOUBLE_EQ(land.bank_height({25.0, 21.0}, true), -0.46);
  // A dry channel is dug out, but counts as land when only wet channels are asked for.
  EXPECT_DOUBLE_EQ(land.bank_height({10.5, 34.0}), -0.46);
  EXPECT_DOUBLE_EQ(land.bank_height({10.5, 34.0}, true), 0.0);
  // The depth never leaves [BED_DEPTH, 0] and falls off smoothly across a bank.
  for (double x = 2.0; x <= 13.0; x += 0.125) {
    const double h = land.bank_height({x, 20.3});
    EXPECT_LE(h, 0.0);
    EXPECT_GE(h, Land::BED_DEPTH);
  }
}

TEST(LandBanks, LotsClearOfTheBank) {
  Land land;
  struct Case {
    MapPoint centre;
    double half;
    double centre_limit, corner_limit;
    int allowed;
    bool clear;
  };
  const Case cases[] = {
      {{25.0, 40.0}, 0.36, -0.16, -0.18, 2, true},   // a building cell on open grass
      {{25.0, 21.0}, 0.17, -0.05, -0.16, 1, false},  // a chest in the creek
      {{9.5, 20.0}, 0.18, -0.05, -0.16, 1, false},   // a field in the river
  };
  for (const Case& k : cases) {
    EXPECT_EQ(land.lot_bank_clear(k.centre, k.half, k.centre_limit, k.corner_limit, k.allowed),
              k.clear)
        << k.centre.x << "," << k.centre.y;
  }
  // On the bank itself the answer follows the number of wet corners allowed.
  bool found = false;
  for (double x = 10.5; x <= 13.0 && !found; x += 0.05) {
    const MapPoint c{x, 20.0};
    if (land.bank_height(c) < -0.05) continue;
    int wet = 0;
    for (double sx : {-1.0, 1.0})
      for (double sy : {-1.0, 1.0})
        wet += land.bank_height({x + sx * 0.5, 20.0 + sy * 0.5}) < -0.16;
    if (wet == 0) continue;
    found = true;
    EXPECT_FALSE(land.lot_bank_clear(c, 0.5, -0.05, -0.16, wet - 1));
    EXPECT_TRUE(land.lot_bank_clear(c, 0.5, -0.05, -0.16, wet));
  }
  EXPECT_TRUE(found);
}

TEST(LandLots, DoorOrderOfABuilding) {
  Land land(fixture_catalog());
  const std::int64_t before = land.revision;
  land.register_lots({{std::to_string(at(10, 10)), {{"kind", "house"}}},
                      {std::to_string(at(20, 10)), {{"kind", "house"}, {"rotated", true}}}});
  EXPECT_EQ(land.revision, before + 1);
  auto cells = [](const std::vector<int>& doors) {
    std::vector<Cell> out;
    for (int d : doors) out.push_back(Land::cell(d));
    return out;
  };
  ASSERT_TRUE(land.entrances.count(at(10, 10)));
  const std::vector<Cell> plain = cells(*land.entrances.at(at(10, 10)));
  const std::vector<Cell> expected{{10, 13}, {11, 13}, {12, 10}, {9, 10}, {12, 11},
                                   {9, 11},  {12, 12}, {9, 12},  {10, 9}, {11, 9}};
  EXPECT_EQ(plain, expected);
  // Rotated, the footprint is 3 by 2 and the east front comes first.
  const std::vector<Cell> turned = cells(*land.entrances.at(at(20, 10)));
  ASSERT_EQ(turned.size(), 10u);
  EXPECT_EQ(turned[0], (Cell{23, 10}));
  EXPECT_EQ(turned[1], (Cell{23, 11}));
  EXPECT_EQ(turned[2], (Cell{19, 10}));
  EXPECT_EQ(turned[4], (Cell{20, 9}));
  EXPECT_EQ(turned[5], (Cell{20, 12}));
  // Every footprint cell shares its building's one list, and only those cells have one.
  int covered = 0;
  for (const auto& [cell, doors] : land.entrances) {
    const Cell c = Land::cell(cell);
    const bool first = c.x >= 10 && c.x < 12 && c.y >= 10 && c.y < 13;
    const bool second = c.x >= 20 && c.x < 23 && c.y >= 10 && c.y < 12;
    ASSERT_TRUE(first || second) << c.x << "," << c.y;
    EXPECT_EQ(doors, land.entrances.at(first ? at(10, 10) : at(20, 10)));
    ++covered;
  }
  EXPECT_EQ(covered, 12);
}

TEST(LandLots, FieldsChestsDocksAndTheMapEdge) {
  Land land(fixture_catalog());
  land.register_lots({
      {std::to_string(at(4, 20) + 2 * Land::CELL_COUNT), {{"kind", "farm"}}},
      {std::to_string(at(5, 22)), {{"kind", "locker"}}},
      {std::to_string(at(14, 44)), {{"kind", "market"}, {"dock_turn", 1}}},
      {std::to_string(at(0, 0)), {{"kind", "house"}}},
      {"not a site", {{"kind", "house"}}},
  });
  EXPECT_FALSE(land.entrances.count(at(4, 20)));
  EXPECT_FALSE(land.entrances.count(at(5, 22)));
  // The dock turned once is 3 by 2; its deck cells are dock tiles and it has no doors.
  EXPECT_EQ(land.dock_sizes.at(at(14, 44)), (MapPoint{3.0, 2.0}));
  EXPECT_EQ(land.dock_tiles.size(), 6u);
  EXPECT_EQ(land.dock_tiles.at(at(16, 45)), at(14, 44));
  EXPECT_FALSE(land.entrances.count(at(14, 44)));
  // Doors outside the map are dropped: west and north of (0, 0) there is nothing.
  const auto& doors = *land.entrances.at(at(0, 0));
  EXPECT_EQ(doors.size(), 5u);  // two south, three east
  EXPECT_EQ(doors.front(), at(0, 3));
  // Registering again starts from scratch.
  land.register_lots(nlohmann::json::object());
  EXPECT_TRUE(land.entrances.empty());
  EXPECT_TRUE(land.dock_tiles.empty());
}

TEST(LandLots, DockDeckHeight) {
  Land land(fixture_catalog());
  land.register_lots({{std::to_string(at(14, 44)), {{"kind", "market"}}}});  // 2 by 3
  const double ground = -0.2;
  EXPECT_DOUBLE_EQ(land.dock_height({14.5, 45.0}, ground), Land::DOCK_DECK_HEIGHT);  // centre
  EXPECT_DOUBLE_EQ(land.dock_height({20.0, 45.0}, ground), ground);                  // off the deck
  EXPECT_DOUBLE_EQ(land.dock_height({13.5, 45.0}, ground), ground);                  // the rim
  const double ramp = land.dock_height({13.58, 45.0}, ground);                       // rim 0.08
  EXPECT_NEAR(ramp, ground + (Land::DOCK_DECK_HEIGHT - ground) * 0.5, 1e-9);
}

TEST(LandAtlas, FortySevenMasksAndTheirTiles) {
  const auto masks = Land::normalised_masks();
  EXPECT_TRUE(std::is_sorted(masks.begin(), masks.end()));
  EXPECT_EQ(std::adjacent_find(masks.begin(), masks.end()), masks.end());
  EXPECT_EQ(masks.front(), 0);
  EXPECT_EQ(masks.back(), 255);
  for (int m : masks) {
    for (int j = 1; j < 8; j += 2) {  // a diagonal only with both sides beside it
      if (!((m >> j) & 1)) continue;
      EXPECT_TRUE(((m >> (j - 1)) & 1) && ((m >> ((j + 1) % 8)) & 1)) << m;
    }
  }
  Land land;
  EXPECT_EQ(land.masks, masks);
  // The river's source has water east, south-east and south: mask 28, slot 10.
  EXPECT_EQ(land.atlas_cell(Land::SOURCE), (AtlasTile{0, 1 * 5 + 1}));
  // Inside the creek and on grass the tile is one of the four interior tiles of the kind.
  int counts[4] = {};
  for (int i = 0; i < Land::CELL_COUNT; ++i) {
    const AtlasTile t = land.atlas_cell(i);
    const int kind = land.ground[i];
    EXPECT_GE(t.row, kind * 5);
    EXPECT_LT(t.row, kind * 5 + 5);
    if (kind == Land::GRASS) {
      ASSERT_EQ(t.row, 4);
      ASSERT_GE(t.column, 6);
      ++counts[t.column - 6];
    }
  }
  const AtlasTile creek = land.atlas_cell(at(25, 21));
  EXPECT_EQ(creek.row, Land::WATER * 5 + 4);
  EXPECT_GE(creek.column, 6);
  // Interior grass tiles are chosen about 55, 25, 14 and 6 times in 100.
  const int grass = counts[0] + counts[1] + counts[2] + counts[3];
  const double expected[4] = {0.55, 0.25, 0.14, 0.06};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(counts[k] / double(grass), expected[k], 0.04) << k;
}

TEST(LandSpeed, BridgesAndGroundKinds) {
  Land land(fixture_catalog());
  EXPECT_DOUBLE_EQ(land.speed(at(6, 7)), 1.25);  // bridge
  EXPECT_DOUBLE_EQ(land.speed(at(3, 7)), 1.2);   // earth
  EXPECT_DOUBLE_EQ(land.speed(at(6, 8)), 0.5);   // water
  EXPECT_DOUBLE_EQ(land.nav.weight({3, 7}), 1.65 / 1.2);
  EXPECT_DOUBLE_EQ(land.footpaths.weight({6, 7}), 1.65 / 1.25);
  Land plain;  // before the configuration loads every ground walks at 1
  EXPECT_DOUBLE_EQ(plain.speed(at(3, 7)), 1.0);
  EXPECT_DOUBLE_EQ(plain.speed(at(7, 7)), 1.25);
}

}  // namespace
}  // namespace vellmar
