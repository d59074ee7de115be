// The coast's scenery in a 3D world: its ground with the road mask, and the woods as four
// instanced batches bound to the see-through foliage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/foliage_cutaway.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view {

class CoastScenery {
 public:
  // Makes a one-channel texture of the mask (0 when it cannot).
  using MaskMaker = std::function<engine::TextureId(const engine::TextureDesc&,
                                                    const std::uint8_t* texels, std::size_t bytes)>;

  // Builds the ground and the woods under `parent` once, with the board's shore line.
  void build(engine::World& world, ModelMaterials& materials, const MaskMaker& make_mask,
             float shore, engine::NodeId parent = 0);
  // Plants the woods alone (the regional map shows them without the rest).
  void plant_woods(engine::World& world, ModelMaterials& materials, engine::NodeId parent = 0);

  engine::NodeId ground = 0;
  engine::NodeId woods[4] = {};
  engine::TextureId road_mask = 0;
  FoliageCutaway cutaway;
};

}  // namespace vellmar::view
