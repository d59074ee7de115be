// What scene changes need of the platform: replace the current scene, report when it has changed.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace framework {

// A scene to change to: makes a fresh instance, or nullptr when it cannot be instantiated.
using SceneFactory = std::function<std::unique_ptr<engine::Node>()>;

class SceneHost {
 public:
  virtual ~SceneHost() = default;
  // Starts making `scene` the current scene; `scene_changed` reports when that is done.
  virtual engine::Error change_scene(std::unique_ptr<engine::Node> scene) = 0;
  engine::Signal<> scene_changed;
};

// The current scene as the one child of the tree's root it was given: the swap happens at the end
// of the frame (deferred, so the old scene finishes the frame it runs in), then it is reported.
class TreeSceneHost : public SceneHost {
 public:
  // `tree` must outlive the host.
  explicit TreeSceneHost(engine::SceneTree& tree);
  ~TreeSceneHost() override;
  engine::Error change_scene(std::unique_ptr<engine::Node> scene) override;
  engine::Node* current_scene() const { return current_; }

 private:
  engine::SceneTree& tree_;
  engine::Node* current_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace framework
