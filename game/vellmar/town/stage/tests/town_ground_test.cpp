// The town's real ground: sampled on a worker or in slices it installs what building in place
// would, a new chunk abandons a half-sampled one, the stream over the real terrain, and the
// walking height on and off the bridges.
#include <gtest/gtest.h>

#include "game/vellmar/land/bridge.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_ground.hpp"
#include "game/vellmar/town/stage/town_height.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {
namespace {

const TownLayout& layout() {
  static const TownLayout l;
  return l;
}

struct TownGround {
  RecordingTerrainStage stage;
  Terrain terrain;
  TownGround() {
    terrain.stage = &stage;
    configure_town_terrain(terrain, layout());
  }
};

void expect_same(const IndexedSurface& a, const IndexedSurface& b) {
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.indices, b.indices);
}

void expect_same(const ChunkSample& a, const ChunkSample& b) {
  ASSERT_FALSE(a.empty);
  ASSERT_FALSE(b.empty);
  expect_same(a.surfaces.earth, b.surfaces.earth);
  EXPECT_EQ(a.surfaces.has_water, b.surfaces.has_water);
  expect_same(a.surfaces.water, b.surfaces.water);
  EXPECT_EQ(a.surfaces.has_stones, b.surfaces.has_stones);
  expect_same(a.surfaces.stones, b.surfaces.stones);
  EXPECT_EQ(a.grass.poses, b.grass.poses);
  EXPECT_EQ(a.grass.inks, b.grass.inks);
}

// The river crosses chunk (2, 2); (5, 2) holds the east gate; (3, -1) lies beyond the plan.
const std::vector<Cell> CHUNKS{{2, 2}, {4, 2}, {5, 2}, {3, -1}};

TEST(TownTerrainSampler, SlicesAndWholeChunksAgreeAndANewChunkStartsOver) {
  TownGround shown;
  std::int64_t now = 0;
  shown.terrain.clock_us = [&now] { return now += 1500; };  // three rows a 4000 us slice
  TerrainSampler whole(shown.terrain), sliced(shown.terrain);
  for (const Cell c : CHUNKS) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    whole.prepare(c);
    int slices = 1;
    while (!sliced.prepare_slice(c)) ++slices;
    EXPECT_EQ(slices, 6);
    expect_same(whole.result, sliced.result);
    EXPECT_EQ(whole.mesher().cached_entries(), 0u);
    EXPECT_EQ(sliced.mesher().cached_entries(), 0u);
  }
  // Some water, some paving among them.
  whole.prepare({2, 2});
  EXPECT_TRUE(whole.result.surfaces.has_water);
  bool paved = false;
  for (int cy = 0; cy < 4 && !paved; ++cy) {
    for (int cx = 0; cx < 6 && !paved; ++cx) {
      whole.prepare({cx, cy});
      paved = whole.result.surfaces.has_stones;
    }
  }
  EXPECT_TRUE(paved) << "the town's squares are paved";
  // Half a chunk, then another: the other starts from row 0 and nothing of the first is kept.
  ASSERT_FALSE(sliced.prepare_slice({2, 2}));
  EXPECT_EQ(sliced.next_row(), 3);
  ASSERT_FALSE(sliced.prepare_slice({5, 2}));
  EXPECT_EQ(sliced.next_row(), 3);
  while (!sliced.prepare_slice({5, 2})) {
  }
  whole.prepare({5, 2});
  expect_same(whole.result, sliced.result);
  // A slow clock still samples a row a call.
  now = 0;
  shown.terrain.clock_us = [&now] { return now += 100000; };
  TerrainSampler slow(shown.terrain);
  EXPECT_FALSE(slow.prepare_slice({4, 2}));
  EXPECT_EQ(slow.next_row(), 1);
  // A clock the shown terrain takes after its sampler was made measures the next slice: the
  // town's stream makes its sampler on the arrival's frame.
  shown.terrain.clock_us = [] { return std::int64_t{0}; };
  EXPECT_TRUE(slow.prepare_slice({4, 2}));
}

