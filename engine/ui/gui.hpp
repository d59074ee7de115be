// The interface of one scene tree: scaling to the window, layout, drawing, pointer and focus
// routing, hover, tooltips, popups and drag and drop.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/input/cursor_shape.hpp"
#include "engine/ui/geometry.hpp"

namespace engine {
class DrawList;
class SceneTree;
class Node;
struct InputEvent;
}  // namespace engine

namespace engine::ui {

class Control;

// DISABLED: one design unit per window pixel. EXPAND: the base size stretched to the window's
// aspect ratio, then scaled. FIXED: exactly the base size, scaled to fit and centred.
enum class ScaleMode { DISABLED, EXPAND, FIXED };

// A weak reference to a control: null once the control is destroyed.
class ControlRef {
 public:
  ControlRef() = default;
  ControlRef(Control* control);  // NOLINT: converts like a pointer
  Control* get() const;
  explicit operator bool() const { return get() != nullptr; }

 private:
  Control* control_ = nullptr;
  std::weak_ptr<void> alive_;
};

class Gui {
 public:
  // Hooks into `tree`: its interface input stage and its frame start. One Gui per tree.
  explicit Gui(SceneTree& tree);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;
  static Gui* of(const SceneTree* tree);
  SceneTree& tree() const { return tree_; }

  // --- Window and scaling -------------------------------------------------------------------
  void set_window_size(vec2 pixels);
  void set_scaling(ScaleMode mode, vec2 base);
  vec2 window_size() const { return window_; }
  ScaleMode scale_mode() const { return mode_; }
  vec2 base_size() const { return base_; }
  // The size of the space controls are laid out in (design units).
  vec2 canvas_size() const { return canvas_; }
  // Window pixels per design unit, and the window position of the canvas origin.
  float scale() const { return scale_; }
  vec2 canvas_offset() const { return offset_; }
  vec2 to_canvas(vec2 window_pixels) const { return (window_pixels - offset_) / scale_; }

  // --- Frame --------------------------------------------------------------------------------
  // Lays out every control of the tree (minimum sizes, anchors, containers).
  void layout();
  // Lays out, then draws every visible control by canvas layer into `list`.
  void draw(DrawList& list);
  // The interface stage of input: answers whether the interface took the event.
  bool input(InputEvent& event);
  // During input delivery: the event goes no further.
  void accept_event() { accepted_ = true; }
  bool event_accepted() const { return accepted_; }

  // --- Pointer ------------------------------------------------------------------------------
  // Finger 0 counts as the left mouse button (on by default). Turn it off while the input layer
  // emulates the mouse from touch, or each touch would press twice.
  void set_touch_as_mouse(bool on) { touch_as_mouse_ = on; }
  bool touch_as_mouse() const { return touch_as_mouse_; }
  // The topmost control under a canvas point that takes pointer input.
  Control* control_at(vec2 point) const;
  Control* hovered() const { return hover_.get(); }
  vec2 mouse_position() const { return mouse_; }
  // Re-evaluates which control the pointer is over (after controls moved).
  void update_hover();
  // The control that holds the pointer while a button is down.
  Control* pointer_capture() const { return capture_.get(); }
  bool is_pointer_inside(const Control* control) const;
  // Whether a mouse pointer is on screen now (the input layer knows; always, unless told).
  // Without one, or with none known yet, the interface asks for the arrow.
  void set_mouse_pointer_present(std::function<bool()> present) {
    pointer_present_ = std::move(present);
  }
  // The pointer's shape the interface asks for now: the hovered control's while the pointer is
  // over it and it is shown and takes input; otherwise the arrow. The program hands it to the
  // platform every frame.
  CursorShape cursor_shape() const;

  // --- Focus --------------------------------------------------------------------------------
  Control* focus_owner() const { return focus_.get(); }
  // Focus is held shown (taken by keyboard or pad navigation, or a shown grab) or hidden (taken
  // by a pointer press or a hidden grab); controls draw their focus mark only while it is shown.
  // Changing only whether it is shown also emits focus_changed.
  void set_focus(Control* control, bool shown = true);
  bool focus_shown() const { return focus_shown_; }
  // The focus owner is a control that takes typed text.
  bool focus_is_text_entry() const;
  void clear_focus();
  // The control Tab (forward) or Shift+Tab would focus from `from`.
  Control* next_focus(Control* from, bool forward) const;
  // The control focus moves to from `from` toward a side (neighbour path, else the nearest).
  Control* neighbor_focus(Control* from, int side) const;

  // --- Popups, tooltips, drag and drop ------------------------------------------------------
  // A top-level control that closes when the pointer presses outside it or on Escape.
  void open_popup(Control* popup, std::function<void()> on_close = {});
  void close_popup(Control* popup);
  bool has_popup() const { return !popups_.empty(); }
  double tooltip_delay = 0.5;
  // The tooltip being shown, or nullptr.
  Control* tooltip() const { return tooltip_.get(); }
  bool dragging() const { return dragging_; }
  const std::any& drag_data() const { return drag_data_; }
  void set_drag_preview(std::unique_ptr<Control> preview);
  // The last drag ended on a control that took the drop.
  bool last_drag_successful() const { return drag_success_; }
  void cancel_drag();
  static constexpr float DRAG_THRESHOLD = 10.0f;

  Signal<Control*> focus_changed;
  // Every drag's end, dropped or not (cancelled too), after the drop was delivered.
  Signal<> drag_ended;
  // The pointer moved during a drag (canvas position), after drop targets were asked.
  Signal<vec2> drag_moved;

  // Advances the tooltip timer (called at the start of each frame with the real frame time).
  void process(double real_dt);

 private:
  struct Popup {
    ControlRef control;
    std::function<void()> on_close;
  };
  void _collect_roots(Node* node, int layer, std::vector<std::pair<int, Control*>>& out) const;
  std::vector<std::pair<int, Control*>> _roots() const;
  Control* _pick(Control* c, vec2 point, bool inside_top_level) const;
  void _set_hover(Control* c);
  bool _route_pointer(Control* target, InputEvent& event);
  bool _route_key(InputEvent& event);
  bool _navigate(const InputEvent& event);
  void _start_drag_if_needed();
  void _finish_drag(vec2 point);
  // Asks the controls under `point` whether they would take the drag (they may react to it).
  void _hover_drop(vec2 point);
  void _end_drag();
  void _hide_tooltip();
  void _update_scale();

  SceneTree& tree_;
  Tracker tracker_;
  vec2 window_{1280.0f, 720.0f};
  vec2 base_{1280.0f, 720.0f};
  ScaleMode mode_ = ScaleMode::DISABLED;
  vec2 canvas_{1280.0f, 720.0f};
  float scale_ = 1.0f;
  vec2 offset_{0.0f};
  bool accepted_ = false;
  bool touch_as_mouse_ = true;
  std::function<bool()> pointer_present_;

  vec2 mouse_{-1.0f, -1.0f};
  bool mouse_known_ = false;
  ControlRef hover_;
  ControlRef capture_;
  vec2 press_point_{0.0f};
  ControlRef focus_;
  bool focus_shown_ = true;
  std::vector<Popup> popups_;

  double hover_time_ = 0.0;
  ControlRef tooltip_source_;
  std::string tooltip_text_;
  ControlRef tooltip_;
  std::unique_ptr<Control> tooltip_owner_;

  bool dragging_ = false;
  bool drag_success_ = false;
  std::any drag_data_;
  std::unique_ptr<Control> drag_preview_;
};

}  // namespace engine::ui
