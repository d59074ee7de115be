// The generated map of a new village and the flow of water through its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/land_fixtures.hpp"

namespace vellmar {
namespace {

using testing::at;

// The new village's ground, row by row from the north: . grass, ~ water, _ dry channel, = earth.
const char* const GOLDEN_MAP[Land::H] = {
    ".....~~.........................",  // 0
    ".....~~.........................",  // 1
    ".....~~.........................",  // 2
    ".===.~~.........................",  // 3
    "...=.~~.........................",  // 4
    "..===.~~........................",  // 5
    "..===.~~........................",  // 6
    "======~~========................",  // 7
    ".====.~~........................",  // 8
    ".=.....~~.......................",  // 9
    ".=.....~~.......................",  // 10
    ".=.....~~.......................",  // 11
    ".==....~~.............~~........",  // 12
    ".......~~.............~~........",  // 13
    "........~~...........~~.........",  // 14
    "........~~...........~~.........",  // 15
    ".........~~..........~~~........",  // 16
    ".........~~..........~~~........",  // 17
    ".........~~...........~~~~......",  // 18
    ".........~~...........~~~~......",  // 19
    ".........~~............~~~~~....",  // 20
    ".........~~............~~~~~....",  // 21
    "........~~..............~~~~~...",  // 22
    "........~~..............~~~~....",  // 23
    ".......~~................~~~~...",  // 24
    "......~~.................~~~....",  // 25
    "......~~.................~~~....",  // 26
    ".....~~..................~~.....",  // 27
    ".....~~.................~~......",  // 28
    ".....~~.................~~......",  // 29
    ".....~~................~~.......",  // 30
    ".....~~...............~~........",  // 31
    ".....~~~.............~~.........",  // 32
    ".....~~~~..........~~...........",  // 33
    ".......~~.__......~~............",  // 34
    "........~~..__...~~.............",  // 35
    ".........~~..__.~~..............",  // 36
    "..........~~~..~~~..............",  // 37
    "...........~~~..~~~.............",  // 38
    ".............~~.~~~~............",  // 39
    "..............~~~~.~~...........",  // 40
    "....==........~~~..~~...........",  // 41
    "....==.........~~~.~~...........",  // 42
    "...===.........~~~.~~...........",  // 43
    "...==...........~~~~~...........",  // 44
    "...==..........~~~~.............",  // 45
    "...==.........~~~...............",  // 46
    "...==.........~~................",  // 47
};

char symbol(int kind) { return ".~_=#"[kind]; }

TEST(LandMap, NewVillageGroundMatchesTheGoldenMap) {
  Land land;
  for (int y = 0; y < Land::H; ++y) {
    std::string row;
    for (int x = 0; x < Land::W; ++x) row += symbol(land.ground[at(x, y)]);
    EXPECT_EQ(row, GOLDEN_MAP[y]) << "row " << y;
  }
}

TEST(LandMap, NamedCellsOfANewVillage) {
  Land land;
  for (Cell c : {Cell{5, 0}, Cell{6, 0}, Cell{22, 12}, Cell{6, 7}, Cell{7, 7}}) {
    EXPECT_EQ(land.ground[at(c.x, c.y)], Land::WATER) << c.x << "," << c.y;
  }
  EXPECT_EQ(land.bridges, (std::vector<int>{at(6, 7), at(7, 7)}));
  EXPECT_EQ(land.bridges, (std::vector<int>{118, 119}));
  for (int x = 0; x < 16; ++x) {
    if (x == 6 || x == 7) continue;
    EXPECT_EQ(land.ground[at(x, 7)], Land::EARTH) << x;
  }
  EXPECT_EQ(land.ground[at(3, 4)], Land::EARTH);
  // Only the six cells of the southern branch that touch water diagonally start dry.
  std::vector<Cell> dry;
  for (int i = 0; i < Land::CELL_COUNT; ++i) {
    if (land.ground[i] == Land::DRY) dry.push_back(Land::cell(i));
  }
  std::sort(dry.begin(), dry.end(),
            [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  EXPECT_EQ(dry, (std::vector<Cell>{{10, 34}, {11, 34}, {12, 35}, {13, 35}, {13, 36}, {14, 36}}));
  EXPECT_EQ(land.paved_tiles, 0);
  EXPECT_TRUE(land.walls.empty() && land.blocked.empty() && land.entrances.empty());
  EXPECT_EQ(land.revision, 1);
}

TEST(LandMap, GroundBeyondTheMap) {
  struct Case {
    Cell c;
    int kind;
  };
  const Case cases[] = {
      {{-4, 7}, Land::EARTH}, {{-1, 8}, Land::EARTH}, {{-10, 8}, Land::EARTH},
      {{-7, 7}, Land::EARTH}, {{-8, 7}, Land::GRASS}, {{-11, 8}, Land::GRASS},
      {{3, 48}, Land::EARTH}, {{4, 50}, Land::EARTH}, {{5, -1}, Land::WATER},
      {{4, -1}, Land::WATER}, {{6, -1}, Land::GRASS}, {{-5, 9}, Land::GRASS},
  };
  for (const Case& k : cases) EXPECT_EQ(Land::base_ground(k.c), k.kind) << k.c.x << "," << k.c.y;
  // The coastal trail runs from y 41 to 60, drifting west as it goes south.
  EXPECT_TRUE(Land::coastal_trail({4, 41}));
  EXPECT_TRUE(Land::coastal_trail({5, 41}));
  EXPECT_FALSE(Land::coastal_trail({6, 41}));
  EXPECT_FALSE(Land::coastal_trail({4, 40}));
  EXPECT_TRUE(Land::coastal_trail({2, 60}));
  EXPECT_FALSE(Land::coastal_trail({2, 61}));
  for (int y = 48; y <= 50; ++y) {
    for (int x = 3; x <= 4; ++x) EXPECT_TRUE(Land::COAST_MOUTH.contains({x, y}));
  }
}

TEST(LandWater, ChannelsFillAndDryByTheirSideNeighbours) {
  {  // Digging one cell joins the dry channel cells beside it, but not those met diagonally.
    Land land;
    land.ground[at(9, 34)] = Land::DRY;
    land.reconnect();
    for (Cell c : {Cell{9, 34}, Cell{10, 34}, Cell{11, 34}}) {
      EXPECT_EQ(land.ground[at(c.x, c.y)], Land::WATER) << c.x << "," << c.y;
    }
    for (Cell c : {Cell{12, 35}, Cell{13, 35}, Cell{13, 36}, Cell{14, 36}}) {
      EXPECT_EQ(land.ground[at(c.x, c.y)], Land::DRY) << c.x << "," << c.y;
    }
  }
  {  // Filling the river below the source and the spring itself dries every other channel.
    Land land;
    land.ground[at(5, 1)] = Land::EARTH;
    land.ground[at(6, 1)] = Land::EARTH;
    land.ground[at(22, 12)] = Land::EARTH;
    land.reconnect();
    for (int i = 0; i < Land::CELL_COUNT; ++i) {
      const int kind = land.ground[i];
      if (i == at(5, 0) || i == at(6, 0)) {
        EXPECT_EQ(kind, Land::WATER);
      } else {
        EXPECT_NE(kind, Land::WATER) << Land::cell(i).x << "," << Land::cell(i).y;
      }
    }
    EXPECT_EQ(land.ground[at(6, 7)], Land::DRY);
    // Opening the river again fills the river and the creek's lower reach, which it feeds; the
    // upper creek meets the lower only diagonally, at (21, 32) and (20, 33), and stays dry.
    land.ground[at(5, 1)] = Land::DRY;
    land.reconnect();
    EXPECT_EQ(land.ground[at(6, 7)], Land::WATER);
    EXPECT_EQ(land.ground[at(20, 33)], Land::WATER);
    EXPECT_EQ(land.ground[at(21, 32)], Land::DRY);
    EXPECT_EQ(land.ground[at(25, 21)], Land::DRY);
    EXPECT_EQ(land.ground[at(6, 1)], Land::EARTH);
    EXPECT_EQ(land.ground[at(22, 12)], Land::EARTH);
  }
  {  // The source feeds its neighbours even when it is filled itself; the spring feeds the upper
     // creek alone.
    Land land;
    land.ground[at(5, 0)] = Land::EARTH;
    land.ground[at(5, 1)] = Land::EARTH;
    land.ground[at(6, 1)] = Land::EARTH;
    land.reconnect();
    EXPECT_EQ(land.ground[at(5, 0)], Land::EARTH);
    EXPECT_EQ(land.ground[at(6, 0)], Land::WATER);
    EXPECT_EQ(land.ground[at(6, 7)], Land::DRY);
    EXPECT_EQ(land.ground[at(20, 33)], Land::DRY);
    EXPECT_EQ(land.ground[at(25, 21)], Land::WATER);
    EXPECT_EQ(land.ground[at(21, 32)], Land::WATER);
  }
}

TEST(LandMap, PavedTilesCountOnlyThePlayersWork) {
  Land land;
  land.ground[at(20, 20)] = Land::STONE;  // grass paved with stone
  land.ground[at(20, 21)] = Land::EARTH;  // grass made an earth path
  land.ground[at(3, 4)] = Land::STONE;    // a fixed path paved with stone
  land.ground[at(0, 7)] = Land::EARTH;    // a fixed path left as it was
  land.ground[at(8, 7)] = Land::EARTH;
  EXPECT_EQ(land.paved_tiles, 0);  // counted by refresh only
  land.refresh();
  EXPECT_EQ(land.paved_tiles, 3);
  EXPECT_EQ(land.revision, 2);
}

}  // namespace
}  // namespace vellmar
