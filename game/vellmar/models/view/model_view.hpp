// Turns the mesh kit's plain models into what the renderer draws: material descriptions into
// renderer materials (the kit's shared ones once each, handed out by reference) and kit meshes
// into renderer meshes wound clockwise, as the kit builds them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/models/village_mesh.hpp"

namespace engine {
class Renderer;
}

namespace vellmar::view {

// Where the packaged programs of the descriptions live: "<folder><shader>.vert" and ".frag".
inline constexpr const char* SHADER_FOLDER = "game/vellmar/shaders/";

class ModelMaterials {
 public:
  // The program of a packaged shader name (0 when it cannot be built: its surfaces are then
  // skipped by the renderer and drawing goes on), and the texture at a resource path.
  using ShaderMaker = std::function<engine::ShaderId(const std::string& shader)>;
  using TextureLoader = std::function<engine::TextureId(const std::string& path)>;

  ModelMaterials(ShaderMaker shaders, TextureLoader textures);
  // Builds the packaged programs with `renderer` (a failure is logged with its compiler's log)
  // and loads textures through it. The renderer must outlive this object.
  explicit ModelMaterials(engine::Renderer& renderer);

  // A description's renderer material. A shared description gives the same material every time
  // (one per shader for the whole program, so changing it changes every model drawn with it);
  // any other gives a new material of its own. Each program is built once.
  std::shared_ptr<const engine::Material> material(const MaterialDescription& description);
  // The kit mesh as one renderer mesh: a surface for each kit surface with its material, no
  // indices, clockwise front faces; UVs when any surface has them (zeros for the others).
  // nullptr for a mesh without vertices.
  std::shared_ptr<engine::Mesh> mesh(const Mesh& kit_mesh);

 private:
  engine::ShaderId shader(const std::string& name);
  ShaderMaker make_shader_;
  TextureLoader load_texture_;
  std::map<std::string, engine::ShaderId> programs_;
  std::map<std::string, std::shared_ptr<const engine::Material>> shared_;
};

// The renderer mesh data of a kit mesh (surfaces without materials): what `mesh` uploads.
engine::MeshData mesh_data(const Mesh& kit_mesh);

}  // namespace vellmar::view
