// Turns the mesh kit's plain models into what the renderer draws: material descriptions into
// renderer materials (the kit's shared ones once each, handed out by reference) and kit meshes
// into renderer meshes wound clockwise, as the kit builds them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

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
  // Without a renderer yet (a view makes its models before its first frame): materials are made
  // at once with program 0 and no textures, and `resolve` fills those in.
  ModelMaterials() = default;
  // Builds the programs and loads the textures (each path once) of every material made since
  // the last call, with `renderer` from now on if none was given. The renderer must outlive
  // this object.
  void resolve(engine::Renderer& renderer);
  bool pending() const { return !waiting_.empty(); }

  // A description's renderer material. A shared description gives the same material every time
  // (one per shader for the whole program, so changing it changes every model drawn with it);
  // any other gives a new material of its own. Each program is built once.
  std::shared_ptr<const engine::Material> material(const MaterialDescription& description);
  // A new material of the description, never shared, for an owner that changes its values.
  // A description without a shader is the renderer's lit material over the vertex colours;
  // its "roughness", "metallic" and "normal_scale" values and its "normal_map" texture set the
  // lit material's own.
  std::shared_ptr<engine::Material> make(const MaterialDescription& description);
  // Lets a material made elsewhere (a copy of one of ours) be drawn by a packaged program: at
  // once when programs can be built, else with the next `resolve`.
  void adopt(const std::shared_ptr<engine::Material>& material, const std::string& shader);
  // The kit mesh as one renderer mesh: a surface for each kit surface with its material, no
  // indices, clockwise front faces; UVs when any surface has them (zeros for the others).
  // nullptr for a mesh without vertices.
  std::shared_ptr<engine::Mesh> mesh(const Mesh& kit_mesh);

 private:
  struct Waiting {
    std::shared_ptr<engine::Material> material;
    std::string shader;
    std::map<std::string, std::string> textures;  // sampler -> path
  };
  engine::ShaderId shader(const std::string& name);
  void fill_textures(engine::Material& m, const std::map<std::string, std::string>& textures);
  ShaderMaker make_shader_;
  TextureLoader load_texture_;
  std::vector<Waiting> waiting_;
  std::map<std::string, engine::ShaderId> programs_;
  std::map<std::string, std::shared_ptr<const engine::Material>> shared_;
};

// The renderer mesh data of a kit mesh (surfaces without materials): what `mesh` uploads.
engine::MeshData mesh_data(const Mesh& kit_mesh);

}  // namespace vellmar::view
