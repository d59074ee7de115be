// Writing glTF 2.0 binaries of the figure's content: bone nodes, skins, meshes with morph
// targets and custom attributes, materials with embedded pictures, animations with their
// extras, and raw float tables for the crowd bake. Output is byte-for-byte repeatable.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "tools/character_content/builder.hpp"

namespace character_content {

class GlbWriter {
 public:
  GlbWriter();
  ~GlbWriter();

  // Bone nodes of the rest skeleton (parents before children); remembers their node indices.
  void add_skeleton(const engine::Skeleton& skeleton);
  // A skin over every bone of the skeleton (its rest pose as bind pose); its index.
  int add_skin(const engine::Skeleton& skeleton);
  int add_image(const std::string& name, const std::vector<std::uint8_t>& png);
  int add_material(const std::string& name, Color base, int image = -1, float roughness = 0.9f,
                   float metallic = 0.0f);
  // A mesh node named after the part. With `crowd` the vertices carry "_CROWD" (bone, bone,
  // weight, surface code) instead of joints and weights.
  void add_part(const Part& part, int skin, int material, bool crowd = false);
  void add_clip(const engine::Clip& clip, const nlohmann::json& extras);
  // Raw little-endian floats as a buffer view; its index.
  int add_floats(const std::vector<float>& values);
  void set_extras(const nlohmann::json& extras);
  // Writes the binary; false with the reason.
  bool write(const std::string& path, std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// PNG bytes of an RGBA picture (top row first).
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace character_content
