// The coast's scenery in a 3D world: its ground with the road mask, the grass as the village's
// instanced card batches, one a chunk, and the woods as instanced batches, one per kind and
// patch, bound to the see-through foliage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar::view {

class CoastScenery {
 public:
  // Makes a one-channel texture of the mask (0 when it cannot).
  using MaskMaker = std::function<engine::TextureId(const engine::TextureDesc&,
                                                    const std::uint8_t* texels, std::size_t bytes)>;

  // Builds the ground, the grass and the woods under `parent` once, with the board's shore line.
  void build(engine::World& world, ModelMaterials& materials, const MaskMaker& make_mask,
             float shore, engine::NodeId parent = 0);
  // Plants the woods alone (the regional map shows them without the rest).
  void plant_woods(engine::World& world, ModelMaterials& materials, engine::NodeId parent = 0);

  engine::NodeId ground = 0;
  // Side of the square patches the woods are batched by, in world units.
  static constexpr float WOODS_PATCH = 8.0f;
  std::vector<engine::NodeId> woods;
  // The planter of the grass; its batches "GroundFlora_<x>_<z>", one a chunk with grass.
  GroundFlora grass;
  std::vector<engine::NodeId> grass_batches;
  std::shared_ptr<engine::Material> grass_paint;
  engine::TextureId road_mask = 0;
  // No cell of the coast is tilled: an empty field mask for the ground's and the grass's
  // programs, which would otherwise read the renderer's white stand-in as a tilled texel.
  engine::TextureId field_mask = 0;
  FoliageCutaway cutaway;

 private:
  void plant_grass(engine::World& world, ModelMaterials& materials, engine::NodeId parent);
};

}  // namespace vellmar::view
