// The action map: named actions, each with the keys, buttons and axes bound to it, in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent;

// Modifier keys a key binding asks for.
enum KeyModifier : int { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_META = 8 };

// One input bound to an action.
struct InputBinding {
  enum class Kind { KEY, MOUSE_BUTTON, PAD_BUTTON, PAD_AXIS };
  Kind kind = Kind::KEY;
  // KEY: a key matched by its place on the keyboard (physical) or else by its logical code.
  int physical_keycode = 0;
  int keycode = 0;
  int modifiers = 0;  // KEY: KeyModifier bits that must be held
  int button = 0;     // MOUSE_BUTTON: a MouseButton; PAD_BUTTON: a PadButton
  int axis = 0;       // PAD_AXIS: a PadAxis
  int direction = 1;  // PAD_AXIS: +1 or -1, the half of the axis that presses the action
  int device = -1;    // pads: one pad, or -1 for every pad

  static InputBinding physical_key(int code, int modifiers = 0);
  static InputBinding key(int code, int modifiers = 0);
  static InputBinding mouse_button(int button);
  static InputBinding pad_button(int button);
  static InputBinding pad_axis(int axis, int direction);
  bool is_keyboard() const { return kind == Kind::KEY; }
  bool is_pad() const { return kind == Kind::PAD_BUTTON || kind == Kind::PAD_AXIS; }
  bool operator==(const InputBinding&) const = default;
};

// What one event means for one binding.
struct BindingMatch {
  bool pressed = false;
  float strength = 0.0f;      // 0..1 after the action's dead zone
  float raw_strength = 0.0f;  // 0..1 before it
};

// Whether `event` is the input of `binding` and how far it presses it. Held modifiers that the
// binding does not ask for do not prevent a match unless `exact`. An axis moving the other way
// still matches (it releases). Typed characters (key events without a key code) match nothing.
std::optional<BindingMatch> match_binding(const InputBinding& binding, const InputEvent& event,
                                          float deadzone, bool exact = false);

class InputMap {
 public:
  static constexpr float DEFAULT_DEADZONE = 0.5f;
  struct Action {
    std::string name;
    float deadzone = DEFAULT_DEADZONE;
    std::vector<InputBinding> bindings;
  };

  // An empty map; `with_interface_actions` gives the interface's built-in actions (below).
  InputMap() = default;
  static InputMap with_interface_actions();

  // Adds an action (kept in the order added); an existing one keeps its bindings.
  void add_action(std::string_view name, float deadzone = DEFAULT_DEADZONE);
  void erase_action(std::string_view name);
  bool has_action(std::string_view name) const { return find(name) != nullptr; }
  const std::vector<Action>& actions() const { return actions_; }
  // The action, or nullptr.
  const Action* find(std::string_view name) const;

  // Appends a binding (once: a binding already there is not added again).
  void add_binding(std::string_view action, const InputBinding& binding);
  void erase_binding(std::string_view action, const InputBinding& binding);
  void clear_bindings(std::string_view action);
  // Bindings of the action in order; empty for an unknown action.
  const std::vector<InputBinding>& bindings(std::string_view action) const;

  // How `event` presses `action` (the strongest of its matching bindings), or nothing when no
  // binding matches.
  std::optional<BindingMatch> match(std::string_view action, const InputEvent& event,
                                    bool exact = false) const;
  bool event_is_action(const InputEvent& event, std::string_view action, bool exact = false) const;
  // A press of the action (echoes only when allowed) / a release of it.
  bool event_is_action_pressed(const InputEvent& event, std::string_view action,
                               bool allow_echo = false, bool exact = false) const;
  bool event_is_action_released(const InputEvent& event, std::string_view action,
                                bool exact = false) const;

 private:
  Action* find_mut(std::string_view name);
  std::vector<Action> actions_;
};

// The interface's built-in actions and their default bindings:
//   ui_accept      Enter, keypad Enter, Space; pad A
//   ui_select      Space; pad Y
//   ui_cancel      Escape; pad B
//   ui_focus_next  Tab
//   ui_focus_prev  Shift+Tab
//   ui_left, ui_right, ui_up, ui_down  the arrow keys; the D-pad; the left stick
void add_interface_actions(InputMap& map);

}  // namespace engine
