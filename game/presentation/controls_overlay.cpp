// The overlay's life in the tree, its window hook and handler, the mode rules and the cursor.
#include "game/presentation/controls_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"

namespace game {

using engine::Input;
using engine::InputEvent;
using engine::InputType;

namespace {

// Decides which input device drives the game and passes pad and touch events on to the code that
// acts on them. Events reach window_hook first; the pad events it deals with are marked
// MARK_FORWARDED, so that _input does not handle them a second time. Mode changes go through
// switch_mode, which releases everything held, writes the shared Controls::state() and only then
// emits changed(). Entering the tree connects the hook and signals and takes pad bindings away
// from the interface actions; leaving the tree undoes this.
bool emulated_from_touch(const InputEvent& e) {
  // Device -1 tells these mouse events from those of a real mouse; without the test a tap would
  // put the game in KEYBOARD mode through window_hook.
  return (e.type == InputType::MOUSE_BUTTON || e.type == InputType::MOUSE_MOTION) && e.device == -1;
}

bool is_pad(const InputEvent& e) {
  return e.type == InputType::PAD_BUTTON || e.type == InputType::PAD_AXIS;
}

bool is_touch(const InputEvent& e) {
  return e.type == InputType::SCREEN_TOUCH || e.type == InputType::SCREEN_DRAG;
}

}  // namespace

ControlsOverlay::ControlsOverlay() : Control("Controls") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_process_mode(engine::ProcessMode::ALWAYS);
}

ControlsOverlay::~ControlsOverlay() {
  // The slot is cleared only while it points here, so destroying one overlay does not unregister
  // another that has entered the tree since.
  if (Controls::instance_slot() == this) Controls::instance_slot() = nullptr;
}

// --- Life in the tree -----------------------------------------------------------------------

void ControlsOverlay::_enter_tree() {
  Control::_enter_tree();
  Controls::instance_slot() = this;
  Input& in = Input::current();
  // The first action stands for the whole list: once it is in the map, entering the tree again
  // adds nothing.
  if (!in.map().has_action(Controls::GAME_ACTIONS[0].action)) Controls::add_game_actions(in.map());
  // This comes before sync_connected_pad, so that with a touchscreen and a newly found pad the pad
  // has the last word.
  if (in.is_touchscreen_available()) switch_mode(Controls::TOUCH);
  remove_interface_pad_bindings();
  pads_changed_ = in.pad_connection_changed.connect(
      tracker(), [this](int device, bool connected) { _connection(device, connected); });
  sync_connected_pad();
  // A release may never arrive while the window has no focus, so everything held is let go when
  // focus is lost. When it returns, pads plugged in or pulled out meanwhile are caught up with.
  focus_changed_ = in.focus_changed.connect(tracker(), [this](bool focused) {
    if (focused) {
      sync_connected_pad();
    } else {
      reset();
    }
  });
  locale_changed_ = engine::locale_changed().connect(tracker(), [this] { language_changed(); });
  hook_ = in.add_window_hook([this](InputEvent& e) { return window_hook(e); });
}

void ControlsOverlay::_exit_tree() {
  Input& in = Input::current();
  in.remove_window_hook(hook_);
  hook_ = 0;
  pads_changed_.disconnect();
  focus_changed_.disconnect();
  locale_changed_.disconnect();
  restore_interface_pad_bindings();
  in.set_emulate_mouse_from_touch(false);
  if (Controls::instance_slot() == this) Controls::instance_slot() = nullptr;
  Control::_exit_tree();
}

// Several language changes before the deferred call runs give a single changed(), because
// language_pending_ holds the later ones back.
void ControlsOverlay::language_changed() {
  if (!is_inside_tree() || language_pending_) return;
  language_pending_ = true;
  // The lambda holds a bare `this`, so it also carries a weak token and does nothing if the
  // overlay has been destroyed by the time it runs.
  tree()->call_deferred([this, alive = std::weak_ptr<void>(tracker().token())] {
    if (alive.expired()) return;
    language_pending_ = false;
    Controls::changed().emit();
  });
}

// Takes from the "ui_" actions each pad axis binding, and those pad buttons that appear in one of
// the three mapping tables. The overlay turns these inputs into virtual events itself, so leaving
// them bound would make the interface react twice. Buttons in no table stay bound.
void ControlsOverlay::remove_interface_pad_bindings() {
  const auto in_tables = [](int button) {
    const auto listed = [button](const auto& table) {
      return std::any_of(table.begin(), table.end(),
                         [button](const PadMapping& m) { return m.button == button; });
    };
    return listed(PAD_KEYS) || listed(POPUP_KEYS) || listed(PAD_MOUSE);
  };
  engine::InputMap& map = Input::current().map();
  // The loop walks a copy of the actions because erase_binding changes the map's own list.
  for (const engine::InputMap::Action& action : std::vector(map.actions())) {
    if (!action.name.starts_with("ui_")) continue;
    for (const engine::InputBinding& b : action.bindings) {
      const bool pad_motion = b.kind == engine::InputBinding::Kind::PAD_AXIS;
      const bool pad_button =
          b.kind == engine::InputBinding::Kind::PAD_BUTTON && in_tables(b.button);
      if (!pad_motion && !pad_button) continue;
      removed_bindings_[action.name].push_back(b);
      map.erase_binding(action.name, b);
    }
  }
}

