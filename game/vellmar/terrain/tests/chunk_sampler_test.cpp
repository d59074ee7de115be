// A town's ground sampled away from its shown terrain, on workers and row by row, installs the
// same chunks as building them in place.
#include "game/vellmar/terrain/chunk_sampler.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace vellmar {
namespace {

const std::vector<Cell> CHUNKS{{0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, 1}};

// A town's configuration: a paved street, a stream, a garden plot, the pass to the east.
void configure_town(Terrain& t, RecordingTerrainStage& stage) {
  t.stage = &stage;
  t.village_edges = false;
  t.map_size = {20, 16};
  t.fixed_ground.assign(20 * 16, Land::GRASS);
  for (int x = 0; x < 20; ++x) t.fixed_ground[8 * 20 + x] = Land::STONE;
  for (int z = 0; z < 16; ++z) t.fixed_ground[z * 20 + 2] = Land::WATER;
  t.chunk_size = 16;
  t.outside_ground = [](Cell) { return Land::GRASS; };
  t.town_pass = MapPoint{20.0, 8.0};
  t.update_road_mask();
  t.install_town_fields({5 * 20 + 5});
  t.grass_exclusions().insert(12 * 20 + 14);  // a house
}

void expect_same_surface(const IndexedSurface& a, const IndexedSurface& b) {
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.uvs, b.uvs);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.indices, b.indices);
}

// What the sampler installed equals the chunks built in place by another terrain.
void expect_as_built_in_place(const RecordingTerrainStage& sampled) {
  RecordingTerrainStage stage;
  Terrain t;
  configure_town(t, stage);
  for (const Cell c : CHUNKS) t.update_chunk(c);
  ASSERT_EQ(sampled.grounds.size(), stage.grounds.size());
  for (const auto& [chunk, ground] : stage.grounds) {
    SCOPED_TRACE(testing::Message() << chunk.x << ", " << chunk.y);
    ASSERT_TRUE(sampled.grounds.contains(chunk));
    expect_same_surface(sampled.grounds.at(chunk).mesh, ground.mesh);
    EXPECT_EQ(sampled.grounds.at(chunk).shadows, ground.shadows);
  }
  ASSERT_EQ(sampled.waters.size(), stage.waters.size());
  for (const auto& [chunk, water] : stage.waters)
    expect_same_surface(sampled.waters.at(chunk), water);
  ASSERT_EQ(sampled.paving.size(), stage.paving.size());
  for (const auto& [chunk, stones] : stage.paving)
    expect_same_surface(sampled.paving.at(chunk), stones);
  ASSERT_EQ(sampled.flora.size(), stage.flora.size());
  for (const auto& [chunk, tufts] : stage.flora) {
    EXPECT_EQ(sampled.flora.at(chunk).poses, tufts.poses);
    EXPECT_EQ(sampled.flora.at(chunk).inks, tufts.inks);
  }
  EXPECT_FALSE(stage.waters.empty());
  EXPECT_FALSE(stage.paving.empty());
}

TEST(ChunkSampler, WorkersInstallWhatBuildingInPlaceWould) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "built without threads: the sampler works row by row in the frame";
#endif
  RecordingTerrainStage stage;
  Terrain shown;
  configure_town(shown, stage);
  engine::ThreadPool pool(2);
  ChunkSampler sampler(shown, pool);
  for (const Cell c : CHUNKS) sampler.request(c);
  sampler.request(CHUNKS[0]);  // asked twice, sampled once
  // Frames of a millisecond until every chunk is in, however long a busy machine takes.
  while (!sampler.poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(sampler.idle());
  EXPECT_EQ(sampler.installed(), static_cast<int>(CHUNKS.size()));
  EXPECT_EQ(shown.banks.size(), CHUNKS.size());
  EXPECT_EQ(shown.cached_entries(), 0u);
  expect_as_built_in_place(stage);
}

TEST(ChunkSampler, WithoutThreadsRowsFollowTheFramesBudget) {
  RecordingTerrainStage stage;
  Terrain shown;
  configure_town(shown, stage);
  // A clock that moves 1500 us each time it is read: a frame's 4000 us end after three rows.
  std::int64_t now = 0;
  shown.clock_us = [&now] { return now += 1500; };
  engine::ThreadPool none(0);
  ChunkSampler sampler(shown, none);
  for (const Cell c : CHUNKS) sampler.request(c);
  int frames = 1;
  while (!sampler.poll()) ++frames;
  // Sixteen rows a chunk, three a frame: six frames each.
  EXPECT_EQ(frames, static_cast<int>(CHUNKS.size()) * 6);
  EXPECT_EQ(sampler.installed(), static_cast<int>(CHUNKS.size()));
  EXPECT_TRUE(sampler.poll());  // nothing left: nothing done
  expect_as_built_in_place(stage);
}

}  // namespace
}  // namespace vellmar
