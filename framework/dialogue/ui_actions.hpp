// The interface's confirm and cancel actions as the dialogue box and the cinema frame read them.
#pragma once

namespace engine {
struct InputEvent;
}

namespace framework {

// A press (not a repeat) of "ui_accept" in the program's action map (Enter, Space, pad A...).
bool is_accept_press(const engine::InputEvent& event);
// A press (not a repeat) of "ui_cancel" (Escape, pad B...).
bool is_cancel_press(const engine::InputEvent& event);

}  // namespace framework
