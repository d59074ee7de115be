// Renderer materials of the village's 3D world: the procedural models' descriptions and the
// terrain's surfaces turned into engine materials, and the packaged shaders and pictures those
// need, resolved once a renderer draws the world.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/models/village_mesh.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace engine {
class Renderer;
}

namespace vellmar {

class WorldPaints {
 public:
  // The engine material of a model surface; shared descriptions give one material each.
  std::shared_ptr<const engine::Material> model(const MaterialDescription& description);
  // The ground (tile atlas), water sheet, flagstones and the packaged-shader materials.
  std::shared_ptr<engine::Material> ground();
  std::shared_ptr<engine::Material> water();
  std::shared_ptr<engine::Material> paving();
  // A material drawn by the packaged program "game/vellmar/shaders/<name>".
  std::shared_ptr<engine::Material> program(const std::string& name);
  // Lets a material made elsewhere (shared by several views) be drawn by a packaged program.
  void adopt(std::shared_ptr<engine::Material> material, const std::string& name);
  // The interface post-process of a packaged fragment shader (the picture's own material).
  std::shared_ptr<engine::Material> post(const std::string& name);

  // Compiles the packaged programs and uploads the pictures the materials wait for; a program
  // that does not build leaves its materials on the plain lit shader (logged once).
  void resolve(engine::Renderer& renderer);
  bool pending() const { return !waiting_.empty(); }

 private:
  struct Waiting {
    std::shared_ptr<engine::Material> material;
    std::string shader;  // packaged program, or empty
    bool post = false;
    std::string albedo;                           // picture for the albedo, or empty
    std::map<std::string, std::string> textures;  // sampler -> picture path
  };
  std::map<std::string, std::shared_ptr<engine::Material>> shared_;
  std::shared_ptr<engine::Material> ground_, water_, paving_;
  std::vector<Waiting> waiting_;
  std::map<std::string, engine::ShaderId> shaders_;
  std::map<std::string, engine::TextureId> pictures_;
  engine::Renderer* renderer_ = nullptr;
};

// A procedural model as an engine mesh (clockwise triangles, one surface per kit surface).
std::shared_ptr<engine::Mesh> engine_mesh(const Mesh& model, WorldPaints& paints);
// A terrain surface as an engine mesh with one material.
std::shared_ptr<engine::Mesh> engine_mesh(const IndexedSurface& surface,
                                          std::shared_ptr<const engine::Material> material);

}  // namespace vellmar
