// Reading our glTF 2.0 binary files: the skeleton (every node without a mesh is a bone), the
// skinned meshes with their blend shapes and surface codes, materials with embedded pictures,
// and the animations as a clip library with markers and metadata from their extras.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/clip.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

struct ModelMaterial {
  std::string name;
  Color base_color = WHITE;
  int image = -1;  // into ModelAsset::images
  float roughness = 1.0f, metallic = 0.0f;
};

struct ModelMesh {
  std::string name;        // the node's name
  MeshData data;           // surfaces in primitive order, blend shapes by name
  std::vector<float> surface_codes;  // the "_SURFACE" attribute (empty when absent)
  std::vector<int> materials;        // per surface, into ModelAsset::materials (-1 none)
  int skin = -1;                     // into ModelAsset::skins
  Mat4 transform;                    // the node's transform in the file
};

struct ModelAsset {
  std::shared_ptr<Skeleton> skeleton = std::make_shared<Skeleton>();
  std::vector<ModelMesh> meshes;
  std::vector<Skin> skins;  // joints index the skeleton
  std::vector<ModelMaterial> materials;
  std::vector<std::vector<std::uint8_t>> images;  // encoded (PNG) bytes
  std::vector<std::string> image_names;
  std::shared_ptr<ClipLibrary> clips = std::make_shared<ClipLibrary>();
  std::string extras_json;  // the asset's extras ("{}" when none)

  const ModelMesh* mesh(std::string_view name) const;
};

// Loads a .glb (or .gltf) file. False with the reason in `error`.
bool load_model(const std::string& path, ModelAsset& out, std::string* error = nullptr);
// The same from the bytes of a .glb file.
bool load_model_bytes(const std::vector<std::uint8_t>& bytes, ModelAsset& out,
                      std::string* error = nullptr);

}  // namespace engine
