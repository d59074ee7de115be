// Scene changes guarded by the busy flag.
#include "framework/scenes/framework_scenes.hpp"

#include "engine/scene/node.hpp"

namespace framework {

// Builds the new scene first, so a factory that yields nothing leaves the flow idle, then marks it
// busy until the host's signal.
engine::Error FrameworkScenes::change(const SceneFactory& target) {
  if (busy_) return engine::Error::ERR_BUSY;
  if (!target) return engine::Error::ERR_INVALID_PARAMETER;
  std::unique_ptr<engine::Node> scene = target();
  if (!scene) return engine::Error::ERR_INVALID_PARAMETER;
  busy_ = true;
  // Connected before the host is asked, so a report sent during change_scene() is not missed.
  report_ = host_.scene_changed.connect([this] {
    report_.disconnect();
    busy_ = false;
  });
  engine::Error e = host_.change_scene(std::move(scene));
  if (e != engine::Error::OK) stop();
  return e;
}

void FrameworkScenes::stop() {
  report_.disconnect();
  busy_ = false;
}

}  // namespace framework
