// The floors' cave maps: layout choice and cache, the shore, ponds, reachability, the samplers,
// the rockfall line, and every ordinary floor's map pinned by a digest.
#include "game/vellmar/expedition/floors/map_gen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/tests/floor_map_dump.hpp"

namespace vellmar {
namespace {

using namespace MapGen;

std::shared_ptr<const FloorMapRecord> floor_map(int depth, int layout_depth = 0) {
  return build(depth, (depth - 1) / 20, Encounters::coast(depth), layout_depth);
}

TEST(MapGen, ChoosesTheLayoutOfEachFloor) {
  struct Case {
    int depth, layout, archetype;
    bool flip;
    int variant, seed;
    std::string key;
  };
  for (const Case& c : {
           Case{1, 0, 0, false, 0, 10027, "0_0_0_0_0"},
           Case{9, 0, 0, true, 0, 10027, "0_0_1_0_0"},
           Case{17, 0, 0, false, 1, 10027 + 97, "0_0_0_1_0"},
           Case{21, 0, 7, false, 1, 11709 + 97, "1_7_0_1_0"},
           Case{61, 0, 5, false, 0, 13517, "3_5_0_0_1_61"},
           Case{1, 3, 2, false, 0, 10227, "0_2_0_0_0"},  // the day's layout, floor 1's looks
       }) {
    SCOPED_TRACE(c.depth);
    const LayoutChoice got = choose(c.depth, (c.depth - 1) / 20, Encounters::coast(c.depth), c.layout);
    EXPECT_EQ(got.archetype, c.archetype);
    EXPECT_EQ(got.flip, c.flip);
    EXPECT_EQ(got.variant, c.variant);
    EXPECT_EQ(got.seed, c.seed);
    EXPECT_EQ(got.key, c.key);
    const auto map = floor_map(c.depth, c.layout);
    EXPECT_EQ(map->archetype, c.archetype);
    EXPECT_EQ(map->style, ARCHETYPES[std::size_t(c.archetype)].style);
    EXPECT_EQ(map->mirrored, c.flip);
  }
  // Mirrored halls have their x negated.
  EXPECT_EQ(floor_map(9)->entry, (MapPoint{8, 21}));
  EXPECT_EQ(floor_map(1)->entry, (MapPoint{-8, 21}));
  // Biomes outside the table take its nearest row.
  EXPECT_EQ(choose(1, -3, false).seed, CURATED_SEEDS[0][0]);
  EXPECT_EQ(choose(1, 9, false).key, choose(1, 5, false).key);
}

TEST(MapGen, SharesOneRecordPerLayout) {
  const auto first = floor_map(33);
  const int made = builds();
  EXPECT_EQ(floor_map(33).get(), first.get());
  EXPECT_EQ(builds(), made);
  // A generation past the cache gives the same map.
  EXPECT_EQ(testing::map_text(generate(33, 1, false)), testing::map_text(*first));
  // Floor 9 is mirrored: a record of its own.
  EXPECT_NE(floor_map(9).get(), floor_map(1).get());
}

TEST(MapGen, CoastFloorsKeepTheirHallsOffTheShore) {
  const auto map = floor_map(61);
  EXPECT_LE(map->exit.x, 8.0);
  EXPECT_LE(map->alcove_b.x, 14.0);
  EXPECT_EQ(map->alcove_b.x, 14.0);  // 17 on the archetype
  for (int gy = 0; gy < SIZE; ++gy) {
    for (int gx = 0; gx < SIZE; ++gx) {
      const double x = gx - HALF, y = gy - HALF;
      if (x > 20.5 + 1.4 * engine::steady_sin(0.22 * y + 0.31 * 61)) {
        ASSERT_TRUE(map->rock(gx, gy)) << gx << "," << gy;
      }
    }
  }
}

TEST(MapGen, EveryOrdinaryFloorIsOneConnectedCave) {
  for (int depth = 1; depth <= 120; ++depth) {
    if (depth % 10 == 0) continue;
    SCOPED_TRACE(depth);
    const auto map = floor_map(depth);
    const Cell start = _to_grid(map->entry);
    ASSERT_FALSE(map->rock(start.x, start.y));
    std::vector<std::uint8_t> seen(CELLS, 0);
    std::vector<Cell> queue{start};
    seen[std::size_t(start.y * SIZE + start.x)] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const Cell c = queue[head];
      for (const Cell s : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell n{c.x + s.x, c.y + s.y};
        if (n.x < 0 || n.y < 0 || n.x >= SIZE || n.y >= SIZE || map->rock(n.x, n.y)) continue;
        if (seen[std::size_t(n.y * SIZE + n.x)]++) continue;
        queue.push_back(n);
      }
    }
    EXPECT_EQ(int(queue.size()), map->open_cells());
    const Cell exit = _to_grid(map->exit);
    EXPECT_TRUE(seen[std::size_t(exit.y * SIZE + exit.x)]);
    // The outer two rows and columns stay rock.
    for (int i = 0; i < SIZE; ++i) {
      EXPECT_TRUE(map->rock(i, 0) && map->rock(i, 1) && map->rock(0, i) && map->rock(SIZE - 2, i));
    }
    // Ponds only on the reed biome, one to three there.
    const int biome = (depth - 1) / 20;
    if (biome == 3) {
      EXPECT_GE(map->pools.size(), 1u);
      EXPECT_LE(map->pools.size(), 3u);
    } else {
      EXPECT_TRUE(map->pools.empty());
    }
    EXPECT_LE(map->chokes.size(), 4u);
  }
}

TEST(MapGen, PondAnchorsFallBackBesideTheFirstHall) {
  FloorMapRecord m = *floor_map(61);
  EXPECT_TRUE(pond_anchors(m, 0).empty());
  // No candidate has room: the one anchor between the first alcove and the first hall.
  std::fill(m.wall_dist.begin(), m.wall_dist.end(), 1.0f);
  const std::vector<MapPoint> fallback = pond_anchors(m, 3);
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback[0], (MapPoint{(m.alcove_a.x + m.mid_a.x) / 2, (m.alcove_a.y + m.mid_a.y) / 2}));
  // Every candidate with room, and no two within 8 of each other.
  std::fill(m.wall_dist.begin(), m.wall_dist.end(), 9.0f);
  const std::vector<MapPoint> roomy = pond_anchors(m, 3);
  EXPECT_GE(roomy.size(), 1u);
  EXPECT_LE(roomy.size(), 3u);
  for (std::size_t i = 0; i < roomy.size(); ++i)
    for (std::size_t j = i + 1; j < roomy.size(); ++j)
      EXPECT_GE(std::hypot(roomy[i].x - roomy[j].x, roomy[i].y - roomy[j].y), 8.0);
}

