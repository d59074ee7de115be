// What the village scene's screens share with it: the platform's cancel test and the services
// other subsystems give the scene.
#pragma once

#include "engine/scene/input_event.hpp"

namespace vellmar {

// The platform's cancel action pressed (Escape on the keyboard, made from the pad's B and the
// touch cancel button): the one test every screen's "cancel" uses.
bool is_cancel_command(const engine::InputEvent& event);

}  // namespace vellmar
