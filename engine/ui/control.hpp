// The base of every interface element: a rectangle placed by anchors and offsets (or by its
// container), drawn at a draw-time offset with a colour factor, taking pointer and focus input.
#pragma once

#include <any>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/cursor_shape.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/geometry.hpp"
#include "engine/ui/theme.hpp"

namespace engine {
class DrawList;
struct InputEvent;
}  // namespace engine

namespace engine::ui {

class Gui;
class Canvas;

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

// Whether a control takes pointer input: STOP takes it and stops it; PASS takes it and lets its
// ancestors see it too; IGNORE lets it through to whatever lies below (its children still take it).
enum class MouseFilter { STOP, PASS, IGNORE };
// NONE never takes focus; CLICK takes it on a click; ALL also by keyboard and pad navigation.
enum class FocusMode { NONE, CLICK, ALL };
// Which way a control grows when its minimum size exceeds its anchored rectangle.
enum class GrowDirection { BEGIN, END, BOTH };

enum SizeFlags : int {
  SIZE_SHRINK_BEGIN = 0,
  SIZE_FILL = 1,
  SIZE_EXPAND = 2,
  SIZE_EXPAND_FILL = 3,
  SIZE_SHRINK_CENTER = 4,
  SIZE_SHRINK_END = 8,
};

enum class LayoutPreset {
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
  CENTER_TOP,
  CENTER_BOTTOM,
  CENTER,
  TOP_WIDE,
  BOTTOM_WIDE,
  FULL_RECT,
};

class Control : public Node {
 public:
  explicit Control(std::string name = {});
  ~Control() override;

  // --- Placement ----------------------------------------------------------------------------
  // Anchors are fractions of the parent's rectangle; offsets are added to the anchored edges.
  float anchor(Side side) const { return anchors_[side]; }
  float offset(Side side) const { return offsets_[side]; }
  void set_anchor(Side side, float value);
  void set_offset(Side side, float value);
  // Anchors (and, with `margin`, offsets) of a preset. Centre presets grow both ways.
  void set_anchors_preset(LayoutPreset preset);
  void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0.0f);
  void set_grow(GrowDirection horizontal, GrowDirection vertical);

  // The laid-out rectangle in the parent's space (without the draw offset).
  vec2 position() const { return rect_.position; }
  vec2 size() const { return rect_.size; }
  Rect2 rect() const { return rect_; }
  // Moves or resizes by changing the offsets; the new rectangle takes effect at once.
  void set_position(vec2 position);
  void set_size(vec2 size);
  // The rectangle in canvas space (ancestors' draw offsets not included).
  Rect2 global_rect() const;
  vec2 global_position() const { return global_rect().position; }
  // The rectangle where it is drawn now: draw offsets of this control and its ancestors applied.
  Rect2 global_drawn_rect() const;

  vec2 custom_minimum_size() const { return custom_min_; }
  void set_custom_minimum_size(vec2 size);
  // max(custom minimum, the control's own minimum).
  vec2 combined_minimum_size() const;
  int size_flags_horizontal() const { return h_flags_; }
  int size_flags_vertical() const { return v_flags_; }
  void set_size_flags_horizontal(int flags);
  void set_size_flags_vertical(int flags);
  float stretch_ratio() const { return stretch_ratio_; }
  void set_stretch_ratio(float ratio);
  // Placed in canvas space by its anchors, above everything of its layer (popups, previews).
  bool top_level() const { return top_level_; }
  void set_top_level(bool on);
  // Drawing and picking order among siblings: a higher index is drawn later (on top) and picked
  // first; equal indices keep the tree order. It orders siblings only, not the whole layer.
  int z_index() const { return z_index_; }
  void set_z_index(int z) { z_index_ = z; }
  // The control children in drawing order (z index, then tree order).
  std::vector<Control*> children_in_draw_order() const;

