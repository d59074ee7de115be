// The humanoid figure's shared library, built once per process on the first actor: the part
// table every look draws from, the three bodies, the template of the rest of the model, the
// gait clips and the dye materials shared per outfit and palette.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/clip.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

// A mesh of the figure with the skin that binds it to the figure's skeleton.
struct FigurePart {
  std::string id;
  std::shared_ptr<const engine::MeshData> mesh;
  std::shared_ptr<const engine::Skin> skin;
  engine::Mat4 transform;
  figure::Surface kind = figure::Surface::TEXTILE;
};

// How the library gets programs and pictures from the renderer. Unset (headless), programs and
// textures are 0 and the materials still carry every parameter.
struct FigureGpu {
  std::function<engine::ShaderId(const std::string& name)> shader;             // "dye", "iris"
  std::function<engine::TextureId(const std::string& path)> texture;           // a resource picture
  std::function<engine::TextureId(const std::vector<std::uint8_t>& png)> png;  // embedded bytes
};

class FigureLibrary {
 public:
  static constexpr std::string_view PACK_FAILURE = "The humanoid base scene could not be packed";

  // Where programs and pictures come from; set before the first actor is built.
  static void use_gpu(FigureGpu gpu);
  // The process's library, built on first use. A model that cannot be read or packed stops the
  // program with PACK_FAILURE.
  static FigureLibrary& shared();
  // A library from the content files, or nullptr with the reason in `error`.
  static std::unique_ptr<FigureLibrary> build(std::string* error);

  std::shared_ptr<const engine::Skeleton> skeleton;
  // The default clip library (the gaits installed) and the gait library itself ("travel").
  std::shared_ptr<const engine::ClipLibrary> clips, gaits;
  // Part id -> mesh, for every hair, covered hair, outfit (the hood included), hat and brow.
  std::map<std::string, FigurePart, std::less<>> _parts;
  // The template: what is left of the model ("Body", "Ears", "Face", "Lids", "Eyes").
  std::map<std::string, FigurePart, std::less<>> templ;
  // The body split by triangle centre: whole, collar opening and hands, hands only.
  std::shared_ptr<const engine::MeshData> body_bare, body_clothed, body_hands;
  // The authored pictures: the face with its mouth frames, the iris, the hood's back print, and
  // the three iris pictures.
  engine::TextureId face_picture = 0, iris_picture = 0, hood_print = 0;
  std::array<engine::TextureId, 3> iris_pictures{};
  engine::ShaderId dye_shader = 0, iris_shader = 0;

  const FigurePart* part(std::string_view id) const;
  // The dye material of an outfit's palette, shared for the process (key "%s/%d").
  std::shared_ptr<const engine::Material> dye_material(std::string_view outfit, int palette);
  static std::string dye_key(std::string_view outfit, int palette);
  std::size_t dye_material_count() const;
  // The face's authored material (the dye program with the face picture) and the iris material.
  std::shared_ptr<const engine::Material> face_material() const { return face_; }
  std::shared_ptr<const engine::Material> iris_material() const { return iris_; }
  // One plain material per kind (`Palette::plain_material`).
  std::shared_ptr<const engine::Material> plain(figure::Surface kind);

  // The body triangles kept for the clothed and the hands-only bodies (exposed for tests).
  struct Split {
    std::vector<std::uint32_t> hands, clothed;
  };
  static Split split_body(const engine::MeshData& body);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const engine::Material>, std::less<>> dyes_;
  std::map<int, std::shared_ptr<const engine::Material>> plains_;
  std::shared_ptr<const engine::Material> face_, iris_;
};

// sRGB 0..1 to linear light, and a colour's component-wise ratio to a base, both linear.
float srgb_to_linear(float c);
engine::Vec3 linear_ratio(std::uint32_t color, std::uint32_t base);

}  // namespace vellmar