void ControlsOverlay::restore_interface_pad_bindings() {
  engine::InputMap& map = Input::current().map();
  for (const auto& [action, bindings] : removed_bindings_) {
    for (const engine::InputBinding& b : bindings) map.add_binding(action, b);
  }
  removed_bindings_.clear();
}

// --- Modes ----------------------------------------------------------------------------------

void ControlsOverlay::switch_mode(Controls::Mode next) {
  Controls::State& s = Controls::state();
  // This is called for nearly every input event, so it has to return before reset(); otherwise
  // each event would drop whatever is held.
  if (next == s.mode) return;
  reset();
  s.mode = next;
  glm::vec2 mouse = Input::current().mouse_position();
  if (const engine::ui::Gui* g = gui()) mouse = g->to_canvas(mouse);
  // The mouse may be outside the window, so the point is clamped to keep the pointer in view.
  s.pointer = glm::clamp(mouse, glm::vec2(0.0f), view_size());
  Controls::changed().emit();
}

void ControlsOverlay::reset() {
  Controls::State& s = Controls::state();
  std::vector<int> owned;
  // The button numbers are copied first, so that release_context is free to change owners_.
  for (const auto& [button, owner] : owners_) owned.push_back(button);
  for (int button : owned) release_context(button);
  stick_direction_ = NO_DIRECTION;
  stick_axis_ = -1;
  stick_timer_ = 0.0;
  s.pad_pointer_active = false;
  s.touch_facing_aim = false;
  // This loop and the next also walk copies, since releasing a source may remove it from the held
  // map.
  for (const auto& [source, code] : std::map(held_keys_)) send_key(source, code, false, true);
  for (const auto& [source, button] : std::map(held_mouse_)) {
    send_mouse(source, button, false, true);
  }
  _release_touch();
  s.stick = glm::vec2(0.0f);
}

void ControlsOverlay::_connection(int device, bool connected) {
  Controls::State& s = Controls::state();
  if (connected) {
    // A second pad does not push out the one in use; it takes over only when a button or a strong
    // enough axis motion reaches take_pad.
    if (s.mode == Controls::PAD && s.pad >= 0) return;
    s.pad = device;
    switch_mode(Controls::PAD);
    return;
  }
  if (device != s.pad) return;
  reset();
  // Cleared before the search, because _connection ignores a new pad while one is set in PAD mode.
  // With pads 0 and 1, losing 0 takes s.pad from 0 to -1 to 1. The mode stays PAD, so switch_mode
  // does nothing and the reset() above is what releases the held input.
  s.pad = -1;
  for (int other : Input::current().connected_pads()) {
    if (other != device) {
      _connection(other, true);
      return;
    }
  }
  switch_mode(Input::current().is_touchscreen_available() ? Controls::TOUCH : Controls::KEYBOARD);
}

void ControlsOverlay::sync_connected_pad() {
  const Input& in = Input::current();
  Controls::State& s = Controls::state();
  if (s.pad >= 0 && !in.is_pad_connected(s.pad)) _connection(s.pad, false);
  // Tested afresh, because the call above may already have chosen another pad.
  if (s.pad < 0) {
    const std::vector<int> pads = in.connected_pads();
    if (!pads.empty()) _connection(pads.front(), true);
  }
}

void ControlsOverlay::take_pad(int device) {
  Controls::State& s = Controls::state();
  // Going from one pad to another leaves the mode as it is, so switch_mode would return without
  // releasing what the old pad holds.
  if (s.mode == Controls::PAD && s.pad != device) reset();
  s.pad = device;
  switch_mode(Controls::PAD);
}

// --- Events ---------------------------------------------------------------------------------

bool ControlsOverlay::window_hook(InputEvent& e) {
  // Injected events come through this hook too; handling them again would change the mode or loop.
  if (e.has_mark(MARK_VIRTUAL) || emulated_from_touch(e)) return false;
  if (is_pad(e)) return window_pad(e);
  if (is_touch(e)) {
    if (popup_focused()) switch_mode(Controls::TOUCH);
    return _window_touch(e);
  }
  switch_mode(Controls::KEYBOARD);
  return false;
}