TEST(MapGen, SamplersAnswerFixedValuesPastTheGrid) {
  const FloorMapRecord empty;
  EXPECT_EQ(sample_dist(empty, {0, 0}), 10.0);
  EXPECT_EQ(sample_outside_dist(empty, {0, 0}), 0.0);
  EXPECT_FALSE(is_road(empty, {0, 0}));
  const auto map = floor_map(1);
  // x = 27.5 lies past the last cell that can be blended with its east neighbour.
  EXPECT_EQ(sample_dist(*map, {27.5, 0}), 0.0);
  EXPECT_EQ(sample_outside_dist(*map, {27.5, 0}), 8.0);
  EXPECT_EQ(sample_outside_dist(*map, {-29.0, 0}), 8.0);
  EXPECT_FALSE(is_road(*map, {28.6, 0}));
  // Halfway between two cells is their mean.
  const double a = map->wall_dist[std::size_t(28 * SIZE + 20)];
  const double b = map->wall_dist[std::size_t(28 * SIZE + 21)];
  EXPECT_NEAR(sample_dist(*map, {-7.5, 0}), (a + b) / 2, 1e-6);
  // The entry's paved ground is road; rounding is half away from zero.
  EXPECT_TRUE(is_road(*map, map->entry));
  EXPECT_EQ(_to_grid({-0.5, 0.5}), (Cell{27, 29}));
  EXPECT_EQ(_to_grid({-40, 40}), (Cell{2, 53}));
}

TEST(MapGen, RockfallTakesTheCheapestBandThatCrossesOpenFloor) {
  const MapPoint exit{0, -20};
  std::vector<std::uint8_t> rock(CELLS, 1);
  EXPECT_TRUE(rockfall_cells(rock, exit, 0.4).empty());  // no band crosses open floor
  // All open: every band costs the same, so the one nearest the exit wins.
  std::vector<std::uint8_t> open(CELLS, 0);
  const std::vector<Cell> line = rockfall_cells(open, exit, 0.4);
  ASSERT_FALSE(line.empty());
  const int first_row = land_math::rounded(exit.y + 6 + 1.8 * engine::steady_sin(0.23 * -27 + 0.4) +
                                           0.85 * engine::steady_sin(0.51 * -27 - 0.4));
  EXPECT_EQ(line.front(), (Cell{-27, first_row}));
  // Connected column to column.
  for (std::size_t i = 1; i < line.size(); ++i) {
    EXPECT_LE(std::abs(line[i].x - line[i - 1].x) + std::abs(line[i].y - line[i - 1].y), 1);
  }
  // Open floor only under band 9's line: band 9 is chosen.
  std::vector<std::uint8_t> one = rock;
  std::vector<Cell> band9;
  {
    std::vector<std::uint8_t> probe(CELLS, 0);
    // Band 9 is band 6 shifted three rows south.
    for (const Cell c : line) band9.push_back({c.x, c.y + 3});
  }
  one[std::size_t((band9[5].y + HALF) * SIZE + band9[5].x + HALF)] = 0;
  const std::vector<Cell> chosen = rockfall_cells(one, exit, 0.4);
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(chosen.front(), band9.front());
}

// Digests of every field of each ordinary floor's map (floors 1 to 120 without the camp floors),
// then of floor 1 on the layouts of floors 2 to 8.
const char* const PINNED[] = {
#include "game/vellmar/expedition/tests/floors/map_digests.inc"
};

TEST(MapGen, EveryFloorsMapIsAsPinned) {
  std::vector<std::string> got;
  for (int depth = 1; depth <= 120; ++depth) {
    if (depth % 10 != 0) got.push_back(testing::map_digest(*floor_map(depth)));
  }
  for (int layout = 2; layout <= 8; ++layout) got.push_back(testing::map_digest(*floor_map(1, layout)));
  ASSERT_EQ(got.size(), std::size(PINNED));
  std::string lines;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], PINNED[i]) << "map " << i;
    lines += "\"" + got[i] + "\",\n";
  }
  if (::testing::Test::HasFailure()) std::printf("map_digests.inc now:\n%s", lines.c_str());
}

}  // namespace
}  // namespace vellmar
