// The platform's cancel test every screen of the village scene shares.
#include "game/vellmar/scene/scene_services.hpp"

#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"

namespace vellmar {

bool is_cancel_command(const engine::InputEvent& event) {
  return event.type == engine::InputType::KEY && event.pressed &&
         engine::Input::current().map().event_is_action(event, "ui_cancel");
}

}  // namespace vellmar
