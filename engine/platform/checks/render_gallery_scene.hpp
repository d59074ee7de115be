// The render gallery: one 3D world showing what the renderer can do (kit boxes under two
// shadowed lights with a caster outside the view, fog, 1,000 instanced cards coloured by custom
// data, standard-material primitives, ordered alpha, a render-target panel through a
// post-process shader shown by an interface image control, a particle burst, Chinese and
// English labels), and the pixel regions that prove each is there; it also builds every packaged
// shader of the game (one that fails is a failed check). Shared by the desktop check and the
// browser build.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/main_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"

namespace engine {

class RenderGallery final : public FrameClient {
 public:
  RenderGallery();
  void frame(double dt) override;
  void draw(Renderer& renderer, int width, int height) override;

  // Checks the regions of a 1280 x 720 screenshot of the gallery; one line per failure (a
  // shader that did not build is one too).
  std::vector<std::string> check(const Image& image) const;
  // Reads the picture back at the end of draw number `frame` (from 1), before it is shown.
  void capture_at(int frame) { capture_at_ = frame; }
  const Image& captured() const { return captured_; }

 private:
  void build();
  void prepare(Renderer& renderer);
  Vec2 screen(Vec3 p) const;

  World world_;
  Camera camera_, panel_camera_;
  bool prepared_ = false;
  double time_ = 0.0;
  NodeId burst_ = 0;
  RenderTargetId panel_ = 0;
  std::shared_ptr<Material> post_, cards_;
  std::shared_ptr<Material> checker_;
  DrawList ui_;
  // The interface that shows the panel: an image control wearing the post-process material.
  SceneTree tree_;
  ui::Gui gui_{tree_};
  ui::TextureRect* panel_image_ = nullptr;
  int frames_ = 0, capture_at_ = -1;
  bool builtins_failed_ = false;
  Image captured_;
  std::vector<std::string> shader_errors_;
};

}  // namespace engine
