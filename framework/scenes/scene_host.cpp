// Scene changes on the engine's scene tree.
#include "framework/scenes/scene_host.hpp"

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"

namespace framework {

TreeSceneHost::TreeSceneHost(engine::SceneTree& tree) : tree_(tree) {}
TreeSceneHost::~TreeSceneHost() = default;

engine::Error TreeSceneHost::change_scene(std::unique_ptr<engine::Node> scene) {
  if (!scene) return engine::Error::ERR_INVALID_PARAMETER;
  std::weak_ptr<int> life = life_;
  // std::function needs a copyable callable: hand the scene over through a shared holder.
  auto holder = std::make_shared<std::unique_ptr<engine::Node>>(std::move(scene));
  tree_.call_deferred([this, life, holder] {
    if (life.expired() || !*holder) return;
    if (current_) current_->queue_free();
    current_ = tree_.root()->add_child(std::move(*holder));
    scene_changed.emit();
  });
  return engine::Error::OK;
}

}  // namespace framework
