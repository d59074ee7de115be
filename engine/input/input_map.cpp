// Bindings, their matching against events, and the interface's built-in actions.
#include "engine/input/input_map.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"

namespace engine {

// Builds input bindings, tests them against single events and keeps an ordered list of named
// actions on top of them. The factories set just the fields their kind needs, and match_binding
// turns one binding and one event into no match, a release, or a press with its strengths.
// InputMap::match runs that test over an action's bindings with the action's dead zone and keeps
// the strongest result, from which the event_is_action queries take their answers. Each answer
// rests on the one event passed in; no earlier event is remembered here.
InputBinding InputBinding::physical_key(int code, int modifiers) {
  InputBinding b;
  b.physical_keycode = code;
  b.modifiers = modifiers;
  return b;
}

InputBinding InputBinding::key(int code, int modifiers) {
  InputBinding b;
  b.keycode = code;
  b.modifiers = modifiers;
  return b;
}

InputBinding InputBinding::mouse_button(int button) {
  InputBinding b;
  b.kind = Kind::MOUSE_BUTTON;
  b.button = button;
  return b;
}

InputBinding InputBinding::pad_button(int button) {
  InputBinding b;
  b.kind = Kind::PAD_BUTTON;
  b.button = button;
  return b;
}

// Zero counts as positive. Reducing the direction to a pure sign matters because match_binding
// multiplies the axis value by it, so a larger number would scale the strength.
InputBinding InputBinding::pad_axis(int axis, int direction) {
  InputBinding b;
  b.kind = Kind::PAD_AXIS;
  b.axis = axis;
  b.direction = direction < 0 ? -1 : 1;
  return b;
}

namespace {

int event_modifiers(const InputEvent& e) {
  int mods = (e.shift ? MOD_SHIFT : 0) | (e.ctrl ? MOD_CTRL : 0) | (e.alt ? MOD_ALT : 0) |
             (e.meta ? MOD_META : 0);
  // A modifier key's own press reports its flag already; that flag is the key, not a modifier.
  const int code = e.keycode ? e.keycode : e.physical_keycode;
  // With Shift pressed alone and its flag set, the mask becomes 0, so an exact binding on
  // KEY_SHIFT without modifiers still matches.
  if (code == KEY_SHIFT) mods &= ~MOD_SHIFT;
  if (code == KEY_CTRL) mods &= ~MOD_CTRL;
  if (code == KEY_ALT) mods &= ~MOD_ALT;
  if (code == KEY_META) mods &= ~MOD_META;
  return mods;
}

// A release is a match too, with both strengths 0; nullopt is kept for events that do not concern
// the binding.
BindingMatch button_match(bool pressed) {
  const float s = pressed ? 1.0f : 0.0f;
  return {pressed, s, s};
}

}  // namespace

std::optional<BindingMatch> match_binding(const InputBinding& b, const InputEvent& e,
                                          float deadzone, bool exact) {
  switch (b.kind) {
    case InputBinding::Kind::KEY: {
      if (e.type != InputType::KEY) return std::nullopt;
      // A physical code, when set, decides alone. The test of b.keycode keeps a binding with
      // neither code from matching typed characters, whose keycode is 0.
      const bool same_key = b.physical_keycode ? e.physical_keycode == b.physical_keycode
                                               : b.keycode && e.keycode == b.keycode;
      if (!same_key) return std::nullopt;
      const int mods = event_modifiers(e);
      // Ctrl+Shift gives mask 3: a binding asking for MOD_SHIFT passes loosely, as 3 & 1 is 1, but
      // fails when exact, as 3 is not 1.
      if (exact ? mods != b.modifiers : (mods & b.modifiers) != b.modifiers) return std::nullopt;
      return button_match(e.pressed);
    }
    case InputBinding::Kind::MOUSE_BUTTON:
      if (e.type != InputType::MOUSE_BUTTON || e.button != b.button) return std::nullopt;
      return button_match(e.pressed);
    case InputBinding::Kind::PAD_BUTTON:
      if (e.type != InputType::PAD_BUTTON || e.button != b.button) return std::nullopt;
      if (b.device >= 0 && e.device != b.device) return std::nullopt;
      return button_match(e.pressed);
    case InputBinding::Kind::PAD_AXIS: {
      if (e.type != InputType::PAD_AXIS || e.axis != b.axis) return std::nullopt;
      if (b.device >= 0 && e.device != b.device) return std::nullopt;
      // Makes the bound half positive: -0.6 becomes 0.6 under direction -1, but stays -0.6 under
      // direction 1, where raw strength clamps to 0 and the match is a release.
      const float v = e.axis_value * float(b.direction);
      BindingMatch m;
      m.raw_strength = std::clamp(v, 0.0f, 1.0f);
      // The first test keeps a centred stick released even with a dead zone of 0.
      m.pressed = v > 0.0f && v >= deadzone;
      if (m.pressed) {
        // Strength restarts from 0 at the edge of the dead zone: with 0.2, a value of 0.6 gives
        // 0.4 / 0.8 = 0.5. A dead zone of 1 would make the divisor 0, hence the separate case.
        m.strength =
            deadzone >= 1.0f ? 1.0f : std::clamp((v - deadzone) / (1.0f - deadzone), 0.0f, 1.0f);
      }
      return m;
    }
  }
  return std::nullopt;
}

InputMap InputMap::with_interface_actions() {
  InputMap map;
  add_interface_actions(map);
  return map;
}

void InputMap::add_action(std::string_view name, float deadzone) {
  if (Action* a = find_mut(name)) {
    a->deadzone = deadzone;
    return;
  }
  // Growing the vector can move the stored actions, so pointers from find and references from
  // bindings must not be kept across this call.
  actions_.push_back({std::string(name), deadzone, {}});
}

void InputMap::erase_action(std::string_view name) {
  std::erase_if(actions_, [&](const Action& a) { return a.name == name; });
}

const InputMap::Action* InputMap::find(std::string_view name) const {
  for (const Action& a : actions_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

InputMap::Action* InputMap::find_mut(std::string_view name) {
  return const_cast<Action*>(find(name));
}

void InputMap::add_binding(std::string_view action, const InputBinding& binding) {
  Action* a = find_mut(action);
  if (!a) return;
  // Equality covers every field, so the same button for pad 1 and for every pad (-1) are two
  // bindings.
  if (std::find(a->bindings.begin(), a->bindings.end(), binding) == a->bindings.end()) {
    a->bindings.push_back(binding);
  }
}

void InputMap::erase_binding(std::string_view action, const InputBinding& binding) {
  if (Action* a = find_mut(action)) std::erase(a->bindings, binding);
}

void InputMap::clear_bindings(std::string_view action) {
  if (Action* a = find_mut(action)) a->bindings.clear();
}

const std::vector<InputBinding>& InputMap::bindings(std::string_view action) const {
  // A shared empty vector, so that an unknown action can also be answered by reference.
  static const std::vector<InputBinding> none;
  const Action* a = find(action);
  return a ? a->bindings : none;
}

std::optional<BindingMatch> InputMap::match(std::string_view action, const InputEvent& event,
                                            bool exact) const {
  const Action* a = find(action);
  if (!a) return std::nullopt;
  std::optional<BindingMatch> best;
  for (const InputBinding& b : a->bindings) {
    auto m = match_binding(b, event, a->deadzone, exact);
    // The test for an empty best lets a release with raw strength 0 be recorded at all; on a tie
    // the earlier binding stays.
    if (m && (!best || m->raw_strength > best->raw_strength)) best = m;
  }
  return best;
}

bool InputMap::event_is_action(const InputEvent& event, std::string_view action, bool exact) const {
  return match(action, event, exact).has_value();
}

bool InputMap::event_is_action_pressed(const InputEvent& event, std::string_view action,
                                       bool allow_echo, bool exact) const {
  if (event.echo && !allow_echo) return false;
  auto m = match(action, event, exact);
  return m && m->pressed;
}

bool InputMap::event_is_action_released(const InputEvent& event, std::string_view action,
                                        bool exact) const {
  auto m = match(action, event, exact);
  // For an axis this holds on every event short of the dead zone, not only on the one that crosses
  // back.
  return m && !m->pressed;
}

void add_interface_actions(InputMap& map) {
  using B = InputBinding;
  const auto add = [&](std::string_view name, std::initializer_list<InputBinding> bindings) {
    // On a map that already has the action, this resets its dead zone to the default, and the loop
    // then appends just the bindings it lacks.
    map.add_action(name);
    for (const InputBinding& b : bindings) map.add_binding(name, b);
  };
  add("ui_accept",
      {B::key(KEY_ENTER), B::key(KEY_KP_ENTER), B::key(KEY_SPACE), B::pad_button(PAD_BUTTON_A)});
  add("ui_select", {B::key(KEY_SPACE), B::pad_button(PAD_BUTTON_Y)});
  add("ui_cancel", {B::key(KEY_ESCAPE), B::pad_button(PAD_BUTTON_B)});
  add("ui_focus_next", {B::key(KEY_TAB)});
  add("ui_focus_prev", {B::key(KEY_TAB, MOD_SHIFT)});
  add("ui_left",
      {B::key(KEY_LEFT), B::pad_button(PAD_BUTTON_DPAD_LEFT), B::pad_axis(PAD_AXIS_LEFT_X, -1)});
  add("ui_right",
      {B::key(KEY_RIGHT), B::pad_button(PAD_BUTTON_DPAD_RIGHT), B::pad_axis(PAD_AXIS_LEFT_X, 1)});
  add("ui_up",
      {B::key(KEY_UP), B::pad_button(PAD_BUTTON_DPAD_UP), B::pad_axis(PAD_AXIS_LEFT_Y, -1)});
  add("ui_down",
      {B::key(KEY_DOWN), B::pad_button(PAD_BUTTON_DPAD_DOWN), B::pad_axis(PAD_AXIS_LEFT_Y, 1)});
}

}  // namespace engine
