// The town's second terrain mesher sampling chunks whole or row by row, and the shown terrain as
// the stream sees it.
#include "game/vellmar/town/stage/terrain_sampler.hpp"

#include "game/vellmar/terrain/chunk_sampler.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar {

TerrainSampler::TerrainSampler(const Terrain& shown)
    : shown_(shown), mesher_(std::make_unique<Terrain>()) {
  // Copies, not shared: the worker reads them while the shown terrain may change its own.
  ChunkSampler::configure_like(*mesher_, shown);
  mesher_->village_edges = false;
  mesher_->land = nullptr;
}

TerrainSampler::~TerrainSampler() = default;

void TerrainSampler::prepare(Cell chunk) {
  ChunkSample out;
  out.surfaces = mesher_->sample_surfaces(chunk);
  out.grass = mesher_->flora->sample_chunk(*mesher_, chunk);
  out.empty = false;
  result = std::move(out);
  mesher_->finish_rebuild();
}

bool TerrainSampler::prepare_slice(Cell chunk, std::int64_t budget_us) {
  if (!surfaces_ || slice_chunk_ != chunk) {
    // A new chunk abandons an unfinished other one.
    mesher_->finish_rebuild();
    slice_chunk_ = chunk;
    next_row_ = 0;
    surfaces_ = mesher_->begin_surface_sample();
    grass_ = {};
  }
  // The shown terrain's clock, not the copy taken when the sampler was made: the stream makes its
  // sampler on its first frame, and a clock given to the town later must still reach it.
  const std::int64_t deadline = shown_.now_us() + budget_us;
  const int rows = mesher_->chunk_size;
  while (next_row_ < rows) {
    mesher_->sample_surface_rows(chunk, *surfaces_, next_row_, 1);
    const FloraSample row = mesher_->flora->sample_chunk(*mesher_, chunk, next_row_, 1);
    grass_.poses.insert(grass_.poses.end(), row.poses.begin(), row.poses.end());
    grass_.inks.insert(grass_.inks.end(), row.inks.begin(), row.inks.end());
    ++next_row_;
    if (next_row_ < rows && shown_.now_us() >= deadline) return false;
  }
  ChunkSample out;
  out.surfaces = mesher_->finish_surface_sample(*surfaces_);
  out.grass = std::move(grass_);
  out.empty = false;
  result = std::move(out);
  surfaces_.reset();
  slice_chunk_.reset();
  grass_ = {};
  mesher_->finish_rebuild();
  return true;
}

int TerrainGround::chunk_cells() const { return terrain_.chunk_size; }

bool TerrainGround::built(Cell chunk) const { return terrain_.banks.contains(chunk); }

std::vector<Cell> TerrainGround::built_chunks() const {
  return {terrain_.banks.begin(), terrain_.banks.end()};
}

void TerrainGround::build_now(Cell chunk) {
  if (grass) {
    terrain_.update_chunk(chunk);
    return;
  }
  terrain_.build_chunk(chunk);
  terrain_.flora->apply_chunk(terrain_, chunk, FloraSample{});
}

void TerrainGround::install(Cell chunk, const ChunkSample& sample) {
  terrain_.apply_surfaces(chunk, sample.surfaces);
  terrain_.flora->apply_chunk(terrain_, chunk, grass ? sample.grass : FloraSample{});
}

void TerrainGround::set_chunk_visible(Cell chunk, bool active) {
  if (active) {
    hidden.erase(chunk);
  } else {
    hidden.insert(chunk);
  }
  if (show_chunk) show_chunk(chunk, active);
}

std::vector<Cell> TerrainGround::scenery_blocks() const {
  return blocks ? blocks() : std::vector<Cell>{};
}

void TerrainGround::set_block_visible(Cell block, bool active) {
  if (show_block) show_block(block, active);
}

void TerrainGround::clear_height_caches() { terrain_.finish_rebuild(); }

std::unique_ptr<ChunkSampling> TerrainGround::make_sampler() {
  return std::make_unique<TerrainSampler>(terrain_);
}

}  // namespace vellmar
