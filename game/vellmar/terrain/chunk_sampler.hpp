// Chunks of a shown terrain sampled away from it, as the town streams its ground: a second,
// never-shown instance configured like it samples each chunk's surfaces and grass on a worker of
// a thread pool, or row by row a few milliseconds a frame where there are no threads; the main
// thread installs the results on the shown terrain.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>

#include "engine/core/thread_pool.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

class ChunkSampler {
 public:
  static constexpr std::int64_t FRAME_BUDGET_US = 4000;  // row-by-row sampling, per frame

  // Samples for `shown` with the pool's workers (none: row by row on the calling thread). The
  // shown terrain's configuration is copied now: its kinds, size, chunk size, pass, outside
  // ground, plots and grass exclusions; `outside_ground` must be safe to call from a worker, and
  // a land, when the terrain has one, must not change while chunks are being sampled.
  // Both the terrain and the pool must outlive the sampler.
  ChunkSampler(Terrain& shown, engine::ThreadPool& pool);
  // Waits for a chunk still being sampled on a worker.
  ~ChunkSampler();
  ChunkSampler(const ChunkSampler&) = delete;
  ChunkSampler& operator=(const ChunkSampler&) = delete;

  // Queues a chunk (once, however often it is asked for before it is sampled).
  void request(Cell chunk);
  // One frame: starts or continues a chunk (on a worker: checks whether it is done), installs it
  // once sampled, and after the last one empties both instances' caches. True once every
  // requested chunk is installed.
  bool poll();
  bool idle() const { return queue_.empty() && !busy_; }
  int installed() const { return installed_; }
  // Copies the shown terrain's configuration onto a sampling instance.
  static void configure_like(Terrain& sampler, const Terrain& shown);

 private:
  struct Result {
    Cell chunk;
    ChunkSurfaces surfaces;
    FloraSample tufts;
  };
  void install(const Result& result);
  void start_next();
  bool sample_rows();

  Terrain& shown_;
  engine::ThreadPool& pool_;
  std::unique_ptr<Terrain> sampler_;
  std::deque<Cell> queue_;
  std::set<Cell> queued_;
  bool busy_ = false;
  engine::JobHandle job_;
  std::shared_ptr<Result> result_;
  // Row-by-row state.
  SurfaceBatch batch_;
  int next_row_ = 0;
  int installed_ = 0;
  bool unfinished_ = false;  // chunks installed since the caches were last emptied
};

}  // namespace vellmar
