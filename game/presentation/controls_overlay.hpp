// The one instance of the input model: a full-screen overlay that sees all input first, switches
// the input mode and turns pad input into virtual key and mouse events carrying game commands.
#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_map.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/controls.hpp"

namespace game {

class PadContext;

class ControlsOverlay : public engine::ui::Control {
 public:
  // Who holds a virtual key or button: a pad button or finger number ("3"), "click" (right
  // trigger), "inspect" (left trigger) or a popup source ("popup_<device>_<button>").
  using Source = std::string;
  struct PadMapping {
    int button;
    int target;  // a key code, or a mouse button for PAD_MOUSE
  };
  // Pad buttons outside menus, in menus and popups, and as mouse buttons.
  static const std::array<PadMapping, 10> PAD_KEYS;
  static const std::array<PadMapping, 6> POPUP_KEYS;
  static const std::array<PadMapping, 3> PAD_MOUSE;

  static constexpr float MODE_THRESHOLD = 0.24f;    // a stick that takes over the mode
  static constexpr float TRIGGER_THRESHOLD = 0.5f;  // a trigger that does, and clicks
  static constexpr float MENU_STICK_THRESHOLD = 0.55f;
  static constexpr double MENU_REPEAT_FIRST = 0.4;
  static constexpr double MENU_REPEAT = 0.17;
  static constexpr float POINTER_SPEED = 820.0f;  // pixels per second at full tilt
  static constexpr int NO_DIRECTION = -1;

  ControlsOverlay();
  ~ControlsOverlay() override;

  // Where the current scene is found (default: the last child of the root that is a
  // SceneControls).
  void set_scene_source(std::function<engine::Node*()> source) {
    scene_source_ = std::move(source);
  }

  // --- Modes ----------------------------------------------------------------------------------
  // A full release, the new mode, the pointer put at the mouse, then `changed`; nothing when the
  // mode is already `next`.
  void switch_mode(Controls::Mode next);
  // The full release: pad-context releases, menu stick, every held virtual key and button
  // (cancelled), the touch state, the stick.
  void reset();
  void sync_connected_pad();
  void _connection(int device, bool connected);

  // --- Virtual events -------------------------------------------------------------------------
  // Presses or releases a virtual command key for `source`; a key held by several sources goes
  // down with the first and up with the last.
  void send_key(const Source& source, int code, bool pressed, bool cancelled = false);
  // The same for a virtual mouse button at the pointer.
  void send_mouse(const Source& source, int button, bool pressed, bool cancelled = false);
  // Moves the pointer (viewport space) and reports it as mouse motion.
  void move_pointer(glm::vec2 point);
  // Marks the event as the layer's own and dispatches it like a device event.
  void inject(engine::InputEvent event);
  void modifiers(engine::InputEvent& event) const;
  // Held virtual mouse buttons: left 1, right 2, middle 4.
  int mask() const;

  // --- Pad routing ----------------------------------------------------------------------------
  void pad_button(int button, bool pressed);
  void tap_direction(int button);
  void release_context(int button);
  bool in_menu() const;
  bool stick_uses_menu() const;
  void update_stick_direction(const engine::InputEvent& event);

  // --- Seen from outside (tests, the touch controls) ------------------------------------------
  const std::map<Source, int>& held_keys() const { return held_keys_; }
  const std::map<Source, int>& held_mouse() const { return held_mouse_; }
  bool owns_button(int button) const { return owners_.count(button) > 0; }
  int stick_direction() const { return stick_direction_; }
  // Pad bindings taken from the interface's actions while the overlay is in the tree.
  const std::map<std::string, std::vector<engine::InputBinding>>& removed_bindings() const {
    return removed_bindings_;
  }
  static Source popup_source(int device, int button);

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double dt) override;
  void _input(engine::InputEvent& event) override;
  void _draw(engine::ui::Canvas& canvas) override;

  // The touch controls' share of the overlay; nothing here.
  virtual void _release_touch() {}
  virtual bool _window_touch(engine::InputEvent& event) {
    (void)event;
    return false;
  }
  virtual void _touch_input(engine::InputEvent& event) { (void)event; }
  virtual void _touch_process(double dt) { (void)dt; }

  bool popup_focused() const;
  glm::vec2 view_size() const;
  glm::vec2 to_window(glm::vec2 viewport_point) const;
  // The current scene (see set_scene_source), or nullptr.
  engine::Node* current_scene() const;
  // Pad-context members in asking order (top first); `buttons` also skips members queued for
  // deletion.
  std::vector<std::pair<engine::Node*, PadContext*>> members(bool buttons) const;

 private:
  struct Owner {
    engine::Node* node = nullptr;
    PadContext* context = nullptr;
    std::weak_ptr<void> alive;
  };

  bool window_hook(engine::InputEvent& event);
  bool window_pad(engine::InputEvent& event);
  void process_pad(engine::InputEvent& event);
  void take_pad(int device);
  void menu_stick_step(double dt);
  void right_stick_step(double dt);
  void remove_interface_pad_bindings();
  void restore_interface_pad_bindings();
  void language_changed();

  std::map<Source, int> held_keys_;
  std::map<Source, int> held_mouse_;
  std::map<int, Owner> owners_;
  int stick_direction_ = NO_DIRECTION;
  int stick_axis_ = -1;
  double stick_timer_ = 0.0;
  std::map<std::string, std::vector<engine::InputBinding>> removed_bindings_;
  std::function<engine::Node*()> scene_source_;
  int hook_ = 0;
  bool language_pending_ = false;
  engine::ScopedConnection pads_changed_, focus_changed_, locale_changed_;
};

}  // namespace game
