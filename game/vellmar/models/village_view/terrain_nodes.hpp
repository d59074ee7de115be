// The terrain drawn in the village's 3D world: each chunk's ground, water, paving and fence as
// nodes under one parent, the grass as one card batch a chunk, the outer woods as instance
// batches of the factory's trees; masks and values go to the materials of WorldPaints.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/world.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar {

class TerrainNodes final : public TerrainStage {
 public:
  TerrainNodes(engine::World& world, engine::NodeId parent, WorldPaints& paints)
      : world_(world), parent_(parent), paints_(paints) {}

  void set_ground(Cell chunk, const IndexedSurface& mesh, bool shadows) override;
  void set_water(Cell chunk, const IndexedSurface* mesh) override;
  void set_paving(Cell chunk, const IndexedSurface& mesh) override;
  void set_fence(Cell chunk, const Mesh* mesh) override;
  void set_flora(Cell chunk, const FloraSample* tufts) override;
  void set_woods(const std::vector<WoodBatch>& batches) override;
  void set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image) override;
  void set_value(TerrainPaint paint, std::string_view name, std::vector<float> value) override;

  // The water sheet's material (the view sets its rainfall).
  engine::Material& water_paint() { return *paints_.water(); }
  // Seconds of the water's ripples and the grass's sway.
  void set_clock(double seconds);
  // Values every program may read ("village_leaf_tint"), handed to the renderer when it draws.
  std::map<std::string, engine::ShaderParam> globals;
  int ground_nodes() const { return int(grounds_.size()); }
  // Chunks made from now on have their earth, paving, water and grass in parts of this many
  // cells, which the colour pass culls one by one (see engine::split_into_parts); 0 keeps each
  // whole. The town, seen close, uses parts; the village keeps whole chunks, whose extra draws
  // its wide view has no room for.
  float part_cells = 0.0f;
  // Hides or shows every node of a chunk; a chunk built again while hidden stays hidden.
  void set_chunk_visible(Cell chunk, bool visible);
  bool chunk_visible(Cell chunk) const { return !hidden_.contains(chunk); }

 private:
  // Replaces the node of a slot with one showing `mesh` (none when null).
  void show(std::map<Cell, engine::NodeId>& slot, Cell chunk, std::shared_ptr<engine::Mesh> mesh,
            std::uint32_t layers, bool shadows, const std::string& name);
  engine::World& world_;
  engine::NodeId parent_;
  WorldPaints& paints_;
  std::map<Cell, engine::NodeId> grounds_, waters_, paving_, fences_, flora_;
  std::set<Cell> hidden_;
  std::vector<engine::NodeId> woods_;
  std::map<std::pair<std::string, int>, std::shared_ptr<engine::Mesh>> wood_models_;
  std::shared_ptr<engine::Mesh> tuft_;
};

}  // namespace vellmar
