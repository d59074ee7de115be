// The town's ground streamed around the camera: the visible chunk rectangle with a ring of one
// chunk sampled ahead, one chunk at a time on a worker (or a few milliseconds a frame where the
// build has no threads), installed on the main thread; chunks and street-prop blocks that leave
// the view are hidden, never freed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/thread_pool.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar {

// One chunk's sampled ground: the earth, water and paving surfaces and the grass of the chunk.
struct ChunkSample {
  ChunkSurfaces surfaces;
  FloraSample grass;
  bool empty = true;
};

// A rectangle of chunk keys, both corners included; empty when `last` < `first` on an axis.
struct ChunkBounds {
  Cell first{0, 0};
  Cell last{-1, -1};
  bool empty() const { return last.x < first.x || last.y < first.y; }
  bool contains(Cell c) const {
    return c.x >= first.x && c.x <= last.x && c.y >= first.y && c.y <= last.y;
  }
  ChunkBounds grown(int by) const {
    return {{first.x - by, first.y - by}, {last.x + by, last.y + by}};
  }
  bool operator==(const ChunkBounds&) const = default;
};

// What samples chunks away from the shown ground. `prepare` may run on a worker and touches only
// the sampler's own state.
class ChunkSampling {
 public:
  static constexpr std::int64_t SLICE_US = 4000;
  virtual ~ChunkSampling() = default;
  // Samples the whole chunk into `result`.
  virtual void prepare(Cell chunk) = 0;
  // Samples rows of the chunk until the budget (microseconds) is spent, at least one; a chunk
  // other than the one in progress abandons it. True once the chunk is finished into `result`.
  virtual bool prepare_slice(Cell chunk, std::int64_t budget_us = SLICE_US) = 0;
  ChunkSample result;
};

// What the stream asks of the shown ground and the street props.
class StreamGround {
 public:
  virtual ~StreamGround() = default;
  virtual int chunk_cells() const = 0;
  virtual bool built(Cell chunk) const = 0;
  // Every built chunk.
  virtual std::vector<Cell> built_chunks() const = 0;
  // Builds the chunk's surfaces and grass at once, on the main thread.
  virtual void build_now(Cell chunk) = 0;
  // Hands a sample to the ground: earth, water and paving, and the grass.
  virtual void install(Cell chunk, const ChunkSample& sample) = 0;
  // Shows or hides the chunk's earth bank and water sheet, and its paving and grass patch.
  virtual void set_chunk_visible(Cell chunk, bool active) = 0;
  // The merged street-prop blocks, by the same keys.
  virtual std::vector<Cell> scenery_blocks() const = 0;
  virtual void set_block_visible(Cell block, bool active) = 0;
  virtual void clear_height_caches() = 0;
  // A new sampler configured like the shown ground, with private copies of what it may change.
  virtual std::unique_ptr<ChunkSampling> make_sampler() = 0;
};

class TownStream {
 public:
  static constexpr double MARGIN_LOW = 2.0;   // cells toward smaller coordinates
  static constexpr double MARGIN_HIGH = 5.0;  // cells toward larger coordinates

  // The pool's workers sample; a pool without workers means a build without threads (slices).
  // Both must outlive the stream.
  TownStream(StreamGround& ground, engine::ThreadPool& pool);
  // Waits for a running task; the sampler goes with the stream.
  ~TownStream();
  TownStream(const TownStream&) = delete;
  TownStream& operator=(const TownStream&) = delete;

  // The farthest distance along x or y from the centre to a ground point in the picture of the
  // isometric camera looking down (-1, -1, -1).
  static double reach(double span, double aspect);
  // The visible chunk rectangle around a centre (x, z).
  static ChunkBounds visible_bounds(MapPoint centre, double span, double aspect, int chunk_cells);

  // Shows, hides and queues chunks around the centre and advances the worker by one step; a
  // first call builds every visible chunk at once and never touches the worker.
  void stream(MapPoint centre, double span, double aspect, bool first, bool showcase);
  // Installs a finished sample if the chunk is still within a chunk of the bounds and not built
  // meanwhile; the sampler's result is cleared in every case.
  void install_sample(Cell chunk, const ChunkBounds& bounds);
  void set_chunk_visible(Cell chunk, bool active) { ground_.set_chunk_visible(chunk, active); }
  // Forgets the bounds, so the next call applies visibility to every chunk and block again.
  void reset_bounds() { streamed_bounds_ = {}; }
  // The shown ground's settings changed (the graphics quality): every built chunk is sampled
  // again with the new ones, a chunk at a time as new chunks are, those in view first. A new
  // sample of a chunk in view is kept aside while the old chunk stays shown; once every chunk
  // in view has one they go in together in one frame, so no two chunks in view meet at
  // different subdivisions. One out of view goes in when sampled. A first call builds the stale
  // chunks in view at once. A sample the running task took with the old settings is dropped.
  void resample();
  // Chunks are still shown with the old settings.
  bool resampling() const { return !stale_.empty(); }

  const ChunkBounds& streamed_bounds() const { return streamed_bounds_; }
  const std::vector<Cell>& chunk_queue() const { return chunk_queue_; }
  bool task_running() const { return chunk_task_.valid(); }
  Cell pending_chunk() const { return pending_chunk_; }
  ChunkSampling* sampler() const { return sampler_.get(); }

 private:
  StreamGround& ground_;
  engine::ThreadPool& pool_;
  ChunkBounds streamed_bounds_;
  std::vector<Cell> chunk_queue_;
  engine::JobHandle chunk_task_;
  Cell pending_chunk_{0, 0};
  std::unique_ptr<ChunkSampling> sampler_;
  // The sampler took the shown ground's settings before the last resample: its samples, and the
  // running task's, are dropped.
  bool sampler_outdated_ = false;
  std::set<Cell> stale_;
  std::map<Cell, ChunkSample> held_;
  // Hands a finished sample to the ground, or holds it while a resample is under way.
  void take_sample(Cell chunk, const ChunkBounds& bounds);
  // Once every stale chunk's new sample is held: all of them go in.
  void install_held(const ChunkBounds& bounds);
};

}  // namespace vellmar
