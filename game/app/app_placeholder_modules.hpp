// The module classes the shell registers, under the names the shell uses for them.
#pragma once

#include "framework/frontend/button_motion.hpp"
#include "game/presentation/platform_input.hpp"
#include "game/presentation/sounds.hpp"

namespace game {

using AppSounds = SoundsModule;
// Module "platform_input" (needs "settings"), given the root of the running tree as its host.
using AppPlatformInput = PlatformInput;
using AppButtonMotion = framework::ButtonMotion;

}  // namespace game
