// Pad forwarding: virtual keys and mouse buttons with their holders, pad buttons through the pad
// contexts, menu keys, the left stick as menu navigation and the right stick as the pointer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/presentation/scene_controls.hpp"

namespace game {

using engine::Input;
using engine::InputEvent;
using engine::InputType;

// Turns pad buttons and sticks into virtual key and mouse events. A press is offered to the pad
// contexts first, then to the menu table while a pointer-only menu is up, and last to the general
// key and mouse tables. Each virtual press is recorded under its source, and the release is
// resolved from that record and not from the tables, so a menu opening or closing in between
// cannot leave a key down. The left stick becomes D-pad taps on the same path, while the right
// stick pans a context or moves the pointer.
const std::array<ControlsOverlay::PadMapping, 10> ControlsOverlay::PAD_KEYS = {{
    {engine::PAD_BUTTON_A, engine::KEY_X},
    {engine::PAD_BUTTON_X, engine::KEY_C},
    {engine::PAD_BUTTON_Y, engine::KEY_F},
    {engine::PAD_BUTTON_START, engine::KEY_ESCAPE},
    {engine::PAD_BUTTON_BACK, engine::KEY_B},
    {engine::PAD_BUTTON_LEFT_STICK, engine::KEY_SHIFT},
    {engine::PAD_BUTTON_DPAD_UP, engine::KEY_M},
    {engine::PAD_BUTTON_DPAD_LEFT, engine::KEY_J},
    {engine::PAD_BUTTON_DPAD_RIGHT, engine::KEY_N},
    {engine::PAD_BUTTON_DPAD_DOWN, engine::KEY_F1},
}};

// Buttons not listed here fall through to the general tables even in a menu, so Start still sends
// Escape there.
const std::array<ControlsOverlay::PadMapping, 6> ControlsOverlay::POPUP_KEYS = {{
    {engine::PAD_BUTTON_A, engine::KEY_ENTER},
    {engine::PAD_BUTTON_B, engine::KEY_ESCAPE},
    {engine::PAD_BUTTON_DPAD_LEFT, engine::KEY_LEFT},
    {engine::PAD_BUTTON_DPAD_RIGHT, engine::KEY_RIGHT},
    {engine::PAD_BUTTON_DPAD_UP, engine::KEY_UP},
    {engine::PAD_BUTTON_DPAD_DOWN, engine::KEY_DOWN},
}};

const std::array<ControlsOverlay::PadMapping, 3> ControlsOverlay::PAD_MOUSE = {{
    {engine::PAD_BUTTON_RIGHT_STICK, engine::MOUSE_BUTTON_LEFT},
    {engine::PAD_BUTTON_LEFT_SHOULDER, engine::MOUSE_BUTTON_WHEEL_UP},
    {engine::PAD_BUTTON_RIGHT_SHOULDER, engine::MOUSE_BUTTON_WHEEL_DOWN},
}};

namespace {

template <std::size_t N>
const ControlsOverlay::PadMapping* lookup(const std::array<ControlsOverlay::PadMapping, N>& table,
                                          int button) {
  for (const auto& m : table) {
    if (m.button == button) return &m;
  }
  return nullptr;
}

bool is_dpad(int button) {
  return button == engine::PAD_BUTTON_DPAD_UP || button == engine::PAD_BUTTON_DPAD_DOWN ||
         button == engine::PAD_BUTTON_DPAD_LEFT || button == engine::PAD_BUTTON_DPAD_RIGHT;
}

bool is_arrow(int key) {
  return key == engine::KEY_LEFT || key == engine::KEY_RIGHT || key == engine::KEY_UP ||
         key == engine::KEY_DOWN;
}

// A node that is not a Control has no visibility to ask for and counts as visible.
bool visible_in_tree(const engine::Node* node) {
  const auto* control = dynamic_cast<const engine::ui::Control*>(node);
  return !control || control->is_visible_in_tree();
}

bool holds(const std::map<ControlsOverlay::Source, int>& held, int value) {
  return std::any_of(held.begin(), held.end(),
                     [value](const auto& h) { return h.second == value; });
}

}  // namespace

// The prefix keeps these sources apart from the bare button numbers that pad_button uses, so both
// can hold the same key independently.
ControlsOverlay::Source ControlsOverlay::popup_source(int device, int button) {
  char text[40];
  std::snprintf(text, sizeof(text), "popup_%d_%d", device, button);
  return text;
}

// --- Virtual events -------------------------------------------------------------------------

void ControlsOverlay::send_key(const Source& source, int code, bool pressed, bool cancelled) {
  auto it = held_keys_.find(source);
  // A second press from a holding source, or a release from one that holds nothing, ends here;
  // presses and releases of a source therefore pair up.
  if (pressed == (it != held_keys_.end())) return;
  if (pressed) {
    // Must be asked before the source is recorded, or its own entry would always match. With two
    // sources on Shift, only the first press and the last release send an event.
    const bool already_down = holds(held_keys_, code);
    held_keys_[source] = code;
    if (already_down) return;
  } else {
    // The key recorded at the press wins over the argument, so the release matches what was sent.
    code = it->second;
    held_keys_.erase(it);
    if (holds(held_keys_, code)) return;
  }
  InputEvent e;
  e.type = InputType::KEY;
  e.set_mark(MARK_COMMAND, code);
  if (pressed && code == engine::KEY_C) e.set_mark(MARK_FACING_AIM, Controls::facing_aim() ? 1 : 0);
  if (!pressed && cancelled) e.set_mark(MARK_COMMAND_CANCELED);
  // The command mark keeps the code from the tables, while the event itself carries the key bound
  // to it.
  e.keycode = e.physical_keycode = Controls::bound_key(code);
  e.pressed = pressed;
  e.echo = false;
  inject(std::move(e));
}

void ControlsOverlay::send_mouse(const Source& source, int button, bool pressed, bool cancelled) {
  auto it = held_mouse_.find(source);
  if (pressed == (it != held_mouse_.end())) return;
  if (pressed) {
    const bool already_down = holds(held_mouse_, button);
    held_mouse_[source] = button;
    if (already_down) return;
  } else {
    button = it->second;
    held_mouse_.erase(it);
    if (holds(held_mouse_, button)) return;
  }
  glm::vec2 at = Controls::state().pointer;
  // In pad mode the topmost context that names a position decides where a left click lands. It is
  // asked again at the release, so the two ends of a click may differ in place.
  if (Controls::mode() == Controls::PAD && button == engine::MOUSE_BUTTON_LEFT) {
    for (const auto& [node, context] : members(false)) {
      if (auto p = context->pad_click_position()) {
        at = *p;
        break;
      }
    }
  }
  InputEvent e = InputEvent::mouse_button(button, pressed, to_window(at));
  e.canceled = cancelled;
  // Read after held_mouse_ has changed: a left press already includes its own bit, and the final
  // release no longer does.
  e.button_mask = mask();
  modifiers(e);
  inject(std::move(e));
}

void ControlsOverlay::move_pointer(glm::vec2 point) {
  Controls::State& s = Controls::state();
  const engine::ui::Gui* g = gui();
  // Computed before the stored pointer is overwritten, or the motion would always be zero. A move
  // of 10 canvas units at scale 2 reports 20.
  const glm::vec2 relative = (point - s.pointer) * (g ? g->scale() : 1.0f);
  s.pointer = point;
  InputEvent e = InputEvent::mouse_motion(to_window(point), relative);
  e.button_mask = mask();
  modifiers(e);
  inject(std::move(e));
}

void ControlsOverlay::inject(InputEvent event) {
  event.set_mark(MARK_VIRTUAL);
  Input::current().inject(std::move(event));
}

void ControlsOverlay::modifiers(InputEvent& e) const {
  const Input& in = Input::current();
  // Virtual holds count like physical ones, so a click made while the left stick button holds
  // Shift carries the modifier.
  e.shift = in.is_physical_key_pressed(engine::KEY_SHIFT) || holds(held_keys_, engine::KEY_SHIFT);
  e.ctrl = in.is_physical_key_pressed(engine::KEY_CTRL) || holds(held_keys_, engine::KEY_CTRL);
}

// Left and right held together give 1 | 2 = 3. Wheel buttons are held too but add no bit.
int ControlsOverlay::mask() const {
  int m = 0;
  for (const auto& [source, button] : held_mouse_) {
    if (button == engine::MOUSE_BUTTON_LEFT) m |= 1;
    if (button == engine::MOUSE_BUTTON_RIGHT) m |= 2;
    if (button == engine::MOUSE_BUTTON_MIDDLE) m |= 4;
  }
  return m;
}

// --- Pad contexts and menus -----------------------------------------------------------------

std::vector<std::pair<engine::Node*, PadContext*>> ControlsOverlay::members(bool buttons) const {
  std::vector<std::pair<engine::Node*, PadContext*>> out;
  if (!is_inside_tree()) return out;
  const std::vector<engine::Node*> group = tree()->nodes_in_group(PAD_CONTEXT_GROUP);
  // Walked backwards so that the member last in tree order comes first in the result.
  for (auto it = group.rbegin(); it != group.rend(); ++it) {
    engine::Node* node = *it;
    auto* context = dynamic_cast<PadContext*>(node);
    if (!context || !node->can_process() || !visible_in_tree(node)) continue;
    // A node about to be deleted gets no new presses, as it may be gone before the release; the
    // stick and click queries still see it.
    if (buttons && node->is_queued_for_deletion()) continue;
    out.emplace_back(node, context);
  }
  return out;
}

engine::Node* ControlsOverlay::current_scene() const {
  if (scene_source_) return scene_source_();
  if (!is_inside_tree()) return nullptr;
  const engine::Node* root = tree()->root();
  // The last matching child wins when the root holds several scenes. Testing before the decrement
  // keeps the unsigned index from wrapping at zero.
  for (std::size_t i = root->child_count(); i-- > 0;) {
    if (dynamic_cast<SceneControls*>(root->child(i))) return root->child(i);
  }
  return nullptr;
}

bool ControlsOverlay::in_menu() const {
  const auto* scene = dynamic_cast<const SceneControls*>(current_scene());
  return scene && scene->pointer_only_menu();
}

bool ControlsOverlay::stick_uses_menu() const {
  if (in_menu()) return true;
  for (const auto& [node, context] : members(false)) {
    if (context->pad_stick_navigation()) return true;
  }
  return false;
}

// --- Pad buttons ----------------------------------------------------------------------------

void ControlsOverlay::pad_button(int button, bool pressed) {
  const Source source = std::to_string(button);
  if (!pressed) {
    // A release follows its press: to the context that took it, else to the key or mouse button
    // held under this source. A press that produced nothing has nothing to release.
    if (owners_.count(button)) {
      release_context(button);
    } else if (auto k = held_keys_.find(source); k != held_keys_.end()) {
      send_key(source, k->second, false);
    } else if (auto m = held_mouse_.find(source); m != held_mouse_.end()) {
      send_mouse(source, m->second, false);
    }
    return;
  }
  Controls::State& s = Controls::state();
  // Done before the menu branch, so that after a D-pad press A confirms with Enter instead of
  // clicking at the pointer.
  if (is_dpad(button)) s.pad_pointer_active = false;
  for (const auto& [node, context] : members(true)) {
    if (context->handle_pad_button(button, true)) {
      owners_[button] = {node, context, node->tracker().token()};
      return;
    }
  }
  if (in_menu()) {
    if (const PadMapping* m = lookup(POPUP_KEYS, button)) {
      if (button == engine::PAD_BUTTON_A && s.pad_pointer_active) {
        send_mouse(source, engine::MOUSE_BUTTON_LEFT, true);
        return;
      }
      int key = m->target;
      const engine::ui::Gui* g = gui();
      // With no focused element an arrow has nowhere to start from, so Tab is sent instead. The
      // release still sends Tab, even if something has gained focus by then, because send_key
      // recorded it.
      if (is_arrow(key) && !(g && g->focus_owner())) key = engine::KEY_TAB;
      send_key(source, key, true);
      return;
    }
  }
  if (const PadMapping* m = lookup(PAD_KEYS, button)) {
    send_key(source, m->target, true);
  } else if (const PadMapping* m = lookup(PAD_MOUSE, button)) {
    send_mouse(source, m->target, true);
  }
}

// The key goes up in the same call, so a held stick never leaves a virtual key down between
// repeats.
void ControlsOverlay::tap_direction(int button) {
  pad_button(button, true);
  pad_button(button, false);
}

void ControlsOverlay::release_context(int button) {
  auto it = owners_.find(button);
  if (it == owners_.end()) return;
  // Copied and erased before the callback, which may itself change owners_ and would otherwise
  // meet a stale entry.
  const Owner owner = it->second;
  owners_.erase(it);
  // The token has to be tested first: once it has expired, the node and context pointers dangle.
  if (!owner.alive.expired() && owner.node->is_inside_tree()) {
    owner.context->handle_pad_button(button, false);
  }
}

// --- Sticks ---------------------------------------------------------------------------------

void ControlsOverlay::update_stick_direction(const InputEvent& e) {
  const bool x = e.axis == engine::PAD_AXIS_LEFT_X;
  int direction = NO_DIRECTION;
  if (std::fabs(e.axis_value) > MENU_STICK_THRESHOLD) {
    const bool positive = e.axis_value > 0.0f;
    direction = x ? (positive ? engine::PAD_BUTTON_DPAD_RIGHT : engine::PAD_BUTTON_DPAD_LEFT)
                  : (positive ? engine::PAD_BUTTON_DPAD_DOWN : engine::PAD_BUTTON_DPAD_UP);
  } else if (e.axis != stick_axis_) {
    return;  // the other axis resting near zero does not end a held direction
  }
  // An unchanged direction sends nothing here; repeats come from menu_stick_step alone. Pushing
  // right taps at once, again after MENU_REPEAT_FIRST, then every MENU_REPEAT.
  if (direction == stick_direction_) return;
  stick_direction_ = direction;
  stick_axis_ = direction == NO_DIRECTION ? -1 : e.axis;
  stick_timer_ = MENU_REPEAT_FIRST;
  if (direction != NO_DIRECTION) tap_direction(direction);
}

void ControlsOverlay::menu_stick_step(double dt) {
  if (stick_direction_ == NO_DIRECTION) return;
  // Ends the repeat when the menu closes under a held stick. Otherwise further up taps would reach
  // PAD_KEYS and press M.
  if (!stick_uses_menu()) {
    stick_direction_ = NO_DIRECTION;
    stick_axis_ = -1;
    return;
  }
  stick_timer_ -= dt;
  if (stick_timer_ <= 0.0) {
    // Set afresh instead of added to, so a long frame yields one tap and not a burst.
    stick_timer_ = MENU_REPEAT;
    tap_direction(stick_direction_);
  }
}

void ControlsOverlay::right_stick_step(double dt) {
  const glm::vec2 offset = Controls::axis(engine::PAD_AXIS_RIGHT_X, engine::PAD_AXIS_RIGHT_Y) *
                           float(dt) * POINTER_SPEED;
  if (offset == glm::vec2(0.0f)) return;
  for (const auto& [node, context] : members(false)) {
    if (context->pan_with_stick(offset)) {
      Controls::state().pad_pointer_active = false;
      return;
    }
  }
  // The pointer stays one unit inside the view: 1 to 1279 for a width of 1280. The lower bound of
  // 1 keeps the clamp range in order for an empty view, where the limit would be -1.
  const glm::vec2 limit = glm::max(view_size() - glm::vec2(1.0f), glm::vec2(1.0f));
  move_pointer(glm::clamp(Controls::state().pointer + offset, glm::vec2(1.0f), limit));
}

}  // namespace game