  // --- Showing ------------------------------------------------------------------------------
  bool visible() const { return visible_; }
  void set_visible(bool visible);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible itself and every Control ancestor up to its canvas layer visible, in a tree.
  bool is_visible_in_tree() const;
  // Colour factor of this control and its children, and of this control alone.
  Color modulate() const { return modulate_; }
  void set_modulate(Color c) { modulate_ = c; }
  Color self_modulate() const { return self_modulate_; }
  void set_self_modulate(Color c) { self_modulate_ = c; }
  // Moves the drawing (and hit testing) of this control and its children without a layout pass.
  vec2 draw_offset() const { return draw_offset_; }
  void set_draw_offset(vec2 offset) { draw_offset_ = offset; }
  // A colour factor applied at draw time on top of modulate (for feedback that must not touch the
  // control's own colours).
  Color draw_modulate() const { return draw_modulate_; }
  void set_draw_modulate(Color c) { draw_modulate_ = c; }
  bool clip_contents() const { return clip_contents_; }
  void set_clip_contents(bool on) { clip_contents_ = on; }

  // --- Input and focus ----------------------------------------------------------------------
  MouseFilter mouse_filter() const { return mouse_filter_; }
  void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
  FocusMode focus_mode() const { return focus_mode_; }
  void set_focus_mode(FocusMode mode);
  bool has_focus() const;
  // Takes focus; `shown` false takes it with its focus mark hidden (as a pointer press does).
  void grab_focus(bool shown = true);
  void release_focus();
  // A path (relative to this control) of the control focus moves to from this side, or to with
  // Tab and Shift+Tab. Empty: the nearest focusable control that way, or the next in tree order.
  void set_focus_neighbor(Side side, std::string path) { neighbors_[side] = std::move(path); }
  const std::string& focus_neighbor(Side side) const { return neighbors_[side]; }
  // A control focus moves to from this side, held weakly; it wins over the path while it lives.
  // Null clears it.
  void set_focus_neighbor_control(Side side, Control* control);
  Control* focus_neighbor_control(Side side) const;
  void set_focus_next(std::string path) { focus_next_ = std::move(path); }
  void set_focus_previous(std::string path) { focus_prev_ = std::move(path); }
  const std::string& focus_next() const { return focus_next_; }
  const std::string& focus_previous() const { return focus_prev_; }
  // While off, neither this control nor its descendants take pointer input or focus.
  bool input_enabled() const { return input_enabled_; }
  void set_input_enabled(bool on);
  // Input enabled on this control and every ancestor.
  bool is_input_enabled_in_tree() const;
  // The mouse pointer's shape while the pointer is over this control (ARROW by default).
  CursorShape cursor_shape() const { return cursor_shape_; }
  void set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }
  // True while the pointer is over the control (set by the interface on enter and exit).
  bool is_hovered() const { return hovered_; }
  // Marks the current input event as handled.
  void accept_event();
  // The point in local coordinates is inside the control (its own rectangle by default).
  virtual bool has_point(vec2 local) const;
  // The control takes typed text while it has the focus (keys then belong to it, not to games).
  virtual bool is_text_entry() const { return false; }

  // The name assistive technology reads (a translation key).
  const std::string& accessible_name() const { return accessible_name_; }
  void set_accessible_name(std::string key) { accessible_name_ = std::move(key); }

  std::string tooltip_text() const { return tooltip_; }
  // The tooltip at a local point (the control's one tooltip by default); asked when a tooltip is
  // due and again as the pointer moves over the control.
  virtual std::string tooltip_at(vec2 local) const {
    (void)local;
    return tooltip_;
  }
  void set_tooltip_text(std::string text) { tooltip_ = std::move(text); }

  // --- Texts --------------------------------------------------------------------------------
  // Texts of controls are translation keys, shown translated while this is on (the default).
  bool auto_translate() const { return auto_translate_; }
  void set_auto_translate(bool on);
  // `text` translated when automatic translation is on.
  std::string translated(std::string_view text) const;

  // --- Themes -------------------------------------------------------------------------------
  const ThemeRef& theme() const { return theme_; }
  void set_theme(ThemeRef theme);
  // Type names, most specific first, under which the theme is searched ("CheckBox", "Button").
  virtual std::vector<std::string_view> theme_types() const { return {"Control"}; }
  // A type searched before theme_types() (a variation such as "TitleButton").
  void set_theme_type(std::string type);
  const std::string& theme_type() const { return theme_type_; }
  // Override, then this control's and its ancestors' themes, then the default theme.
  StyleBoxRef theme_stylebox(std::string_view name) const;
  Color theme_color(std::string_view name) const;
  float theme_constant(std::string_view name) const;
  // Whether an override or a theme on the way up gives the constant (theme_constant answers 0
  // for one given nowhere).
  bool has_theme_constant(std::string_view name) const;
  float theme_font_size(std::string_view name = "font_size") const;
  FontFace theme_font_face(std::string_view name = "font") const;
  // The font the control draws its text with, at the theme's size.
  Font* theme_font() const;

  void add_theme_stylebox_override(std::string_view name, StyleBoxRef box);
  void add_theme_color_override(std::string_view name, Color color);
  void add_theme_constant_override(std::string_view name, float value);
  void add_theme_font_size_override(std::string_view name, float size);
  void add_theme_font_face_override(std::string_view name, FontFace face);
  void remove_theme_stylebox_override(std::string_view name);
  void remove_theme_color_override(std::string_view name);
  bool has_theme_stylebox_override(std::string_view name) const;
  bool has_theme_color_override(std::string_view name) const;
  // The override itself, or none.
  StyleBoxRef stylebox_override(std::string_view name) const;
  std::optional<Color> color_override(std::string_view name) const;

  // --- Drag and drop ------------------------------------------------------------------------
  // Data to drag from `at` (local), or an empty value for none. Asked when a press turns into a
  // drag; ancestors are asked in turn while the answer is empty.
  virtual std::any get_drag_data(vec2 at);
  virtual bool can_drop_data(vec2 at, const std::any& data);
  virtual void drop_data(vec2 at, const std::any& data);
  // Shows `preview` under the pointer while the current drag lasts (called from get_drag_data).
  void set_drag_preview(std::unique_ptr<Control> preview);

  // --- Internal children --------------------------------------------------------------------
  // A control owned and drawn by this one but outside its children: laid out over this
  // control's whole rectangle, drawn before this control's own look (so behind it and all its
  // children) or, with `behind` false, after all of them; it takes no input and no part in
  // containers' layout. Returns it.
  Control* add_internal_child(std::unique_ptr<Control> child, bool behind = true);
  // The internal child of that name, or nullptr.
  Control* internal_child(std::string_view name) const;
  std::size_t internal_child_count() const { return internal_.size(); }
  // For an internal child: the control that owns it (else nullptr).
  Control* internal_host() const { return internal_host_; }

  // --- Lookup -------------------------------------------------------------------------------
  Control* parent_control() const;
  Gui* gui() const;
  // The control at a path of names, or nullptr when missing or of another kind.
  template <class T = Control>
  T* find(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  // The first descendant of that name and kind.
  template <class T = Control>
  T* find_named(std::string_view name) const {
    return dynamic_cast<T*>(find_child(name, true));
  }

  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> resized;
  // The position or size changed (after a layout pass or a set_position/set_size).
  Signal<> item_rect_changed;
  // The control or an ancestor was shown or hidden.
  Signal<> visibility_changed;
  Signal<> theme_changed;
  Signal<> minimum_size_changed;
  // After the control drew itself in a frame.
  Signal<> drawn;
  // Every input event the control receives (local positions).
  Signal<const InputEvent&> gui_input;

  // --- Tags ---------------------------------------------------------------------------------
  // Objects other code keeps on the control; they live as long as the control (or until removed).
  void set_meta(std::string_view name, std::shared_ptr<void> value);
  std::shared_ptr<void> meta(std::string_view name) const;
  bool has_meta(std::string_view name) const;
  void remove_meta(std::string_view name);

  // --- Used by the interface and by containers ----------------------------------------------
  // Sets the rectangle a container chose (position in the parent's space), then lays out the
  // children inside it.
  void fit_rect(const Rect2& rect);
  // Lays out this control in a parent of `parent_size`, then its children.
  void layout(vec2 parent_size);
  // Draws this control and its children.
  void draw_tree(Canvas& canvas);
  // Delivers an event with `local` positions; answers whether it was accepted.
  bool deliver_input(InputEvent& event);
  void set_hovered(bool hovered);
  // The first canvas layer among its ancestors decides its drawing layer (0 without one).
  int canvas_layer() const;
  // For the interface's per-layout-pass caching of minimum sizes.
  void invalidate_minimum_size();

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  // The control's own minimum size (containers: from their children).
  virtual vec2 _minimum_size() const { return {0.0f, 0.0f}; }
  // Draws the control's own look in local coordinates.
  virtual void _draw(Canvas& canvas) { (void)canvas; }
  // Places the children (containers).
  virtual void _layout_children();
  // Input in local coordinates; call accept_event() to take it.
  virtual void _gui_input(InputEvent& event) { (void)event; }
  virtual void _on_theme_changed() {}
  virtual void _on_focus_changed(bool focused) { (void)focused; }
  virtual void _on_hover_changed(bool hovered) { (void)hovered; }
  virtual void _on_visibility_changed() {}
  // Emits theme_changed for this control and its descendants.
  void _propagate_theme_changed();
  void _theme_changed_below();

 private:
  friend class Gui;
  void _apply_rect(const Rect2& rect);
  vec2 _parent_size() const;
  void _propagate_visibility();
  const Theme* _theme_at(const Control* c) const;
  template <class T, class Get>
  T _theme_lookup(std::string_view name, Get get, T fallback) const;

  std::array<float, 4> anchors_{0.0f, 0.0f, 0.0f, 0.0f};
  std::array<float, 4> offsets_{0.0f, 0.0f, 0.0f, 0.0f};
  GrowDirection grow_h_ = GrowDirection::END;
  GrowDirection grow_v_ = GrowDirection::END;
  Rect2 rect_;
  vec2 custom_min_{0.0f};
  int h_flags_ = SIZE_FILL;
  int v_flags_ = SIZE_FILL;
  float stretch_ratio_ = 1.0f;
  bool top_level_ = false;
  int z_index_ = 0;
  bool visible_ = true;
  Color modulate_ = WHITE;
  Color self_modulate_ = WHITE;
  vec2 draw_offset_{0.0f};
  bool clip_contents_ = false;
  MouseFilter mouse_filter_ = MouseFilter::STOP;
  CursorShape cursor_shape_ = CursorShape::ARROW;
  FocusMode focus_mode_ = FocusMode::NONE;
  std::array<std::string, 4> neighbors_;
  std::array<std::pair<Control*, std::weak_ptr<void>>, 4> neighbor_refs_{};
  std::string focus_next_, focus_prev_;
  bool hovered_ = false;
  std::string tooltip_;
  std::string accessible_name_;
  bool auto_translate_ = true;
  ThemeRef theme_;
  std::string theme_type_;
  std::map<std::string, StyleBoxRef, std::less<>> box_overrides_;
  std::map<std::string, Color, std::less<>> color_overrides_;
  std::map<std::string, float, std::less<>> constant_overrides_;
  std::map<std::string, float, std::less<>> font_size_overrides_;
  std::map<std::string, FontFace, std::less<>> face_overrides_;
  mutable std::optional<vec2> min_cache_;
  Color draw_modulate_ = WHITE;
  bool input_enabled_ = true;
  std::vector<std::unique_ptr<Control>> internal_;
  bool internal_behind_ = true;  // for an internal child: drawn before its host
  Control* internal_host_ = nullptr;
  // Last, so tags are destroyed first, while the control is still whole.
  std::map<std::string, std::shared_ptr<void>, std::less<>> meta_;
};

}  // namespace engine::ui
