// Interface controls that show a 3D world drawn into a picture of their own: the program draws
// each shown one into its render target before the interface pass that shows it.
#pragma once

namespace engine {
class Renderer;
class SceneTree;
}  // namespace engine

namespace game {

class WorldPicture {
 public:
  static constexpr const char* GROUP = "world_pictures";
  virtual ~WorldPicture() = default;
  // Draws the world into the picture (called once a frame while the control is in the tree).
  virtual void render_picture(engine::Renderer& renderer) = 0;
};

// Draws every picture of the tree's group whose control is visible in the tree.
void render_world_pictures(engine::SceneTree& tree, engine::Renderer& renderer);

}  // namespace game
