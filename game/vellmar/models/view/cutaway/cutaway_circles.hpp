// What the cut-away shaders read: people's screen circles, the float texture that lists them
// (kept on the CPU, uploaded once a renderer draws), and the materials they are made with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"

namespace engine {
class Renderer;
}

namespace vellmar::view {

// A person's opening: screen point in pixels (top-left origin), the person's depth from the
// camera along its back axis, and the radius in pixels. All zero: no circle.
struct CutCircle {
  float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
  bool operator==(const CutCircle&) const = default;
  engine::ShaderParam param() const { return engine::ShaderParam::vec4({x, y, depth, radius}); }
};

// The circle of a world point seen by `camera` over a viewport of `width` x `height` pixels,
// `radius` ground units wide: for the orthographic camera radius x height / camera size pixels.
CutCircle project_cut_circle(const engine::Camera& camera, engine::Vec3 centre, float radius,
                             float width, float height);
// The box around all circles: min x, min y, max x, max y.
engine::Color circle_bounds(const std::vector<CutCircle>& circles);

// A float RGBA texture of circles, one a texel. Written on the CPU; `upload` makes or rewrites
// the GPU copy (in place while the size stays) and sets it as "actor_circles" on its users.
class CircleTexture {
 public:
  // `width` texels a row (the rows the circles need), the rest filled with zeros.
  void write(const std::vector<CutCircle>& circles, int width);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<float>& texels() const { return texels_; }
  engine::TextureId id() const { return id_; }
  // Materials that read this texture.
  void use_on(const std::shared_ptr<engine::Material>& material);
  // Brings the GPU copy up to date; nothing when nothing changed.
  void upload(engine::Renderer& renderer);
  // How often the GPU texture had to be made anew (not rewritten in place).
  int remade() const { return remade_; }

 private:
  int width_ = 0, height_ = 0;
  int gpu_width_ = 0, gpu_height_ = 0;
  std::vector<float> texels_;
  engine::TextureId id_ = 0;
  bool dirty_ = false;
  int remade_ = 0;
  std::vector<std::weak_ptr<engine::Material>> users_;
};

// The smallest power of two at or above n (1 for n <= 1).
int next_power_of_two(int n);

// Makes a material drawn by a packaged program ("architecture_cutaway", ...). Stages hand in
// their own; without one a plain shader material is made (its program left unset).
using CutawayMaterialMaker = std::function<std::shared_ptr<engine::Material>(const std::string&)>;
std::shared_ptr<engine::Material> make_cutaway_material(const CutawayMaterialMaker& maker,
                                                        const std::string& shader);

}  // namespace vellmar::view
