// The static face of the input model: commands, key labels, hints, movement and aiming.
#include "game/presentation/controls.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/gui.hpp"

namespace game {

using engine::Input;
using engine::InputEvent;

// Each command is identified by its default key's code and keeps that code when the action is
// bound to another key. `command_key` walks the table in order, so if two actions share a key, the
// earlier row wins.
const std::array<GameAction, 30> Controls::GAME_ACTIONS = {{
    {engine::KEY_W, "village_move_up"},      {engine::KEY_A, "village_move_left"},
    {engine::KEY_S, "village_move_down"},    {engine::KEY_D, "village_move_right"},
    {engine::KEY_SHIFT, "village_sprint"},   {engine::KEY_X, "village_interact"},
    {engine::KEY_F, "village_quick_action"}, {engine::KEY_C, "village_use_tool"},
    {engine::KEY_SPACE, "village_roll"},     {engine::KEY_E, "village_open_pack"},
    {engine::KEY_B, "village_open_book"},    {engine::KEY_F1, "village_help"},
    {engine::KEY_J, "village_journal"},      {engine::KEY_M, "village_map"},
    {engine::KEY_N, "village_build"},        {engine::KEY_H, "village_people"},
    {engine::KEY_R, "village_reports"},      {engine::KEY_T, "village_recipes"},
    {engine::KEY_1, "village_slot_1"},       {engine::KEY_2, "village_slot_2"},
    {engine::KEY_3, "village_slot_3"},       {engine::KEY_4, "village_slot_4"},
    {engine::KEY_5, "village_slot_5"},       {engine::KEY_6, "village_slot_6"},
    {engine::KEY_7, "village_slot_7"},       {engine::KEY_8, "village_slot_8"},
    {engine::KEY_9, "village_slot_9"},       {engine::KEY_0, "village_slot_10"},
    {engine::KEY_MINUS, "village_slot_11"},  {engine::KEY_EQUAL, "village_slot_12"},
}};

namespace {

// Null means the code is no game command; callers then treat it as a plain key.
const GameAction* game_action(int command) {
  for (const GameAction& a : Controls::GAME_ACTIONS) {
    if (a.command == command) return &a;
  }
  return nullptr;
}

// Only shortens: (1, 1) becomes about (0.71, 0.71), while a half-tilted stick keeps its length.
// The zero vector is never divided.
glm::vec2 limit_length(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

Controls::State& Controls::state() {
  static State s;
  return s;
}

engine::Signal<>& Controls::changed() {
  static engine::Signal<> signal;
  return signal;
}

// Returns a reference to the pointer itself, so the overlay can be set and cleared through it; it
// is null until then.
ControlsOverlay*& Controls::instance_slot() {
  static ControlsOverlay* overlay = nullptr;
  return overlay;
}

ControlsOverlay* Controls::instance() { return instance_slot(); }

// Puts every field back to its default without emitting `changed()`; the overlay pointer and
// existing connections stay as they are.
void Controls::reset_state() { state() = State{}; }

void Controls::add_game_actions(engine::InputMap& map) {
  for (const GameAction& a : GAME_ACTIONS) {
    map.add_action(a.action);
    map.add_binding(a.action, engine::InputBinding::physical_key(a.command));
  }
}

// The function asks for the mode whenever it is called, so one registration follows later switches
// between mouse, pad and touch.
void Controls::drive_pointer_shape(engine::ui::Gui& gui) {
  gui.set_mouse_pointer_present([] { return mode() == KEYBOARD; });
}

// The mouse position has to be converted to canvas coordinates; the pointer kept in the state is
// returned as stored.
glm::vec2 Controls::viewport_pointer(const engine::ui::Gui& gui) {
  if (mode() == KEYBOARD) return gui.to_canvas(Input::current().mouse_position());
  return state().pointer;
}

// Relative to the top left of the drawn rectangle: a pointer at (640, 360) over an item drawn at
// (600, 340) gives (40, 20). An item without a Gui falls back to the stored pointer in every mode.
glm::vec2 Controls::local_pointer(const engine::ui::Control& item) {
  const engine::ui::Gui* gui = item.gui();
  const glm::vec2 p = gui ? viewport_pointer(*gui) : state().pointer;
  return p - item.global_drawn_rect().position;
}

// Turns an event into a command code. A command mark decides first, whatever the event's type;
// other events that are not keys give KEY_NONE.
int Controls::command_key(const InputEvent& event) {
  if (event.has_mark(MARK_COMMAND)) return event.mark(MARK_COMMAND);
  if (event.type != engine::InputType::KEY) return engine::KEY_NONE;
  const int key = event.physical_keycode ? event.physical_keycode : event.keycode;
  InputEvent probe = event;
  // The default bindings are physical keys, so an event carrying only a keycode gets it copied
  // there to be able to match them.
  if (!event.physical_keycode) probe.physical_keycode = event.keycode;
  const engine::InputMap& map = Input::current().map();
  for (const GameAction& a : GAME_ACTIONS) {
    if (map.event_is_action(probe, a.action)) return a.command;
  }
  // A default key whose action has moved elsewhere must not trigger its old command. With
  // "village_interact" moved from X to G, G returns KEY_X and X returns KEY_NONE, while a key
  // outside the table returns itself.
  return game_action(key) ? engine::KEY_NONE : key;
}

// The reverse of `command_key`: the first keyboard binding counts, other devices' bindings are
// skipped, and KEY_NONE means no key is bound. A code outside the table is its own key.
int Controls::bound_key(int command) {
  const GameAction* a = game_action(command);
  if (!a) return command;
  for (const engine::InputBinding& b : Input::current().map().bindings(a->action)) {
    if (b.is_keyboard()) return b.physical_keycode ? b.physical_keycode : b.keycode;
  }
  return engine::KEY_NONE;
}

std::string Controls::key_label(int command) {
  const int key = bound_key(command);
  if (key == engine::KEY_NONE) return engine::tr("INPUT_UNBOUND");
  if (key == engine::KEY_MINUS) return "-";
  if (key == engine::KEY_EQUAL) return "=";
  const std::string_view name = engine::key_name(key);
  if (!name.empty()) return std::string(name);
  // Keys without a name show their character if it is printable ASCII, and "?" otherwise.
  return key > 0x20 && key < 0x7F ? std::string(1, char(key)) : "?";
}

// Sums all sources before limiting, so combining them never moves faster than one at full tilt: W
// with the right arrow gives (1, -1), cut to about (0.71, -0.71). Opposite arrows cancel out.
glm::vec2 Controls::movement(bool arrows) {
  const Input& in = Input::current();
  glm::vec2 v = in.get_vector("village_move_left", "village_move_right", "village_move_up",
                              "village_move_down");
  if (arrows) {
    const auto held = [&](int key) { return in.is_key_pressed(key) ? 1.0f : 0.0f; };
    v += glm::vec2(held(engine::KEY_RIGHT) - held(engine::KEY_LEFT),
                   held(engine::KEY_DOWN) - held(engine::KEY_UP));
  }
  v += state().stick + axis(engine::PAD_AXIS_LEFT_X, engine::PAD_AXIS_LEFT_Y);
  return limit_length(v);
}

// With a pad or touch, pushing the stick far enough is what sprints; the sprint action is read in
// keyboard mode only.
bool Controls::sprinting() {
  switch (mode()) {
    case PAD:
      return glm::length(axis(engine::PAD_AXIS_LEFT_X, engine::PAD_AXIS_LEFT_Y)) >= FULL_TILT;
    case TOUCH:
      return glm::length(state().stick) >= FULL_TILT;
    case KEYBOARD:
      break;
  }
  return Input::current().is_action_pressed("village_sprint");
}

// A mark on the event overrides the current mode, and a null event simply asks about the mode.
bool Controls::facing_aim(const InputEvent* event) {
  if (event && event->has_mark(MARK_FACING_AIM)) return event->mark(MARK_FACING_AIM) != 0;
  switch (mode()) {
    case PAD:
      return !state().pad_pointer_active;
    case TOUCH:
      return state().touch_facing_aim;
    case KEYBOARD:
      break;
  }
  return false;
}

// Reads zero unless a pad is in use. The dead zone applies to the stick's length, not to each
// axis, which keeps its direction intact.
glm::vec2 Controls::axis(int x_axis, int y_axis) {
  const State& s = state();
  if (s.mode != PAD || s.pad < 0) return glm::vec2(0.0f);
  const Input& in = Input::current();
  const glm::vec2 v(in.pad_axis(s.pad, x_axis), in.pad_axis(s.pad, y_axis));
  const float length = glm::length(v);
  if (length <= STICK_DEADZONE) return glm::vec2(0.0f);
  // Rescaled so that movement starts from 0 at the dead zone's edge instead of jumping: a tilt
  // halfway between the edge and 1 gives 0.5. The clamp covers corners where the length exceeds 1.
  return v / length * std::clamp((length - STICK_DEADZONE) / (1.0f - STICK_DEADZONE), 0.0f, 1.0f);
}

std::string Controls::hint(const std::string& keyboard, const std::string& controller,
                           const std::string& touch) {
  switch (mode()) {
    case PAD:
      return controller;
    case TOUCH:
      return touch;
    case KEYBOARD:
      break;
  }
  return keyboard;
}

void Controls::watch(engine::Node& owner, std::function<void()> refresh) {
  // One connection at most, living while the owner is in the tree.
  auto link = std::make_shared<engine::Connection>();
  // The callbacks outlive this call, so they hold the node's pointer and share the link; each
  // connection is tied to the owner's tracker.
  engine::Node* node = &owner;
  const auto connect = [link, node, refresh] {
    if (!link->connected()) *link = changed().connect(node->tracker(), refresh);
  };
  owner.tree_entered.connect(owner.tracker(), connect);
  owner.tree_exiting.connect(owner.tracker(), [link] { link->disconnect(); });
  // An owner already in the tree has had its `tree_entered`, so it is connected at once; the check
  // in `connect` prevents a second connection.
  if (owner.is_inside_tree()) connect();
}

}  // namespace game