bool ControlsOverlay::window_pad(InputEvent& e) {
  const Controls::State& s = Controls::state();
  const bool button = e.type == InputType::PAD_BUTTON;
  const Source popup = button ? popup_source(e.device, e.button) : Source();
  // This comes before the popup test because the popup may have closed since the press, often
  // because of it. The key pressed for the popup must still go up.
  if (button && !e.pressed) {
    if (auto it = held_keys_.find(popup); it != held_keys_.end()) {
      send_key(popup, it->second, false);
      e.set_mark(MARK_FORWARDED);
      return false;
    }
  }
  if (!popup_focused()) {
    process_pad(e);
    e.set_mark(MARK_FORWARDED);
    return false;
  }
  if (!button) return false;
  const Source own = std::to_string(e.button);
  // The button may have been pressed before the popup opened. If it still holds a context, key or
  // mouse button, the release goes to pad_button so that nothing stays down.
  if (!e.pressed) {
    const bool active = s.mode == Controls::PAD && e.device == s.pad;
    if (active && (owns_button(e.button) || held_keys_.count(own) || held_mouse_.count(own))) {
      pad_button(e.button, false);
      e.set_mark(MARK_FORWARDED);
    }
    return false;
  }
  for (const PadMapping& m : POPUP_KEYS) {
    if (m.button != e.button) continue;
    // take_pad may run a full reset, so it has to come before the key goes down.
    take_pad(e.device);
    send_key(popup, m.target, true);
    e.set_mark(MARK_FORWARDED);
    break;
  }
  return false;
}

void ControlsOverlay::_input(InputEvent& e) {
  if (e.has_mark(MARK_VIRTUAL) || e.has_mark(MARK_FORWARDED) || emulated_from_touch(e)) return;
  if (is_touch(e)) {
    switch_mode(Controls::TOUCH);
    _touch_input(e);
  } else if (is_pad(e) && !popup_focused()) {
    process_pad(e);
  }
}

void ControlsOverlay::process_pad(InputEvent& e) {
  Controls::State& s = Controls::state();
  const bool active = s.mode == Controls::PAD && e.device == s.pad;
  if (e.type == InputType::PAD_BUTTON) {
    if (e.pressed) {
      take_pad(e.device);
    } else if (!active) {
      return;
    }
    pad_button(e.button, e.pressed);
    return;
  }
  const float v = e.axis_value;
  const bool trigger =
      e.axis == engine::PAD_AXIS_TRIGGER_LEFT || e.axis == engine::PAD_AXIS_TRIGGER_RIGHT;
  // Until a pad is active, small values are taken for drift: a stick at 0.1 is ignored and at 0.3
  // takes over, while a trigger at 0.3 does not. A trigger at exactly 0.5 takes the mode but does
  // not click yet, since the click needs more than 0.5.
  if (!active) {
    if (std::fabs(v) < (trigger ? TRIGGER_THRESHOLD : MODE_THRESHOLD)) return;
    take_pad(e.device);
  }
  switch (e.axis) {
    case engine::PAD_AXIS_LEFT_X:
    case engine::PAD_AXIS_LEFT_Y:
      // Pushing the left stick hides the pad pointer and pushing the right one shows it, so the
      // stick moved last decides.
      if (std::fabs(v) > MODE_THRESHOLD) s.pad_pointer_active = false;
      if (stick_uses_menu()) update_stick_direction(e);
      break;
    case engine::PAD_AXIS_RIGHT_X:
    case engine::PAD_AXIS_RIGHT_Y:
      if (std::fabs(v) > MODE_THRESHOLD) s.pad_pointer_active = true;
      break;
    case engine::PAD_AXIS_TRIGGER_RIGHT:
      send_mouse("click", engine::MOUSE_BUTTON_LEFT, v > TRIGGER_THRESHOLD);
      break;
    case engine::PAD_AXIS_TRIGGER_LEFT:
      send_mouse("inspect", engine::MOUSE_BUTTON_RIGHT, v > TRIGGER_THRESHOLD);
      break;
    default:
      break;
  }
}

void ControlsOverlay::_process(double) {
  const double dt = tree()->real_delta();
  switch (Controls::mode()) {
    case Controls::TOUCH:
      _touch_process(dt);
      break;
    case Controls::PAD:
      if (popup_focused()) {
        // Forgetting the direction keeps the menu stick from going on repeating an old one after
        // the popup closes.
        stick_direction_ = NO_DIRECTION;
        stick_axis_ = -1;
      } else {
        menu_stick_step(dt);
        right_stick_step(dt);
      }
      break;
    case Controls::KEYBOARD:
      break;
  }
}

// --- Drawing and geometry -------------------------------------------------------------------

void ControlsOverlay::_draw(engine::ui::Canvas& canvas) {
  const Controls::State& s = Controls::state();
  if (s.mode != Controls::PAD || !s.pad_pointer_active) return;
  // The pointer is in viewport space while drawing is relative to the overlay's own rectangle. The
  // wider black ring lies under the white one and keeps it visible on light backgrounds.
  const glm::vec2 at = s.pointer - global_drawn_rect().position;
  canvas.ring(at, 8.0f, 3.0f, engine::BLACK);
  canvas.ring(at, 7.0f, 1.5f, engine::WHITE);
}

bool ControlsOverlay::popup_focused() const {
  const engine::ui::Gui* g = gui();
  return g && g->has_popup();
}

glm::vec2 ControlsOverlay::view_size() const {
  if (const engine::ui::Gui* g = gui()) return g->canvas_size();
  return size();
}

glm::vec2 ControlsOverlay::to_window(glm::vec2 p) const {
  const engine::ui::Gui* g = gui();
  // Scale first, then offset: with scale 2 and offset (0, 20), the point (100, 50) becomes (200,
  // 120).
  return g ? p * g->scale() + g->canvas_offset() : p;
}

}  // namespace game
