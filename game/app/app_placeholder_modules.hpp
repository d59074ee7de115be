// Stand-ins for the modules other parts of the game provide (platform input): same
// ids and needs, so the shell boots in its real order from the start. Each is replaced by its real
// class when that lands.
#pragma once

#include "framework/frontend/button_motion.hpp"
#include "framework/runtime/framework_module.hpp"
#include "game/presentation/sounds.hpp"

namespace engine {
class SceneTree;
}

namespace game {

class App;

// Module "platform_input" (needs "settings"), given the shell as its host.
class PlaceholderPlatformInput : public framework::FrameworkModule {
 public:
  explicit PlaceholderPlatformInput(App& host) : host_(host) {}

 private:
  App& host_;
};

using AppSounds = SoundsModule;
using AppPlatformInput = PlaceholderPlatformInput;
using AppButtonMotion = framework::ButtonMotion;

}  // namespace game
