// The town's ground stream over a fake ground and sampler: the visible rectangle, the queue's
// order, the one task, stale and doubled samples, sliced sampling, hiding what leaves the view and
// sampling everything again when the settings change.
#include "game/vellmar/town/stage/town_stream.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>

namespace vellmar {
namespace {

constexpr double WIDE = 2.0;    // a 2:1 layer
constexpr double SPAN = 10.4;   // the town's first zoom

// A sampler whose task can be held, and whose slices take three calls a chunk.
class FakeSampler : public ChunkSampling {
 public:
  std::atomic<bool> hold{false};
  std::atomic<int> prepared{0};
  int slices_per_chunk = 3;
  std::optional<Cell> slicing;
  int slices_done = 0;
  std::vector<Cell> slice_starts;  // chunks begun from their first row
  int settings = 0;                // the ground's settings when the sampler was made

  void prepare(Cell chunk) override {
    while (hold.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    result.grass.inks.assign(1, glm::vec4(static_cast<float>(chunk.x), static_cast<float>(chunk.y),
                                          static_cast<float>(settings), 0));
    result.empty = false;
    ++prepared;
  }
  bool prepare_slice(Cell chunk, std::int64_t) override {
    if (slicing != chunk) {
      slicing = chunk;
      slices_done = 0;
      slice_starts.push_back(chunk);
    }
    if (++slices_done < slices_per_chunk) return false;
    slicing.reset();
    prepare(chunk);
    return true;
  }
};

// A ground that remembers what was built, installed, shown and hidden.
class FakeGround : public StreamGround {
 public:
  std::set<Cell> chunks;
  std::map<Cell, bool> shown;
  std::map<Cell, int> installs, builds;
  std::vector<Cell> blocks;
  std::map<Cell, bool> blocks_shown;
  int cache_clears = 0;
  FakeSampler* sampler = nullptr;
  bool start_held = false;  // the sampler's first task waits until released
  int settings = 0;         // the shown ground's settings (the graphics quality)
  std::map<Cell, int> installed_settings;  // the settings of each chunk's last sample

