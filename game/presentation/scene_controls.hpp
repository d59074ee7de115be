// What a scene tells the input layer about itself.
#pragma once

namespace game {

// Implemented by the root node of a scene.
class SceneControls {
 public:
  virtual ~SceneControls() = default;
  // True while the scene is a menu worked by pointer and focus alone: pad buttons then send menu
  // keys (Enter, Escape, the arrows) and the left stick moves the focus.
  virtual bool pointer_only_menu() const { return false; }
};

}  // namespace game
