// Default bindings of the confirm and cancel actions, until the input layer's action map answers
// for them.
#include "framework/dialogue/ui_actions.hpp"

#include "engine/platform/keys.hpp"
#include "engine/scene/input_event.hpp"

namespace framework {

namespace {
bool is_press(const engine::InputEvent& e) {
  return e.pressed && !e.echo &&
         (e.type == engine::InputType::KEY || e.type == engine::InputType::PAD_BUTTON);
}
}  // namespace

bool is_accept_press(const engine::InputEvent& e) {
  if (!is_press(e)) return false;
  if (e.type == engine::InputType::PAD_BUTTON) return e.button == engine::PAD_BUTTON_A;
  return e.keycode == engine::KEY_ENTER || e.keycode == engine::KEY_KP_ENTER ||
         e.keycode == engine::KEY_SPACE;
}

bool is_cancel_press(const engine::InputEvent& e) {
  if (!is_press(e)) return false;
  if (e.type == engine::InputType::PAD_BUTTON) return e.button == engine::PAD_BUTTON_B;
  return e.keycode == engine::KEY_ESCAPE;
}

}  // namespace framework
