// The confirm and cancel actions as the input layer's action map binds them.
#include "framework/dialogue/ui_actions.hpp"

#include "engine/input/input.hpp"

namespace framework {

bool is_accept_press(const engine::InputEvent& e) {
  return engine::Input::current().map().event_is_action_pressed(e, "ui_accept");
}

bool is_cancel_press(const engine::InputEvent& e) {
  return engine::Input::current().map().event_is_action_pressed(e, "ui_cancel");
}

}  // namespace framework