TEST(TownTerrainSampler, CopiesAreItsOwn) {
  TownGround shown;
  shown.terrain.grass_exclusions().insert(40 * 88 + 60);
  shown.terrain.tilled_cells[21 * 88 + 17] = 0;
  TerrainSampler s(shown.terrain);
  shown.terrain.grass_exclusions().clear();
  shown.terrain.tilled_cells.clear();
  EXPECT_TRUE(s.mesher().grass_exclusions().contains(40 * 88 + 60));
  EXPECT_TRUE(s.mesher().tilled_cells.contains(21 * 88 + 17));
  EXPECT_EQ(s.mesher().stage, nullptr);
  EXPECT_FALSE(s.mesher().village_edges);
}

TEST(TownStreamOnTheRealGround, WorkerChunksMatchChunksBuiltInPlace) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "built without threads";
#endif
  TownGround streamed;
  TerrainGround ground(streamed.terrain);
  std::vector<Cell> blocks{{5, 2}, {0, 0}};
  ground.blocks = [&] { return blocks; };
  std::map<Cell, bool> block_shown;
  ground.show_block = [&](Cell b, bool on) { block_shown[b] = on; };
  engine::ThreadPool pool(1);
  TownStream stream(ground, pool);
  const MapPoint at = TownLayout::ARRIVAL;
  stream.stream(at, 10.4, 2.0, true, false);
  EXPECT_EQ(streamed.terrain.banks.size(), 9u);
  EXPECT_EQ(streamed.terrain.cached_entries(), 0u);
  EXPECT_TRUE(block_shown.at({5, 2}));
  EXPECT_FALSE(block_shown.at({0, 0}));
  // Each call first lets the one worker finish the chunk it holds (a job queued behind it ends
  // after it), so the calls are those of any machine, however busy.
  for (int i = 0; i < 100 && (stream.task_running() || !stream.chunk_queue().empty()); ++i) {
    pool.submit([] {}).wait();
    stream.stream(at, 10.4, 2.0, false, false);
  }
  ASSERT_EQ(streamed.terrain.banks.size(), 25u);
  // Built in place by another terrain: the same ground and grass for the ring's chunks too.
  TownGround in_place;
  for (const Cell c : streamed.terrain.banks) in_place.terrain.update_chunk(c);
  for (const auto& [chunk, g] : in_place.stage.grounds) {
    SCOPED_TRACE(testing::Message() << chunk.x << ", " << chunk.y);
    expect_same(streamed.stage.grounds.at(chunk).mesh, g.mesh);
  }
  EXPECT_EQ(streamed.stage.flora.size(), in_place.stage.flora.size());
  for (const auto& [chunk, tufts] : in_place.stage.flora) {
    EXPECT_EQ(streamed.stage.flora.at(chunk).poses, tufts.poses);
  }
  // The ring is built but hidden.
  const ChunkBounds seen = stream.streamed_bounds();
  for (const Cell c : streamed.terrain.banks) EXPECT_EQ(!ground.hidden.contains(c), seen.contains(c));
}

TEST(TownHeight, BridgesLiftTheWalkerOverTheRiver) {
  TownGround g;
  const TownLayout& l = layout();
  ASSERT_FALSE(l.bridges.empty());
  for (const CellRect& b : l.bridges) {
    SCOPED_TRACE(testing::Message() << b.position.x << ", " << b.position.y);
    const MapPoint centre{b.position.x + 1.5, b.position.y + 1.0};
    const double deck = town_height_at(l, g.terrain, centre);
    const bool arched = b.position.y == ARCHED_BRIDGE_ROW;
    EXPECT_NEAR(deck, Bridge::DECK + (arched ? Bridge::ARCH_RISE : 0.0), 1e-9);
    // Beside the deck, off the crossing zone: the ground itself.
    const MapPoint aside{centre.x, centre.y + 1.2};
    EXPECT_EQ(l.cross_at(aside).size.x, 0);
    EXPECT_DOUBLE_EQ(town_height_at(l, g.terrain, aside), g.terrain.walking_height(aside));
  }
  // Away from every bridge the height is the terrain's walking height.
  const MapPoint street = TownLayout::NOTICE_BOARD;
  EXPECT_DOUBLE_EQ(town_height_at(l, g.terrain, street), g.terrain.walking_height(street));
}

}  // namespace
}  // namespace vellmar
