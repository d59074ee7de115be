// The model thumbnail: a still picture of a model (as a rule a building of the mesh kit) seen
// from the village view's isometric direction, drawn once in a small world of its own and then
// shown like an image, scaled to the control keeping its proportions.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "framework/settings/host_platform.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

namespace view {
class ModelMaterials;
}

class ModelThumbnail : public engine::ui::Control, public game::WorldPicture {
 public:
  using Rect2 = engine::ui::Rect2;
  // The render target's size, and the least size the control asks for.
  static constexpr int STAGE_WIDTH = 450, STAGE_HEIGHT = 264;
  static constexpr engine::ui::vec2 LEAST_SIZE{168, 145};
  // The margin around the model, and where the camera stands from what it looks at.
  static constexpr float MARGIN = 1.12f;
  static constexpr engine::Vec3 EYE_OFFSET{8.0f, 8.0f, 8.0f};

  // The screen's right and up directions of a camera looking along (-1, -1, -1), normalised:
  // (1, 0, -1) and (-1, 2, -1).
  static glm::vec3 right();
  static glm::vec3 up();
  // The smallest rectangle in the plane of those axes holding every vertex of the meshes, each
  // vertex v at (v . right, v . up); empty for no vertices. Several meshes framed together share
  // one scale.
  static Rect2 framing(const std::vector<const Mesh*>& meshes);
  // The camera's visible height for a framing: the model fills the stage's width or height,
  // whichever binds, with the margin.
  static float camera_size(Rect2 bounds);
  // The point the camera looks at: the framing's centre taken back along the screen's axes.
  static engine::Vec3 target_of(Rect2 bounds);

  ModelThumbnail();
  ~ModelThumbnail() override;

  // Builds the stage for the mesh with the framing `bounds` and asks for its one picture.
  void setup(const Mesh& mesh, Rect2 bounds);

  engine::World stage;
  engine::Camera camera;
  engine::NodeId model = 0;
  framework::HostPlatform platform = framework::host_platform();

  // What the picture is drawn into: 450 by 264, transparent, no multisampling on Android and 2x
  // elsewhere.
  engine::RenderTargetSettings target_settings() const;
  void render_picture(engine::Renderer& renderer) override;
  engine::RenderTargetId target() const { return target_; }
  // Where the picture goes in the control: the stage's proportions, centred.
  Rect2 picture_rect() const;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  Mesh mesh_;
  bool uploaded_ = false;
  std::unique_ptr<view::ModelMaterials> materials_;
  engine::Renderer* renderer_ = nullptr;
  engine::RenderTargetId target_ = 0;
};

}  // namespace vellmar
