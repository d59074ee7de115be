// Held state, action states and the event path of the input layer.
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Takes each event through one path: held state first, then actions, then the window hooks, then
// the sink, with touches of finger 0 optionally repeated as mouse events. Events injected while
// another is being handled wait in a queue that the outermost dispatch() empties. Each action
// keeps a map of holders, and every change to it goes through set_holders(), which stamps the
// frame of a press or release for the "just pressed" and "just released" queries.
Input* g_current = nullptr;

bool is_wheel(int button) { return button >= MOUSE_BUTTON_WHEEL_UP; }

}  // namespace

Input::Input() { add_interface_actions(map_); }

Input& Input::current() {
  // The program's own Input is built only when it is asked for with no other one installed.
  if (!g_current) {
    static Input program_input;
    g_current = &program_input;
  }
  return *g_current;
}

// current() is read before g_current is replaced, so scopes nest; they must end in reverse order
// for each to restore the right Input.
Input::Scope::Scope(Input& input) : previous_(&current()) { g_current = &input; }

Input::Scope::~Scope() { g_current = previous_; }

// --- The path of events ---------------------------------------------------------------------

int Input::add_window_hook(Hook hook) {
  // Ids count upward and are not reused after a removal, so an old id can't remove a newer hook.
  hooks_.emplace_back(next_hook_, std::move(hook));
  return next_hook_++;
}

void Input::remove_window_hook(int id) {
  std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

void Input::dispatch(InputEvent event) {
  // Above zero while an event is under way, which makes inject() queue. A dispatch() called from a
  // hook is delivered at once but leaves the queue to the outermost call.
  ++depth_;
  deliver(event);
  emulate_mouse(event);
  --depth_;
  if (depth_ == 0) drain();
}

void Input::inject(InputEvent event) {
  if (depth_ > 0) {
    queue_.push_back(std::move(event));
    return;
  }
  dispatch(std::move(event));
}

void Input::drain() {
  while (!queue_.empty()) {
    InputEvent next = std::move(queue_.front());
    queue_.pop_front();
    // Raised here too, so events injected by a handler join the back of the queue and are met by
    // this same loop instead of recursing.
    ++depth_;
    deliver(next);
    emulate_mouse(next);
    --depth_;
  }
}

void Input::deliver(InputEvent& event) {
  // State and actions are updated before any hook runs, so hooks and the sink can query them with
  // this event counted in, and a hook that consumes the event doesn't keep a release from being
  // recorded.
  take_in(event);
  update_actions(event);
  // A hook may add or remove hooks; the ones present when the event arrived see it.
  const auto hooks = hooks_;
  for (const auto& [id, hook] : hooks) {
    if (hook(event)) return;
  }
  if (sink_) sink_(event);
}

void Input::emulate_mouse(const InputEvent& touch) {
  if (!emulate_mouse_ || touch.index != 0) return;
  InputEvent m;
  if (touch.type == InputType::SCREEN_TOUCH) {
    m = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, touch.pressed, touch.position);
    m.canceled = touch.canceled;
    // take_in() changes mouse_mask_ only once the event is delivered, so the mask after the event
    // is worked out here: with mouse_mask_ at 2, a press carries 3 and a release 2.
    m.button_mask = touch.pressed ? (mouse_mask_ | 1) : (mouse_mask_ & ~1);
  } else if (touch.type == InputType::SCREEN_DRAG) {
    m = InputEvent::mouse_motion(touch.position, touch.relative);
    m.velocity = touch.velocity;
    m.button_mask = mouse_mask_ | 1;
  } else {
    return;
  }
  m.device = -1;
  // Takes the full path through hooks and sink, even when a hook consumed the touch, and within
  // the caller's depth, so injected events still wait.
  deliver(m);
}

// --- Held state -----------------------------------------------------------------------------

void Input::take_in(const InputEvent& e) {
  switch (e.type) {
    case InputType::KEY: {
      const auto hold = [&](std::set<int>& set, int code) {
        if (!code) return;
        if (e.pressed) {
          set.insert(code);
        } else {
          set.erase(code);
        }
      };
      hold(keys_, e.keycode);
      hold(physical_keys_, e.physical_keycode);
      break;
    }
    case InputType::MOUSE_BUTTON:
      mouse_ = e.position;
      // Wheel steps move the pointer position but leave no held bit. Button 1 has bit 1, button 3
      // has bit 4.
      if (e.button > 0 && !is_wheel(e.button)) {
        const int bit = 1 << (e.button - 1);
        mouse_mask_ = e.pressed ? (mouse_mask_ | bit) : (mouse_mask_ & ~bit);
      }
      break;
    case InputType::MOUSE_MOTION:
      mouse_ = e.position;
      break;
    case InputType::PAD_BUTTON:
      if (e.pressed) {
        pad_buttons_.insert({e.device, e.button});
      } else {
        pad_buttons_.erase({e.device, e.button});
      }
      break;
    case InputType::PAD_AXIS:
      pad_axes_[{e.device, e.axis}] = e.axis_value;
      break;
    case InputType::SCREEN_TOUCH:
    case InputType::SCREEN_DRAG:
      break;
  }
}

bool Input::is_mouse_button_pressed(int button) const {
  return button > 0 && !is_wheel(button) && (mouse_mask_ & (1 << (button - 1)));
}

bool Input::is_pad_button_pressed(int device, int button) const {
  return pad_buttons_.count({device, button}) > 0;
}

float Input::pad_axis(int device, int axis) const {
  auto it = pad_axes_.find({device, axis});
  return it == pad_axes_.end() ? 0.0f : it->second;
}

// --- Devices and the window -----------------------------------------------------------------

