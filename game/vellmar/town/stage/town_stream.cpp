// Streaming the town's ground around the camera: bounds, visibility, the queue and the one task.
#include "game/vellmar/town/stage/town_stream.hpp"

#include <algorithm>
#include <cmath>

namespace vellmar {

namespace {
int floor_div(double v, int size) { return static_cast<int>(std::floor(v / size)); }
}  // namespace

TownStream::TownStream(StreamGround& ground, engine::ThreadPool& pool)
    : ground_(ground), pool_(pool) {}

TownStream::~TownStream() {
  if (chunk_task_.valid()) chunk_task_.wait();
}

double TownStream::reach(double span, double aspect) {
  return span * 0.5 * (aspect / std::sqrt(2.0) + std::sqrt(1.5));
}

ChunkBounds TownStream::visible_bounds(MapPoint centre, double span, double aspect,
                                       int chunk_cells) {
  const double r = reach(span, aspect);
  return {{floor_div(centre.x - (r + MARGIN_LOW), chunk_cells),
           floor_div(centre.y - (r + MARGIN_LOW), chunk_cells)},
          {floor_div(centre.x + (r + MARGIN_HIGH), chunk_cells),
           floor_div(centre.y + (r + MARGIN_HIGH), chunk_cells)}};
}

void TownStream::stream(MapPoint centre, double span, double aspect, bool first, bool showcase) {
  const int size = ground_.chunk_cells();
  const ChunkBounds bounds = visible_bounds(centre, span, aspect, size);
  if (first || bounds != streamed_bounds_) {
    streamed_bounds_ = bounds;
    for (const Cell block : ground_.scenery_blocks()) {
      ground_.set_block_visible(block, bounds.contains(block));
    }
    for (const Cell chunk : ground_.built_chunks()) {
      ground_.set_chunk_visible(chunk, bounds.contains(chunk));
    }
    const ChunkBounds look = showcase ? bounds : bounds.grown(1);
    chunk_queue_.clear();
    for (int cy = look.first.y; cy <= look.last.y; ++cy) {
      for (int cx = look.first.x; cx <= look.last.x; ++cx) {
        const Cell c{cx, cy};
        const bool stale = stale_.contains(c);
        if (ground_.built(c) && !stale) continue;
        if (first && bounds.contains(c)) {
          ground_.build_now(c);
          ground_.set_chunk_visible(c, true);
          stale_.erase(c);
          held_.erase(c);
        } else if (!(chunk_task_.valid() && c == pending_chunk_) && !held_.contains(c)) {
          chunk_queue_.push_back(c);
        }
      }
    }
    // The stale chunks beyond the ring follow, so the resample completes wherever they lie.
    for (const Cell c : stale_)
      if (!look.contains(c) && !held_.contains(c) && !(chunk_task_.valid() && c == pending_chunk_))
        chunk_queue_.push_back(c);
    // Visible chunks before the ring, nearest the centre's chunk first within each.
    const Cell home{floor_div(centre.x, size), floor_div(centre.y, size)};
    auto order = [&](Cell c) {
      const int dx = c.x - home.x, dy = c.y - home.y;
      return std::pair{bounds.contains(c) ? 0 : look.contains(c) ? 1 : 2, dx * dx + dy * dy};
    };
    std::stable_sort(chunk_queue_.begin(), chunk_queue_.end(),
                     [&](Cell a, Cell b) { return order(a) < order(b); });
  }
  if (first) {
    install_held(bounds);
    ground_.clear_height_caches();
    return;
  }
  // The view may have moved off the stale chunks still waiting.
  install_held(bounds);
  if (chunk_task_.valid()) {
    if (!chunk_task_.done()) return;
    chunk_task_.wait();
    chunk_task_ = {};
    take_sample(pending_chunk_, bounds);
  }
  if (sampler_outdated_) {
    sampler_.reset();
    sampler_outdated_ = false;
  }
  if (chunk_queue_.empty()) return;
  if (!sampler_) sampler_ = ground_.make_sampler();
  if (pool_.workers() == 0) {
    const Cell front = chunk_queue_.front();
    if (sampler_->prepare_slice(front, ChunkSampling::SLICE_US)) {
      chunk_queue_.erase(chunk_queue_.begin());
      take_sample(front, bounds);
    }
    return;
  }
  pending_chunk_ = chunk_queue_.front();
  chunk_queue_.erase(chunk_queue_.begin());
  // The task touches only the sampler; the main thread reads its result after joining it.
  chunk_task_ = pool_.submit([sampler = sampler_.get(), chunk = pending_chunk_] {
    sampler->prepare(chunk);
  });
}

void TownStream::resample() {
  // The running task goes on with the old settings (waiting for it would hold up the frame); its
  // sample is dropped when it is joined, and a new sampler takes the new settings. Its result
  // is the task's to write until then.
  if (chunk_task_.valid())
    sampler_outdated_ = true;
  else
    sampler_.reset();
  const std::vector<Cell> built = ground_.built_chunks();
  stale_ = {built.begin(), built.end()};
  held_.clear();
  chunk_queue_.clear();
  streamed_bounds_ = {};
}

void TownStream::take_sample(Cell chunk, const ChunkBounds& bounds) {
  if (!sampler_) return;
  if (sampler_outdated_ || sampler_->result.empty) {
    sampler_->result = {};
    return;
  }
  if (stale_.contains(chunk)) {
    if (bounds.contains(chunk)) {
      held_[chunk] = std::move(sampler_->result);
    } else {
      // Out of view nobody sees it meet its neighbours: it goes in at once.
      ground_.install(chunk, sampler_->result);
      ground_.set_chunk_visible(chunk, false);
      stale_.erase(chunk);
      ground_.clear_height_caches();
    }
    sampler_->result = {};
    install_held(bounds);
    return;
  }
  install_sample(chunk, bounds);
}

void TownStream::install_held(const ChunkBounds& bounds) {
  if (held_.empty()) return;
  for (const Cell c : stale_)
    if (bounds.contains(c) && !held_.contains(c)) return;
  for (auto& [chunk, sample] : held_) {
    ground_.install(chunk, sample);
    ground_.set_chunk_visible(chunk, bounds.contains(chunk));
    stale_.erase(chunk);
  }
  held_.clear();
  ground_.clear_height_caches();
}

void TownStream::install_sample(Cell chunk, const ChunkBounds& bounds) {
  if (!sampler_) return;
  if (bounds.grown(1).contains(chunk) && !ground_.built(chunk) && !sampler_->result.empty) {
    ground_.install(chunk, sampler_->result);
    ground_.set_chunk_visible(chunk, bounds.contains(chunk));
  }
  sampler_->result = {};
}

}  // namespace vellmar