  int chunk_cells() const override { return 16; }
  bool built(Cell c) const override { return chunks.contains(c); }
  std::vector<Cell> built_chunks() const override { return {chunks.begin(), chunks.end()}; }
  void build_now(Cell c) override {
    chunks.insert(c);
    ++builds[c];
  }
  void install(Cell c, const ChunkSample& s) override {
    ASSERT_FALSE(s.empty);
    ASSERT_EQ(glm::vec2(s.grass.inks.at(0)), glm::vec2(static_cast<float>(c.x), static_cast<float>(c.y)))
        << "a sample installed for another chunk";
    installed_settings[c] = static_cast<int>(s.grass.inks.at(0).z);
    chunks.insert(c);
    ++installs[c];
  }
  void set_chunk_visible(Cell c, bool on) override { shown[c] = on; }
  std::vector<Cell> scenery_blocks() const override { return blocks; }
  void set_block_visible(Cell b, bool on) override { blocks_shown[b] = on; }
  void clear_height_caches() override { ++cache_clears; }
  std::unique_ptr<ChunkSampling> make_sampler() override {
    auto s = std::make_unique<FakeSampler>();
    s->hold = start_held;
    s->settings = settings;
    sampler = s.get();
    return s;
  }
};

// Calls the stream until the task has finished and been installed, however long a busy machine
// takes to run the worker.
void drain_task(TownStream& stream, MapPoint at) {
  while (stream.task_running()) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    stream.stream(at, SPAN, WIDE, false, false);
  }
}

bool has_threads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

TEST(TownStream, VisibleRectangleFollowsTheIsometricReach) {
  EXPECT_NEAR(TownStream::reach(SPAN, WIDE), 13.72, 0.005);
  struct Case {
    MapPoint centre;
    double span, aspect;
    ChunkBounds want;
  };
  const std::vector<Case> cases{
      {{86, 44}, SPAN, WIDE, {{4, 1}, {6, 3}}},    // the east gate's arrival
      {{55, -8}, SPAN, WIDE, {{2, -2}, {4, 0}}},   // the mine mouth, keys below zero
      {{0, 0}, SPAN, WIDE, {{-1, -1}, {1, 1}}},
      // The margins: 2 cells toward smaller keys, 5 toward larger ones.
      {{15.6, 15.6}, SPAN, WIDE, {{-1, -1}, {2, 2}}},
      {{15.8, 15.8}, SPAN, WIDE, {{0, 0}, {2, 2}}},
      {{13.2, 13.2}, SPAN, WIDE, {{-1, -1}, {1, 1}}},
      {{13.4, 13.4}, SPAN, WIDE, {{-1, -1}, {2, 2}}},
      {{44, 32}, 17.0, 844.0 / 390.0, {{1, 0}, {4, 3}}},  // the widest zoom on a phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << ", " << c.centre.y << " span " << c.span);
    EXPECT_EQ(TownStream::visible_bounds(c.centre, c.span, c.aspect, 16), c.want);
  }
}

TEST(TownStream, FirstCallBuildsWhatIsSeenAndQueuesTheRingNearestFirst) {
  if (!has_threads()) GTEST_SKIP() << "built without threads";
  FakeGround ground;
  ground.blocks = {{5, 2}, {9, 9}, {4, 1}};
  engine::ThreadPool pool(1);
  TownStream stream(ground, pool);
  const MapPoint at{86, 44};
  stream.stream(at, SPAN, WIDE, true, false);
  const ChunkBounds seen{{4, 1}, {6, 3}};
  EXPECT_EQ(stream.streamed_bounds(), seen);
  EXPECT_EQ(ground.chunks.size(), 9u);
  for (const Cell c : ground.chunks) {
    EXPECT_TRUE(seen.contains(c));
    EXPECT_TRUE(ground.shown.at(c));
  }
  EXPECT_FALSE(stream.task_running()) << "a first call never starts the worker";
  EXPECT_EQ(stream.sampler(), nullptr);
  EXPECT_EQ(ground.cache_clears, 1);
  EXPECT_TRUE(ground.blocks_shown.at({5, 2}));
  EXPECT_TRUE(ground.blocks_shown.at({4, 1}));
  EXPECT_FALSE(ground.blocks_shown.at({9, 9}));
  // The ring of one chunk: 5 x 5 less the 3 x 3 built, nearest the player's chunk (5, 2) first.
  const std::vector<Cell>& q = stream.chunk_queue();
  ASSERT_EQ(q.size(), 16u);
  auto d2 = [](Cell c) { return (c.x - 5) * (c.x - 5) + (c.y - 2) * (c.y - 2); };
  for (std::size_t i = 1; i < q.size(); ++i) EXPECT_LE(d2(q[i - 1]), d2(q[i])) << i;
  EXPECT_EQ(q.front(), (Cell{5, 0}));  // distance 4, the first of its row order
}

TEST(TownStream, WorkQueueServesTheViewBeforeTheRingAndRunsOneTaskAtATime) {
  if (!has_threads()) GTEST_SKIP() << "built without threads";
  FakeGround ground;
  ground.start_held = true;
  engine::ThreadPool pool(2);
  TownStream stream(ground, pool);
  const MapPoint at{86, 44};
  stream.stream(at, SPAN, WIDE, false, false);
  ASSERT_TRUE(stream.task_running());
  EXPECT_EQ(stream.pending_chunk(), (Cell{5, 2})) << "the player's own chunk comes first";
  // The rest: the eight visible chunks, then the ring.
  const ChunkBounds seen = stream.streamed_bounds();
  const std::vector<Cell>& q = stream.chunk_queue();
  ASSERT_EQ(q.size(), 24u);
  for (std::size_t i = 0; i < q.size(); ++i) EXPECT_EQ(seen.contains(q[i]), i < 8) << i;
  // Held, the task keeps running; nothing is installed and nothing else starts.
  for (int call = 0; call < 5; ++call) stream.stream(at, SPAN, WIDE, false, false);
  EXPECT_TRUE(stream.task_running());
  EXPECT_EQ(stream.chunk_queue().size(), 24u);
  EXPECT_TRUE(ground.chunks.empty());
  ground.sampler->hold = false;
  // Released: one install a call at most, until the queue is done (as many calls as the worker
  // needs: the queue is finite, and each call installs what the worker has finished).
  while (stream.task_running() || !stream.chunk_queue().empty()) {
    const std::size_t before = ground.chunks.size();
    stream.stream(at, SPAN, WIDE, false, false);
    EXPECT_LE(ground.chunks.size(), before + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  drain_task(stream, at);
  EXPECT_EQ(ground.chunks.size(), 25u);
  for (const auto& [c, n] : ground.installs) EXPECT_EQ(n, 1) << c.x << ", " << c.y;
  for (const Cell c : ground.chunks) EXPECT_EQ(ground.shown.at(c), seen.contains(c));
}

TEST(TownStream, RunningTaskAcrossAFirstCallAndAMovedCamera) {
  if (!has_threads()) GTEST_SKIP() << "built without threads";
  struct Case {
    const char* what;
    MapPoint then;        // where the next first call is made
    bool installed;       // the held chunk's sample goes in
    int builds;           // times the first call built it
  };
  // The held chunk is the player's own, (5, 2).
  const std::vector<Case> cases{
      {"the first call builds it itself: the sample is thrown away", {86, 44}, false, 1},
      {"gone far east: dropped as stale", {200, 44}, false, 0},
      {"one chunk out, still in the ring: installed", {86 + 40, 44}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeGround ground;
    ground.start_held = true;
    engine::ThreadPool pool(1);
    TownStream stream(ground, pool);
    stream.stream({86, 44}, SPAN, WIDE, false, false);
    ASSERT_TRUE(stream.task_running());
    const Cell held = stream.pending_chunk();
    stream.stream(c.then, SPAN, WIDE, true, false);  // returns at once with the task held
    EXPECT_TRUE(stream.task_running());
    for (const Cell q : stream.chunk_queue()) EXPECT_FALSE(q == held) << "queued twice";
    ground.sampler->hold = false;
    drain_task(stream, c.then);
    EXPECT_EQ(ground.installs[held], c.installed ? 1 : 0);
    EXPECT_EQ(ground.builds[held], c.builds);
    EXPECT_TRUE(ground.sampler->result.empty) << "the result is cleared in every case";
  }
}

TEST(TownStream, WithoutThreadsSlicesTheFrontAndStartsOverWhenItChanges) {
  FakeGround ground;
  engine::ThreadPool none(0);
  TownStream stream(ground, none);
  const MapPoint at{86, 44};
  stream.stream(at, SPAN, WIDE, false, false);
  EXPECT_FALSE(stream.task_running());
  stream.stream(at, SPAN, WIDE, false, false);
  EXPECT_TRUE(ground.chunks.empty()) << "two slices of three";
  stream.stream(at, SPAN, WIDE, false, false);
  EXPECT_EQ(ground.installs[(Cell{5, 2})], 1);
  stream.stream(at, SPAN, WIDE, false, false);  // the next chunk begins
  const Cell begun = ground.sampler->slice_starts.back();
  // The player walks a chunk west: a new front, begun from scratch.
  const MapPoint west{86 - 16, 44};
  stream.stream(west, SPAN, WIDE, false, false);
  const Cell front = stream.chunk_queue().front();
  EXPECT_FALSE(front == begun);
  EXPECT_EQ(ground.sampler->slice_starts.back(), front);
  EXPECT_EQ(ground.sampler->slices_done, 1);
}

TEST(TownStream, ChunksThatLeaveTheViewAreHiddenNotFreed) {
  if (!has_threads()) GTEST_SKIP() << "built without threads";
  FakeGround ground;
  ground.blocks = {{5, 2}, {0, 2}};
  engine::ThreadPool pool(1);
  TownStream stream(ground, pool);
  stream.stream({86, 44}, SPAN, WIDE, true, false);
  const std::set<Cell> east = ground.chunks;
  stream.stream({20, 44}, SPAN, WIDE, true, false);
  for (const Cell c : east) {
    EXPECT_TRUE(ground.chunks.contains(c));
    EXPECT_FALSE(ground.shown.at(c)) << c.x << ", " << c.y;
    EXPECT_EQ(ground.builds[c], 1);
  }
  EXPECT_FALSE(ground.blocks_shown.at({5, 2}));
  EXPECT_TRUE(ground.blocks_shown.at({0, 2}));
  // Back again: shown, not built a second time.
  stream.stream({86, 44}, SPAN, WIDE, true, false);
  for (const Cell c : east) {
    EXPECT_TRUE(ground.shown.at(c));
    EXPECT_EQ(ground.builds[c], 1);
  }
}

TEST(TownStream, ShowcaseSamplesNoRingAndResetBoundsReappliesVisibility) {
  FakeGround ground;
  engine::ThreadPool none(0);
  TownStream stream(ground, none);
  stream.stream({44, 32}, 13.0, WIDE, false, true);
  for (const Cell c : stream.chunk_queue()) EXPECT_TRUE(stream.streamed_bounds().contains(c));
  ground.shown.clear();
  for (int i = 0; i < 3; ++i) stream.stream({44, 32}, 13.0, WIDE, false, true);
  ASSERT_FALSE(ground.chunks.empty());
  ground.shown.clear();
  stream.stream({44, 32}, 13.0, WIDE, false, true);
  EXPECT_TRUE(ground.shown.size() <= 1u) << "same bounds: visibility is left alone";
  stream.reset_bounds();
  stream.stream({44, 32}, 13.0, WIDE, false, true);
  EXPECT_GE(ground.shown.size(), ground.chunks.size());
}

// The settings change while the worker samples a ring chunk with the old ones: that sample is
// dropped, every built chunk is sampled again with the new settings, and the chunks in view keep
// their old meshes until all of them have new ones, which go in together.
TEST(TownStream, AResampleDropsTheOldSettingsAndRenewsTheViewInOneFrame) {
  if (!has_threads()) GTEST_SKIP() << "built without threads";
  FakeGround ground;
  ground.start_held = true;
  engine::ThreadPool pool(1);
  TownStream stream(ground, pool);
  const MapPoint at{86, 44};
  stream.stream(at, SPAN, WIDE, true, false);
  stream.stream(at, SPAN, WIDE, false, false);
  ASSERT_TRUE(stream.task_running());
  const std::set<Cell> seen = ground.chunks;
  ASSERT_EQ(seen.size(), 9u);
  ground.settings = 1;
  ground.start_held = false;
  stream.resample();
  EXPECT_TRUE(stream.resampling());
  ground.sampler->hold = false;
  for (int i = 0; i < 20000 && stream.resampling(); ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    stream.stream(at, SPAN, WIDE, false, false);
    std::size_t renewed = 0;
    for (const Cell c : seen) renewed += ground.installed_settings.contains(c);
    ASSERT_TRUE(renewed == 0 || renewed == seen.size()) << renewed << " of the view renewed";
  }
  ASSERT_FALSE(stream.resampling());
  for (const Cell c : seen) {
    EXPECT_EQ(ground.installed_settings.at(c), 1);
    EXPECT_TRUE(ground.shown.at(c));
  }
  drain_task(stream, at);
  for (const auto& [chunk, settings] : ground.installed_settings)
    EXPECT_EQ(settings, 1) << "the task's sample with the old settings went in";
}

}  // namespace
}  // namespace vellmar