void Input::set_pad_connected(int device, bool connected) {
  // A repeated report changes nothing and emits nothing.
  if (connected == is_pad_connected(device)) return;
  if (connected) {
    pads_.insert(device);
  } else {
    pads_.erase(device);
    std::erase_if(pad_buttons_, [&](const auto& b) { return b.first == device; });
    std::erase_if(pad_axes_, [&](const auto& a) { return a.first.first == device; });
  }
  pad_connection_changed.emit(device, connected);
}

void Input::set_window_focused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  // Releases of keys let go in another window may never arrive here, so all is dropped now, before
  // listeners are told.
  if (!focused) release_all();
  focus_changed.emit(focused);
}

void Input::release_all() {
  keys_.clear();
  physical_keys_.clear();
  mouse_mask_ = 0;
  pad_buttons_.clear();
  pad_axes_.clear();
  // Goes through set_holders() so that actions held until now count as just released in this
  // frame.
  for (auto& [name, s] : actions_) set_holders(s, {});
}

// --- Actions --------------------------------------------------------------------------------

void Input::set_holders(ActionState& s,
                        std::map<std::pair<int, int>, std::pair<float, float>> holders) {
  // Only a change of pressed() stamps a frame: a further holder or a new strength on an action
  // already pressed leaves pressed_frame alone.
  const bool was = s.pressed();
  s.holders = std::move(holders);
  if (!was && s.pressed()) s.pressed_frame = frame_;
  if (was && !s.pressed()) s.released_frame = frame_;
}

void Input::update_actions(const InputEvent& e) {
  // Key repeats are no new press.
  if (e.echo) return;
  for (const InputMap::Action& action : map_.actions()) {
    for (std::size_t i = 0; i < action.bindings.size(); ++i) {
      auto m = match_binding(action.bindings[i], e, action.deadzone);
      if (!m) continue;
      const bool pad = e.type == InputType::PAD_BUTTON || e.type == InputType::PAD_AXIS;
      // A holder is a device and a binding index, with device 0 for all but pads. Two pads on one
      // binding thus hold the action separately, and letting go of one leaves the other's hold.
      const std::pair<int, int> who{pad ? e.device : 0, int(i)};
      auto it = actions_.find(action.name);
      if (it == actions_.end()) {
        // A release for an action with no state yet has nothing to undo, so no entry is made.
        if (!m->pressed) continue;
        it = actions_.emplace(action.name, ActionState{}).first;
      }
      // Edited as a copy, since set_holders() compares pressed() before and after; a change in
      // place would hide the edge from it.
      auto holders = it->second.holders;
      if (m->pressed) {
        holders[who] = {m->strength, m->raw_strength};
      } else {
        holders.erase(who);
      }
      set_holders(it->second, std::move(holders));
    }
  }
}

const Input::ActionState* Input::state(std::string_view action) const {
  auto it = actions_.find(action);
  return it == actions_.end() ? nullptr : &it->second;
}

bool Input::is_action_pressed(std::string_view action) const {
  const ActionState* s = state(action);
  return s && s->pressed();
}

bool Input::is_action_just_pressed(std::string_view action) const {
  const ActionState* s = state(action);
  // An action pressed and released within one frame answers false here and true in
  // is_action_just_released().
  return s && s->pressed() && s->pressed_frame == frame_;
}

bool Input::is_action_just_released(std::string_view action) const {
  const ActionState* s = state(action);
  return s && !s->pressed() && s->released_frame == frame_;
}

float Input::action_strength(std::string_view action) const {
  const ActionState* s = state(action);
  float best = 0.0f;
  if (s) {
    // The strongest holder decides; strengths don't add up.
    for (const auto& [who, v] : s->holders) best = std::max(best, v.first);
  }
  return best;
}

float Input::action_raw_strength(std::string_view action) const {
  const ActionState* s = state(action);
  float best = 0.0f;
  if (s) {
    for (const auto& [who, v] : s->holders) best = std::max(best, v.second);
  }
  return best;
}

glm::vec2 Input::get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                            std::string_view pos_y, float deadzone) const {
  // Opposite directions cancel out. Raw strengths are used because the deadzone is applied below
  // to the length of the whole vector, not to each axis.
  glm::vec2 v(action_raw_strength(pos_x) - action_raw_strength(neg_x),
              action_raw_strength(pos_y) - action_raw_strength(neg_y));
  // A negative deadzone asks for the mean of the four actions' own, where an unknown action counts
  // with the default.
  if (deadzone < 0.0f) {
    float sum = 0.0f;
    for (std::string_view name : {neg_x, pos_x, neg_y, pos_y}) {
      const InputMap::Action* a = map_.find(name);
      sum += a ? a->deadzone : InputMap::DEFAULT_DEADZONE;
    }
    deadzone = sum / 4.0f;
  }
  const float length = glm::length(v);
  // The zero test also guards the division by length when the deadzone is 0.
  if (length <= deadzone || length == 0.0f) return glm::vec2(0.0f);
  if (length > 1.0f) return v / length;
  // Rescales the range from deadzone to 1 onto 0 to 1, keeping the direction, so there is no jump
  // at the edge: with deadzone 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5.
  return v * (((length - deadzone) / (1.0f - deadzone)) / length);
}

void Input::action_press(std::string_view action, float strength) {
  auto it = actions_.find(action);
  if (it == actions_.end()) it = actions_.emplace(std::string(action), ActionState{}).first;
  auto holders = it->second.holders;
  // Binding indexes start at 0, so this slot never meets a device's holder; pressing again just
  // replaces its strength.
  holders[{-1, -1}] = {strength, strength};
  set_holders(it->second, std::move(holders));
}

void Input::action_release(std::string_view action) {
  auto it = actions_.find(action);
  // Empties every holder, those of keys and pads included, not just the one action_press() set.
  if (it != actions_.end()) set_holders(it->second, {});
}

}  // namespace engine
