// The town's chunk sampler over a second terrain mesher, and the stream's view of the shown
// terrain.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/town_stream.hpp"

namespace vellmar {

// The town's chunk sampler over a second terrain mesher configured like the shown one, with
// private copies of its tilled cells and grass exclusions. Its slices are measured by the shown
// terrain's clock as it is when each slice runs.
class TerrainSampler : public ChunkSampling {
 public:
  explicit TerrainSampler(const Terrain& shown);
  ~TerrainSampler() override;
  void prepare(Cell chunk) override;
  bool prepare_slice(Cell chunk, std::int64_t budget_us = SLICE_US) override;
  Terrain& mesher() { return *mesher_; }
  int next_row() const { return next_row_; }
  std::optional<Cell> slice_chunk() const { return slice_chunk_; }

 private:
  const Terrain& shown_;
  std::unique_ptr<Terrain> mesher_;
  std::optional<Cell> slice_chunk_;
  int next_row_ = 0;
  std::optional<SurfaceBatch> surfaces_;  // the batch in progress, none when none
  FloraSample grass_;
};

// The stream's view of a real terrain: its chunks, the stage's visibility and the street props'
// blocks (through the world assembly's hooks).
class TerrainGround : public StreamGround {
 public:
  explicit TerrainGround(Terrain& terrain) : terrain_(terrain) {}
  int chunk_cells() const override;
  bool built(Cell chunk) const override;
  std::vector<Cell> built_chunks() const override;
  void build_now(Cell chunk) override;
  void install(Cell chunk, const ChunkSample& sample) override;
  void set_chunk_visible(Cell chunk, bool active) override;
  std::vector<Cell> scenery_blocks() const override;
  void set_block_visible(Cell block, bool active) override;
  void clear_height_caches() override;
  std::unique_ptr<ChunkSampling> make_sampler() override;

  // The drawn side's visibility of a chunk's nodes and of a prop block; unset: nothing is drawn.
  std::function<void(Cell, bool)> show_chunk;
  std::function<std::vector<Cell>()> blocks;
  std::function<void(Cell, bool)> show_block;
  // Chunks hidden now (the drawn side may ask).
  std::set<Cell> hidden;
  // Off: chunks are built and installed without their grass tufts (the low graphics quality).
  bool grass = true;

 private:
  Terrain& terrain_;
};

}  // namespace vellmar
