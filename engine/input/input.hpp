// The input state of the running program: held keys, buttons and axes, connected pads, action
// states, and the one path every event takes (window hooks, then the scene tree).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/input/input_map.hpp"
#include "engine/scene/input_event.hpp"

namespace engine {

class Input {
 public:
  // Returns true to consume the event: it then reaches neither later hooks nor the sink.
  using Hook = std::function<bool(InputEvent&)>;
  using Sink = std::function<void(InputEvent&)>;

  // A fresh state whose map holds the interface's built-in actions.
  Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The program's input; a Scope puts another in its place for a while (tests).
  static Input& current();
  class Scope {
   public:
    explicit Scope(Input& input);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Input* previous_;
  };

  InputMap& map() { return map_; }
  const InputMap& map() const { return map_; }

  // --- The path of events ---------------------------------------------------------------------
  // Where events go once the hooks let them through (the running scene tree's input).
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  // Window hooks see every event first, in the order added, after the state took it in. Returns
  // an id for remove_window_hook.
  int add_window_hook(Hook hook);
  void remove_window_hook(int id);

  // A device event: the held state and the actions take it in, the hooks and then the sink see
  // it, then any mouse events emulated from it, then the events injected meanwhile.
  void dispatch(InputEvent event);
  // A synthetic event, handled exactly like a device event. During a dispatch it waits until the
  // current event is done (events injected meanwhile keep their order); otherwise it goes at once.
  void inject(InputEvent event);
  bool dispatching() const { return depth_ > 0; }

  // Touches of finger 0 also arrive as left mouse button and motion events (device -1).
  void set_emulate_mouse_from_touch(bool on) { emulate_mouse_ = on; }
  bool emulate_mouse_from_touch() const { return emulate_mouse_; }

  // --- Held state -----------------------------------------------------------------------------
  bool is_key_pressed(int keycode) const { return keys_.count(keycode) > 0; }
  bool is_physical_key_pressed(int keycode) const { return physical_keys_.count(keycode) > 0; }
  bool is_mouse_button_pressed(int button) const;
  int mouse_button_mask() const { return mouse_mask_; }
  // The last pointer position in window pixels (mouse events, real or injected).
  glm::vec2 mouse_position() const { return mouse_; }
  bool is_pad_button_pressed(int device, int button) const;
  float pad_axis(int device, int axis) const;

  // --- Devices and the window -----------------------------------------------------------------
  // Called by the back end when a pad comes or goes; emits pad_connection_changed.
  void set_pad_connected(int device, bool connected);
  bool is_pad_connected(int device) const { return pads_.count(device) > 0; }
  // Connected pads by device number, lowest first.
  std::vector<int> connected_pads() const { return {pads_.begin(), pads_.end()}; }
  Signal<int, bool> pad_connection_changed;

  // Called by the back end when the main window gains or loses focus; losing it lets go of
  // every held key, button, axis and action (without events). Emits focus_changed.
  void set_window_focused(bool focused);
  bool window_focused() const { return focused_; }
  Signal<bool> focus_changed;

  void set_touchscreen_available(bool on) { touchscreen_ = on; }
  bool is_touchscreen_available() const { return touchscreen_; }

  // --- Actions --------------------------------------------------------------------------------
  bool is_action_pressed(std::string_view action) const;
  // Pressed or released by an event of the current frame.
  bool is_action_just_pressed(std::string_view action) const;
  bool is_action_just_released(std::string_view action) const;
  // 0..1; the strongest input holding the action.
  float action_strength(std::string_view action) const;
  float action_raw_strength(std::string_view action) const;
  // (pos_x - neg_x, pos_y - neg_y) from the raw strengths, zero inside the actions' dead zone
  // (their average unless given), rescaled beyond it and limited to length 1.
  glm::vec2 get_vector(std::string_view neg_x, std::string_view pos_x, std::string_view neg_y,
                       std::string_view pos_y, float deadzone = -1.0f) const;
  // Presses or releases an action directly (no event).
  void action_press(std::string_view action, float strength = 1.0f);
  void action_release(std::string_view action);

  // Frames: events before a frame's step belong to it; call after the step.
  void end_frame() { ++frame_; }
  std::uint64_t frame() const { return frame_; }

  // Lets go of everything held (what losing the window focus does).
  void release_all();

 private:
  struct ActionState {
    // Who holds the action: (device, binding index) to (strength, raw strength).
    std::map<std::pair<int, int>, std::pair<float, float>> holders;
    std::uint64_t pressed_frame = ~std::uint64_t(0);
    std::uint64_t released_frame = ~std::uint64_t(0);
    bool pressed() const { return !holders.empty(); }
  };

  void take_in(const InputEvent& event);
  void update_actions(const InputEvent& event);
  void deliver(InputEvent& event);
  void emulate_mouse(const InputEvent& touch);
  void drain();
  const ActionState* state(std::string_view action) const;
  void set_holders(ActionState& s, std::map<std::pair<int, int>, std::pair<float, float>> holders);

  InputMap map_;
  Sink sink_;
  std::vector<std::pair<int, Hook>> hooks_;
  int next_hook_ = 1;
  std::deque<InputEvent> queue_;
  int depth_ = 0;
  bool emulate_mouse_ = false;

  std::set<int> keys_, physical_keys_;
  int mouse_mask_ = 0;
  glm::vec2 mouse_{0.0f};
  std::set<std::pair<int, int>> pad_buttons_;
  std::map<std::pair<int, int>, float> pad_axes_;
  std::set<int> pads_;
  bool focused_ = true;
  bool touchscreen_ = false;
  std::map<std::string, ActionState, std::less<>> actions_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
