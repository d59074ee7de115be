// The scene flow: one scene change at a time, busy until the platform reports it done.
#pragma once

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"
#include "framework/runtime/framework_module.hpp"
#include "framework/scenes/scene_host.hpp"

namespace framework {

// Registered as module "scenes" without dependencies.
class FrameworkScenes : public FrameworkModule {
 public:
  // `host` (the running scene tree's) must outlive this object.
  explicit FrameworkScenes(SceneHost& host) : host_(host) {}

  // ERR_BUSY while a change is under way; ERR_INVALID_PARAMETER for no scene or one that cannot
  // be instantiated; the host's error when it refuses the change. OK once the change has begun:
  // busy() stays true until the host reports the new scene.
  engine::Error change(const SceneFactory& target);
  bool busy() const { return busy_; }

  // Cancels a pending change report and clears busy().
  void stop() override;

 private:
  SceneHost& host_;
  bool busy_ = false;
  engine::ScopedConnection report_;
};

}  // namespace framework
