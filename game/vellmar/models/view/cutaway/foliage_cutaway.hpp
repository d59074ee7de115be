// The see-through foliage: tall trees and bamboo (and, where a stage asks, architecture) bound
// to it share one see-through copy of their material, which opens around the people on screen.
// Free of any one stage's types: each stage hands in its camera and its people's centres.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/cutaway/cutaway_circles.hpp"

namespace vellmar::view {

class FoliageCutaway {
 public:
  static constexpr float RADIUS = 0.34f;

  bool include_architecture = false;  // the mountain floors see through their rock and walls
  float min_arch_height = 0.95f;      // ground units: lower meshes are left alone
  // Lets a copy be drawn by another packaged program (the stage's; tests leave it unset).
  std::function<void(const std::shared_ptr<engine::Material>&, const std::string& shader)> adopt;

  // Which packaged program a source material is drawn by ("seasonal_foliage",
  // "evergreen_foliage", "architecture"); materials never named are not foliage.
  void recognise(const std::shared_ptr<const engine::Material>& material, std::string shader);
  // Gives the node's foliage (or architecture) surfaces the shared see-through copy when the
  // mesh stands tall enough; false when it was left alone.
  bool bind(engine::World& world, engine::NodeId node, const std::shared_ptr<engine::Mesh>& mesh,
            float world_scale = 1.0f);
  // Sends the circles of `centres` to every bound material; `radii` (when given) by centre.
  void update(const engine::Camera& camera, float width, float height,
              const std::vector<engine::Vec3>& centres, float radius = RADIUS,
              const std::vector<float>* radii = nullptr);
  // Uploads the circle texture; later updates upload at once through this renderer.
  void use_renderer(engine::Renderer& renderer);

  // The copy made for a source material, null when none was.
  std::shared_ptr<engine::Material> copy_of(const engine::Material* source) const;
  // The nodes made see-through so far.
  const std::vector<engine::NodeId>& bound() const { return bound_; }
  const std::vector<CutCircle>& circles() const { return sent_; }
  const CircleTexture& texture() const { return texture_; }
  int sends() const { return sends_; }

 private:
  std::map<const engine::Material*, std::string> shaders_;
  std::vector<std::shared_ptr<const engine::Material>> sources_;  // kept alive while known
  std::map<const engine::Material*, std::shared_ptr<engine::Material>> copies_;
  CircleTexture texture_;
  std::vector<CutCircle> sent_;
  std::vector<engine::NodeId> bound_;
  bool dirty_ = false;
  int sends_ = 0;
  engine::Renderer* renderer_ = nullptr;
};

}  // namespace vellmar::view
