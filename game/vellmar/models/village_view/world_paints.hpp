// Renderer materials of the village's 3D world: the procedural models' descriptions through the
// kit's one conversion, the terrain's ground, water, paving and grass with their masks and
// values, and the packaged shaders and pictures those need, resolved once a renderer draws.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace engine {
class Renderer;
}

namespace vellmar {

class WorldPaints {
 public:
  // The engine material of a model surface (the kit's packaged programs); shared descriptions
  // give one material each. Grass cards (weeds) take the terrain's grass material, so they
  // follow the season and hide over roads like the tufts.
  std::shared_ptr<const engine::Material> model(const MaterialDescription& description);
  // The terrain's materials: ground ("terrain" over the tile atlas and the masks), the water
  // sheet ("water"), the flagstones (lit, flagstone normal map) and the tufts ("ground_flora").
  std::shared_ptr<engine::Material> ground();
  std::shared_ptr<engine::Material> water();
  std::shared_ptr<const engine::Material> paving();
  std::shared_ptr<engine::Material> grass();
  // The material a terrain paint names (null for GLOBAL).
  std::shared_ptr<engine::Material> paint(TerrainPaint paint);
  // A mask image bound as `name` on a paint: uploaded when the world is next drawn, rewritten in
  // place while its size stays the same.
  void set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image);
  // A material drawn by the packaged program "game/vellmar/shaders/<name>".
  std::shared_ptr<engine::Material> program(const std::string& name);
  // Lets a material made elsewhere (shared by several views) be drawn by a packaged program.
  void adopt(std::shared_ptr<engine::Material> material, const std::string& name);
  // The interface post-process of a packaged fragment shader (the picture's own material).
  std::shared_ptr<engine::Material> post(const std::string& name);

  // Compiles the packaged programs and uploads the pictures and masks the materials wait for;
  // a program that does not build leaves its surfaces undrawn (logged once).
  void resolve(engine::Renderer& renderer);
  bool pending() const;

 private:
  struct Waiting {
    std::shared_ptr<engine::Material> material;
    std::string shader;  // packaged program
    bool post = false;
  };
  struct Mask {
    MaskImage image;
    engine::TextureId texture = 0;
    int width = 0, height = 0, channels = 0;  // of the texture
    bool dirty = true;
  };
  view::ModelMaterials models_;
  std::shared_ptr<engine::Material> ground_, water_, grass_;
  std::shared_ptr<const engine::Material> paving_;
  std::vector<Waiting> waiting_;
  std::map<std::pair<TerrainPaint, std::string>, Mask> masks_;
  std::map<std::string, engine::ShaderId> shaders_;
  engine::Renderer* renderer_ = nullptr;
};

// A procedural model as an engine mesh (clockwise triangles, one surface per kit surface).
std::shared_ptr<engine::Mesh> engine_mesh(const Mesh& model, WorldPaints& paints);
// A kit mesh with one material for all its surfaces (the grass card).
std::shared_ptr<engine::Mesh> engine_mesh(const Mesh& model,
                                          std::shared_ptr<const engine::Material> material);
// A terrain surface as an engine mesh with one material, in parts of `part_size` cells when
// positive (see engine::split_into_parts).
std::shared_ptr<engine::Mesh> engine_mesh(const IndexedSurface& surface,
                                          std::shared_ptr<const engine::Material> material,
                                          float part_size = 0.0f);
// The squares, in cells, the town's ground chunks, street blocks and stands are culled by.
inline constexpr float GROUND_PART_CELLS = 4.0f;

}  // namespace vellmar
