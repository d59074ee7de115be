// The one input model of the game: the current input mode (keyboard and mouse, pad or touch),
// game commands named by their default key, key labels, per-mode hints and movement. Usable at
// any time; the overlay (ControlsOverlay) keeps its state up to date once it exists.
#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/signal.hpp"

namespace engine {
class InputMap;
class Node;
struct InputEvent;
namespace ui {
class Control;
class Gui;
}  // namespace ui
}  // namespace engine

namespace game {

class ControlsOverlay;

// A game command's key and the action it is bound through.
struct GameAction {
  int command;
  const char* action;
};

// Marks the input layer puts on events.
inline constexpr const char* MARK_COMMAND = "village_command";
inline constexpr const char* MARK_COMMAND_CANCELED = "village_command_canceled";
inline constexpr const char* MARK_FACING_AIM = "vellmar_facing_aim";
inline constexpr const char* MARK_VIRTUAL = "vellmar_virtual";
inline constexpr const char* MARK_FORWARDED = "vellmar_forwarded";

class Controls {
 public:
  // The order matters: hint() picks its argument by it.
  enum Mode { KEYBOARD = 0, PAD = 1, TOUCH = 2 };

  // The state every reader shares; the overlay and the touch controls write it.
  struct State {
    Mode mode = KEYBOARD;
    glm::vec2 stick{0.0f};    // on-screen touch stick, length at most 1
    int pad = -1;             // device of the active pad, -1 for none
    glm::vec2 pointer{0.0f};  // the virtual pointer in viewport space (pad and touch)
    bool pad_pointer_active = false;
    bool touch_facing_aim = false;
  };

  static constexpr float FULL_TILT = 0.96f;
  static constexpr float STICK_DRAG_THRESHOLD = 10.0f;
  static constexpr float SCROLL_DRAG_THRESHOLD = 10.0f;
  static constexpr float STICK_DEADZONE = 0.2f;

  static const std::array<GameAction, 30> GAME_ACTIONS;

  static State& state();
  static Mode mode() { return state().mode; }
  // Emitted at once when the mode switches, and at the end of a frame in which the language
  // changed.
  static engine::Signal<>& changed();
  // The overlay while it is in the tree, else nullptr.
  static ControlsOverlay* instance();

  // Binds every action of GAME_ACTIONS to its command key (by the key's place on the keyboard).
  static void add_game_actions(engine::InputMap& map);

  // In KEYBOARD mode the mouse in `gui`'s viewport space, otherwise `pointer`.
  static glm::vec2 viewport_pointer(const engine::ui::Gui& gui);
  // Has `gui` ask for its controls' pointer shapes only in KEYBOARD mode: in touch and pad mode
  // there is no mouse pointer to shape, so it asks for the arrow.
  static void drive_pointer_shape(engine::ui::Gui& gui);
  // The same point in the local space of `item`.
  static glm::vec2 local_pointer(const engine::ui::Control& item);

  // The command a key event issues: its command mark when the layer made it; else the first
  // game command whose action it matches; else no key (0) when its key is a command key bound
  // elsewhere; else its own key.
  static int command_key(const engine::InputEvent& event);
  // The key bound now to a command (its place, else its code; 0 when unbound); other keys as is.
  static int bound_key(int command);
  // The printable label of bound_key(command); "-" and "="; INPUT_UNBOUND translated when unbound.
  static std::string key_label(int command);

  // The movement vector (y down), at most length 1: the four movement actions, the arrow keys
  // when `arrows`, the touch stick and the pad's left stick.
  static glm::vec2 movement(bool arrows = false);
  static bool sprinting();
  // Tools aim the way the avatar faces rather than at the pointer.
  static bool facing_aim(const engine::InputEvent* event = nullptr);
  // The active pad's stick (two axes) after the dead zone; zero outside PAD mode.
  static glm::vec2 axis(int x_axis, int y_axis);
  static std::string hint(const std::string& keyboard, const std::string& controller,
                          const std::string& touch);
  // Keeps `refresh` connected to changed() while `owner` is in the tree (connects now when it
  // is). Does not call it.
  static void watch(engine::Node& owner, std::function<void()> refresh);

  // Back to the start: KEYBOARD, no pad, nothing held (tests, a new program run).
  static void reset_state();

 private:
  friend class ControlsOverlay;
  static ControlsOverlay*& instance_slot();
};

}  // namespace game
