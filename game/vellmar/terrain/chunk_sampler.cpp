// Sampling chunks on a worker or row by row, and installing them on the shown terrain.
#include "game/vellmar/terrain/chunk_sampler.hpp"

#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar {

void ChunkSampler::configure_like(Terrain& sampler, const Terrain& shown) {
  sampler.land = shown.land;
  sampler.village_edges = shown.village_edges;
  sampler.map_size = shown.map_size;
  sampler.fixed_ground = shown.fixed_ground;
  sampler.outside_ground = shown.outside_ground;
  sampler.town_pass = shown.town_pass;
  sampler.chunk_size = shown.chunk_size;
  sampler.web_mesh = shown.web_mesh;
  sampler.light_paving = shown.light_paving;
  sampler.fixed_view = shown.fixed_view;
  sampler.clock_us = shown.clock_us;
  sampler.stage = nullptr;  // it is never shown
  sampler.tilled_cells = shown.tilled_cells;
  sampler.field_levels = shown.field_levels;
  sampler.flora->exclusions = shown.flora->exclusions;
  sampler.flora->side = shown.flora->side;
  sampler.flora->facing = shown.flora->facing;
  sampler.flora->facing_spread = shown.flora->facing_spread;
  sampler.flora->tuft_scale = shown.flora->tuft_scale;
}

ChunkSampler::ChunkSampler(Terrain& shown, engine::ThreadPool& pool)
    : shown_(shown), pool_(pool), sampler_(std::make_unique<Terrain>()) {
  configure_like(*sampler_, shown);
}

ChunkSampler::~ChunkSampler() {
  if (job_.valid()) job_.wait();
}

void ChunkSampler::request(Cell chunk) {
  if (queued_.insert(chunk).second) queue_.push_back(chunk);
}

void ChunkSampler::install(const Result& r) {
  shown_.apply_surfaces(r.chunk, r.surfaces);
  shown_.flora->apply_chunk(shown_, r.chunk, r.tufts);
  ++installed_;
}

void ChunkSampler::start_next() {
  const Cell chunk = queue_.front();
  queue_.pop_front();
  queued_.erase(chunk);
  busy_ = true;
  result_ = std::make_shared<Result>();
  result_->chunk = chunk;
  if (pool_.workers() == 0) {
    batch_ = sampler_->begin_surface_sample();
    next_row_ = 0;
    return;
  }
  // The job touches only the sampling instance and its own result until it is done.
  Terrain* sampler = sampler_.get();
  job_ = pool_.submit([sampler, out = result_] {
    out->surfaces = sampler->sample_surfaces(out->chunk);
    out->tufts = sampler->flora->sample_chunk(*sampler, out->chunk);
  });
}

bool ChunkSampler::sample_rows() {
  // Whole rows until the frame's share is spent; the grass of a row with its ground.
  const std::int64_t deadline = shown_.now_us() + FRAME_BUDGET_US;
  const int rows = sampler_->chunk_size;
  while (next_row_ < rows) {
    sampler_->sample_surface_rows(result_->chunk, batch_, next_row_, 1);
    const FloraSample row = sampler_->flora->sample_chunk(*sampler_, result_->chunk, next_row_, 1);
    FloraSample& tufts = result_->tufts;
    tufts.poses.insert(tufts.poses.end(), row.poses.begin(), row.poses.end());
    tufts.inks.insert(tufts.inks.end(), row.inks.begin(), row.inks.end());
    ++next_row_;
    if (next_row_ < rows && shown_.now_us() >= deadline) return false;
  }
  result_->surfaces = sampler_->finish_surface_sample(batch_);
  return true;
}

bool ChunkSampler::poll() {
  if (!busy_ && !queue_.empty()) start_next();
  if (busy_) {
    const bool finished = pool_.workers() == 0 ? sample_rows() : job_.done();
    if (!finished) return false;
    busy_ = false;
    job_ = {};
    install(*result_);
    result_.reset();
    unfinished_ = true;
  }
  if (!queue_.empty()) return false;
  if (unfinished_) {
    // A batch of chunk work ends with empty caches, on both instances.
    sampler_->finish_rebuild();
    shown_.finish_rebuild();
    unfinished_ = false;
  }
  return true;
}

}  // namespace vellmar
