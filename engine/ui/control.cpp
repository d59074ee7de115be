// Placement, showing, theming and input hooks of the base control.
#include "engine/ui/control.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/gui.hpp"

namespace engine::ui {

// The lambda tests the flag when the language changes, not when it connects, so set_auto_translate
// can switch at any time without reconnecting.
Control::Control(std::string name) : Node(std::move(name)) {
  // Translated texts change size with the language.
  locale_changed().connect(tracker(), [this] {
    if (auto_translate_) invalidate_minimum_size();
  });
}
Control::~Control() = default;

// --- Placement ---------------------------------------------------------------------------------

void Control::set_anchor(Side side, float value) { anchors_[side] = value; }
void Control::set_offset(Side side, float value) { offsets_[side] = value; }

// Sets anchors and growth only. The offsets keep their old values, so a control that had offsets
// stays shifted by them; set_anchors_and_offsets_preset rewrites both.
void Control::set_anchors_preset(LayoutPreset preset) {
  float l = 0, t = 0, r = 0, b = 0;
  switch (preset) {
    case LayoutPreset::TOP_LEFT:
      break;
    case LayoutPreset::TOP_RIGHT:
      l = r = 1;
      break;
    case LayoutPreset::BOTTOM_LEFT:
      t = b = 1;
      break;
    case LayoutPreset::BOTTOM_RIGHT:
      l = r = t = b = 1;
      break;
    case LayoutPreset::CENTER_TOP:
      l = r = 0.5f;
      break;
    case LayoutPreset::CENTER_BOTTOM:
      l = r = 0.5f;
      t = b = 1;
      break;
    case LayoutPreset::CENTER:
      l = r = t = b = 0.5f;
      break;
    case LayoutPreset::TOP_WIDE:
      r = 1;
      break;
    case LayoutPreset::BOTTOM_WIDE:
      r = 1;
      t = b = 1;
      break;
    case LayoutPreset::FULL_RECT:
      r = b = 1;
      break;
  }
  anchors_ = {l, t, r, b};
  // Growth follows the anchored edge so that the edge stays put: an anchor of 1 grows back towards
  // the start, 0.5 both ways, 0 forwards. BOTTOM_WIDE has t = 1 and l = 0, so it grows upwards and
  // to the right. The exact float comparisons hold because the values were assigned just above.
  const bool center_h = l == 0.5f;
  const bool center_v = t == 0.5f;
  grow_h_ = center_h ? GrowDirection::BOTH : (l == 1 ? GrowDirection::BEGIN : GrowDirection::END);
  grow_v_ = center_v ? GrowDirection::BOTH : (t == 1 ? GrowDirection::BEGIN : GrowDirection::END);
}

// Computes offsets from the preset's anchors but leaves rect_ alone; the next layout() turns them
// into a rectangle.
void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
  set_anchors_preset(preset);
  const vec2 min = combined_minimum_size();
  // Handles one axis. With margin 10 and size 100, equal anchors at 1 give offsets -110 and -10,
  // equal anchors at 0 give 10 and 110, and differing anchors (a stretched axis) give 10 and -10.
  // Equal anchors at 0.5 give -50 and 50 and ignore the margin.
  auto place = [&](float a0, float a1, float size, float& o0, float& o1) {
    if (a0 == a1 && a0 == 0.5f) {
      o0 = -size / 2;
      o1 = size / 2;
    } else if (a0 == a1 && a0 == 1.0f) {
      o0 = -margin - size;
      o1 = -margin;
    } else if (a0 == a1) {
      o0 = margin;
      o1 = margin + size;
    } else {
      o0 = margin;
      o1 = -margin;
    }
  };
  // The larger of the minimum and the current size is used, so a control that was already sized
  // keeps its size on an axis that is not stretched.
  place(anchors_[0], anchors_[2], std::max(min.x, rect_.size.x), offsets_[0], offsets_[2]);
  place(anchors_[1], anchors_[3], std::max(min.y, rect_.size.y), offsets_[1], offsets_[3]);
}

void Control::set_grow(GrowDirection h, GrowDirection v) {
  grow_h_ = h;
  grow_v_ = v;
}

// Shifts both offsets of an axis by the same distance, so the size and the anchors stay as they
// are. Moving from x = 10 to x = 25 adds 15 to the left and right offsets, and the next layout()
// arrives at the same place.
void Control::set_position(vec2 p) {
  const vec2 d = p - rect_.position;
  offsets_[0] += d.x;
  offsets_[2] += d.x;
  offsets_[1] += d.y;
  offsets_[3] += d.y;
  _apply_rect({p, rect_.size});
}

// Keeps the top left corner and solves the right and bottom offsets for the new size. With a
// parent 800 wide, a right anchor of 1, x = 100 and a new width of 200, the offset is 100 + 200 -
// 800 = -500, which layout() turns back into a right edge at 300. The children are not laid out
// here.
void Control::set_size(vec2 s) {
  const vec2 ps = _parent_size();
  offsets_[2] = rect_.position.x + s.x - anchors_[2] * ps.x;
  offsets_[3] = rect_.position.y + s.y - anchors_[3] * ps.y;
  _apply_rect({rect_.position, s});
}

// The size the anchors are fractions of: the parent control's, or the canvas's for a top-level
// control or one without a control parent. Outside a tree there is no canvas, and the control's
// own size stands in.
vec2 Control::_parent_size() const {
  if (!top_level_)
    if (const Control* p = parent_control()) return p->rect_.size;
  if (const Gui* g = gui()) return g->canvas_size();
  return rect_.size;
}

Rect2 Control::global_rect() const {
  Rect2 r = rect_;
  // The test is made before each step up, so a top-level ancestor still adds its own position but
  // nothing above it does: its rectangle is already in canvas space.
  for (const Control* c = this; !c->top_level_ && c->parent_control();) {
    c = c->parent_control();
    r.position += c->rect_.position;
  }
  return r;
}

// The same walk as global_rect, with the draw offset added at each level. Only the position
// differs; offsets never change the size.
Rect2 Control::global_drawn_rect() const {
  Rect2 r{rect_.position + draw_offset_, rect_.size};
  for (const Control* c = this; !c->top_level_ && c->parent_control();) {
    c = c->parent_control();
    r.position += c->rect_.position + c->draw_offset_;
  }
  return r;
}

void Control::set_custom_minimum_size(vec2 s) {
  custom_min_ = s;
  invalidate_minimum_size();
}

// Measures once and keeps the answer until the cache is reset. Anything that alters what
// _minimum_size() reads must call invalidate_minimum_size(), or layout goes on with the old size.
vec2 Control::combined_minimum_size() const {
  if (min_cache_) return *min_cache_;
  const vec2 own = _minimum_size();
  const vec2 m = glm::max(own, custom_min_);
  min_cache_ = m;
  return m;
}

void Control::invalidate_minimum_size() {
  // Ancestors are cleared too because a container measures itself from its children. The signal
  // below is emitted for this control only, not for the ancestors.
  for (Control* c = this; c; c = c->parent_control()) c->min_cache_.reset();
  minimum_size_changed.emit();
}

void Control::set_size_flags_horizontal(int f) {
  h_flags_ = f;
  invalidate_minimum_size();
}
void Control::set_size_flags_vertical(int f) {
  v_flags_ = f;
  invalidate_minimum_size();
}
void Control::set_stretch_ratio(float r) { stretch_ratio_ = r; }
// The flag is read elsewhere: _parent_size() then answers the canvas size, global_rect() stops
// climbing here, and the parent's draw_tree() leaves this control out.
void Control::set_top_level(bool on) { top_level_ = on; }

std::vector<Control*> Control::children_in_draw_order() const {
  std::vector<Control*> out;
  out.reserve(child_count());
  bool layered = false;
  for (std::size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i))) {
      layered = layered || c->z_index_ != 0;
      out.push_back(c);
    }
  // Sorting is skipped while every index is 0. It must be stable, since equal indices keep tree
  // order: indices 0, 1, 0, -1 come out as the fourth, first, third and second child.
  if (layered)
    std::stable_sort(out.begin(), out.end(),
                     [](const Control* a, const Control* b) { return a->z_index_ < b->z_index_; });
  return out;
}

// The single place where rect_ changes. An unchanged rectangle emits nothing; a pure move emits
// item_rect_changed alone; a new size also refits the internal children first, so listeners of
// resized find them at the new size.
void Control::_apply_rect(const Rect2& r) {
  if (r == rect_) return;
  const bool size_changed = r.size != rect_.size;
  rect_ = r;
  if (size_changed) {
    // Wrapped texts measure their height at the current width.
    min_cache_.reset();
    for (auto& c : internal_) c->fit_rect({{0, 0}, rect_.size});
    resized.emit();
  }
  item_rect_changed.emit();
}

// The children are laid out even when the rectangle is unchanged, because their own sizes or flags
// may have changed. Anchors and offsets are not updated, so a later layout() would place the
// control by them again.
void Control::fit_rect(const Rect2& r) {
  _apply_rect(r);
  _layout_children();
}

void Control::layout(vec2 parent_size) {
  // Measured before the new rectangle is applied, so a control whose minimum depends on its width
  // is measured at its previous width in this pass.
  const vec2 min = combined_minimum_size();
  float edges[4];
  for (int i = 0; i < 4; ++i)
    edges[i] = anchors_[i] * (i % 2 == 0 ? parent_size.x : parent_size.y) + offsets_[i];
  // Widens an axis that is shorter than the minimum. Edges 0 and 50 with a minimum of 80 lack 30:
  // BEGIN gives -30 and 50, END gives 0 and 80, BOTH gives -15 and 65. A right edge left of the
  // left one gives a larger lack and is repaired the same way.
  auto grow = [](float& a, float& b, float min_size, GrowDirection dir) {
    const float lack = min_size - (b - a);
    if (lack <= 0) return;
    if (dir == GrowDirection::BEGIN)
      a -= lack;
    else if (dir == GrowDirection::END)
      b += lack;
    else {
      a -= lack / 2;
      b += lack / 2;
    }
  };
  grow(edges[0], edges[2], min.x, grow_h_);
  grow(edges[1], edges[3], min.y, grow_v_);
  _apply_rect({{edges[0], edges[1]}, {edges[2] - edges[0], edges[3] - edges[1]}});
  _layout_children();
}

// Stores the raw pointer beside a weak token from the control's tracker. The token is what tells
// later whether the pointer may still be used.
void Control::set_focus_neighbor_control(Side side, Control* control) {
  neighbor_refs_[side] = {control, control ? control->tracker().token() : std::weak_ptr<void>()};
}

Control* Control::focus_neighbor_control(Side side) const {
  const auto& [c, alive] = neighbor_refs_[side];
  // An expired token means the neighbour is gone, so the pointer is never handed out after that.
  return c && !alive.expired() ? c : nullptr;
}

// Takes ownership; a null child is refused with nullptr. The child is fitted at once because
// _apply_rect() refits internal children only when the host's size changes.
Control* Control::add_internal_child(std::unique_ptr<Control> child, bool behind) {
  if (!child) return nullptr;
  child->internal_host_ = this;
  child->internal_behind_ = behind;
  child->set_mouse_filter(MouseFilter::IGNORE);
  child->fit_rect({{0, 0}, rect_.size});
  internal_.push_back(std::move(child));
  // Read back from the vector, since `child` is empty after the move.
  return internal_.back().get();
}

Control* Control::internal_child(std::string_view name) const {
  // With duplicate names the one added first wins.
  for (const auto& c : internal_)
    if (c->name() == name) return c.get();
  return nullptr;
}

void Control::_layout_children() {
  // Each child is asked for its own reference size, so a top-level child is laid out against the
  // canvas instead of this control. Children that are not controls are skipped.
  for (std::size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i))) c->layout(c->_parent_size());
}

// --- Showing -------------------------------------------------------------------------------------

void Control::set_visible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  // The parent's minimum may count only visible children, so it is measured again. This control's
  // own minimum does not depend on the flag.
  if (auto* p = parent_control()) p->invalidate_minimum_size();
  _propagate_visibility();
}

void Control::_propagate_visibility() {
  _on_visibility_changed();
  visibility_changed.emit();
  // Hidden children are passed over with everything below them: they were not showing before and
  // are not showing now, so nothing changed for them.
  for (std::size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible_) c->_propagate_visibility();
}

bool Control::is_visible_in_tree() const {
  if (!is_inside_tree()) return false;
  for (const Node* n = this; n; n = n->parent()) {
    if (auto* c = dynamic_cast<const Control*>(n)) {
      if (!c->visible_) return false;
    } else if (auto* layer = dynamic_cast<const CanvasLayer*>(n)) {
      // The nearest canvas layer settles the answer; nothing above it is consulted.
      return layer->visible();
    }
  }
  return true;
}

int Control::canvas_layer() const {
  for (const Node* n = parent(); n; n = n->parent())
    if (auto* layer = dynamic_cast<const CanvasLayer*>(n)) return layer->layer();
  return 0;
}

// Draws in a fixed order: internal children behind, the control itself, its children by z index,
// then internal children in front. Each push has its pop in reverse order, so the canvas is
// returned as it was received.
void Control::draw_tree(Canvas& canvas) {
  if (!visible_) return;
  const vec2 origin = canvas.origin() + rect_.position + draw_offset_;
  // The pushed origin is absolute. A top-level control ignores the origin it is drawn under, as
  // its rectangle is already in canvas space.
  canvas.push_origin(top_level_ ? rect_.position + draw_offset_ : origin);
  const bool mod = modulate_ != WHITE || draw_modulate_ != WHITE;
  if (mod) canvas.push_modulate(modulate_ * draw_modulate_);
  const bool self_mod = self_modulate_ != WHITE;
  // Popped before the children are drawn, so it tints only this control's look and the internal
  // children behind it, while the factor pushed before it reaches the whole subtree.
  if (self_mod) canvas.push_modulate(self_modulate_);
  for (auto& c : internal_)
    if (c->internal_behind_) c->draw_tree(canvas);
  _draw(canvas);
  if (self_mod) canvas.pop_modulate();
  drawn.emit();
  // Clipping begins after _draw() and `drawn`, so the control's own look may reach outside its
  // rectangle; children and front internal children may not.
  if (clip_contents_) canvas.push_clip({{0, 0}, rect_.size});
  // Top-level children are left out here, as they do not belong to their parent's place in the
  // drawing order.
  for (Control* c : children_in_draw_order())
    if (!c->top_level_) c->draw_tree(canvas);
  for (auto& c : internal_)
    if (!c->internal_behind_) c->draw_tree(canvas);
  if (clip_contents_) canvas.pop_clip();
  if (mod) canvas.pop_modulate();
  canvas.pop_origin();
}

// --- Input and focus -----------------------------------------------------------------------------

void Control::set_focus_mode(FocusMode mode) {
  focus_mode_ = mode;
  if (mode == FocusMode::NONE && has_focus()) release_focus();
}

bool Control::has_focus() const {
  const Gui* g = gui();
  return g && g->focus_owner() == this;
}

void Control::grab_focus(bool shown) {
  // The request is dropped silently when the control cannot take focus or input is off here or on
  // an ancestor. Outside a tree it does nothing either.
  if (focus_mode_ == FocusMode::NONE || !is_input_enabled_in_tree()) return;
  if (Gui* g = gui()) g->set_focus(this, shown);
}

void Control::release_focus() {
  // Checks the owner first, so that releasing never takes the focus from another control.
  if (Gui* g = gui(); g && g->focus_owner() == this) g->clear_focus();
}

void Control::set_input_enabled(bool on) {
  input_enabled_ = on;
  // Turning input off must also drop what the subtree already holds: focus on this control or a
  // descendant is cleared, then hover is worked out again. The flag is set before this, so both
  // steps see input as off.
  if (on) return;
  if (Gui* g = gui()) {
    if (Control* f = g->focus_owner(); f && (f == this || is_ancestor_of(f))) g->clear_focus();
    g->update_hover();
  }
}

bool Control::is_input_enabled_in_tree() const {
  for (const Control* c = this; c; c = c->parent_control())
    if (!c->input_enabled_) return false;
  return true;
}

void Control::accept_event() {
  if (Gui* g = gui()) g->accept_event();
}

bool Control::has_point(vec2 local) const { return Rect2{{0, 0}, rect_.size}.has_point(local); }

// The control's own handler runs first, and listeners of gui_input hear the event only if it was
// not accepted there. Without an interface nothing can be accepted, so the answer is false.
bool Control::deliver_input(InputEvent& event) {
  Gui* g = gui();
  _gui_input(event);
  if (g && g->event_accepted()) return true;
  gui_input.emit(event);
  return g && g->event_accepted();
}

void Control::set_hovered(bool h) {
  if (hovered_ == h) return;
  // Set before the hook and the signals, so handlers that ask is_hovered() get the new state.
  // Repeated calls with the same value are stopped above, which keeps enter and exit paired.
  hovered_ = h;
  _on_hover_changed(h);
  if (h)
    mouse_entered.emit();
  else
    mouse_exited.emit();
}

// --- Texts and themes ----------------------------------------------------------------------------

void Control::set_auto_translate(bool on) {
  auto_translate_ = on;
  invalidate_minimum_size();
}

std::string Control::translated(std::string_view text) const {
  // Empty text skips the translation lookup.
  return auto_translate_ && !text.empty() ? engine::tr(text) : std::string(text);
}

void Control::set_theme_type(std::string type) {
  theme_type_ = std::move(type);
  _propagate_theme_changed();
}

void Control::set_theme(ThemeRef theme) {
  theme_ = std::move(theme);
  _propagate_theme_changed();
}

void Control::_propagate_theme_changed() {
  // The subtree comes first: its listeners may measure ancestors and fill their caches, which the
  // walk below then clears.
  _theme_changed_below();
  // The ancestors' sizes once for the whole subtree: walking up from every control of a large
  // page made a restyle cost its size times its depth.
  for (Control* c = parent_control(); c; c = c->parent_control()) c->min_cache_.reset();
}

void Control::_theme_changed_below() {
  min_cache_.reset();
  _on_theme_changed();
  theme_changed.emit();
  for (std::size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i))) c->_theme_changed_below();
  // Again after the children: a listener below may have measured this control meanwhile.
  min_cache_.reset();
  minimum_size_changed.emit();
}

// Searches from this control upwards, trying every type in one theme before moving to the next
// ancestor. A general type in a near theme therefore beats a specific type in a farther one. The
// default theme follows, then `fallback`. `get` returns a pointer, null when the theme has no such
// entry.
template <class T, class Get>
T Control::_theme_lookup(std::string_view /*name: captured by get*/, Get get, T fallback) const {
  auto types = theme_types();
  // The variation goes in front, so it wins over the class's own types within each theme.
  if (!theme_type_.empty()) types.insert(types.begin(), theme_type_);
  for (const Node* n = this; n; n = n->parent()) {
    const auto* c = dynamic_cast<const Control*>(n);
    if (!c || !c->theme_) continue;
    for (auto type : types)
      if (auto* v = get(*c->theme_, type)) return *v;
  }
  for (auto type : types)
    if (auto* v = get(*default_theme(), type)) return *v;
  return fallback;
}

StyleBoxRef Control::theme_stylebox(std::string_view name) const {
  // An override ends the search even when the stored box is null.
  if (auto it = box_overrides_.find(name); it != box_overrides_.end()) return it->second;
  return _theme_lookup<StyleBoxRef>(
      name, [&](const Theme& t, std::string_view type) { return t.stylebox(type, name); },
      empty_style());
}

Color Control::theme_color(std::string_view name) const {
  if (auto it = color_overrides_.find(name); it != color_overrides_.end()) return it->second;
  return _theme_lookup<Color>(
      name, [&](const Theme& t, std::string_view type) { return t.color(type, name); }, WHITE);
}

float Control::theme_constant(std::string_view name) const {
  if (auto it = constant_overrides_.find(name); it != constant_overrides_.end()) return it->second;
  return _theme_lookup<float>(
      name, [&](const Theme& t, std::string_view type) { return t.constant(type, name); }, 0.0f);
}

bool Control::has_theme_constant(std::string_view name) const {
  if (constant_overrides_.find(name) != constant_overrides_.end()) return true;
  // NaN marks a constant found nowhere. Zero could not, because a theme may give 0 as a real
  // value.
  const float absent = std::numeric_limits<float>::quiet_NaN();
  return !std::isnan(_theme_lookup<float>(
      name, [&](const Theme& t, std::string_view type) { return t.constant(type, name); }, absent));
}

float Control::theme_font_size(std::string_view name) const {
  if (auto it = font_size_overrides_.find(name); it != font_size_overrides_.end())
    return it->second;
  // The default size of the nearest theme on the way up. It is used only when no theme, the
  // default theme included, has an entry of this name for one of the types.
  const float fallback = [&] {
    for (const Node* n = this; n; n = n->parent())
      if (auto* c = dynamic_cast<const Control*>(n); c && c->theme_)
        return c->theme_->default_font_size;
    return default_theme()->default_font_size;
  }();
  return _theme_lookup<float>(
      name, [&](const Theme& t, std::string_view type) { return t.font_size(type, name); },
      fallback);
}

FontFace Control::theme_font_face(std::string_view name) const {
  if (auto it = face_overrides_.find(name); it != face_overrides_.end()) return it->second;
  // Chosen as in theme_font_size: the nearest theme's default face, used only after the whole
  // lookup fails.
  const FontFace fallback = [&] {
    for (const Node* n = this; n; n = n->parent())
      if (auto* c = dynamic_cast<const Control*>(n); c && c->theme_)
        return c->theme_->default_font_face;
    return default_theme()->default_font_face;
  }();
  return _theme_lookup<FontFace>(
      name, [&](const Theme& t, std::string_view type) { return t.font_face(type, name); },
      fallback);
}

Font* Control::theme_font() const { return fonts().font(theme_font_face(), theme_font_size()); }

void Control::add_theme_stylebox_override(std::string_view name, StyleBoxRef box) {
  auto it = box_overrides_.find(name);
  // Setting the same box again returns early, sparing the subtree a theme change and new
  // measuring.
  if (it != box_overrides_.end() && it->second == box) return;
  box_overrides_[std::string(name)] = std::move(box);
  _propagate_theme_changed();
}

void Control::add_theme_color_override(std::string_view name, Color color) {
  auto it = color_overrides_.find(name);
  if (it != color_overrides_.end() && it->second == color) return;
  color_overrides_[std::string(name)] = color;
  _propagate_theme_changed();
}

// Unlike the box and colour overrides, this notifies the subtree even when the value is unchanged;
// the font size and face overrides do the same.
void Control::add_theme_constant_override(std::string_view name, float v) {
  constant_overrides_[std::string(name)] = v;
  _propagate_theme_changed();
}

void Control::add_theme_font_size_override(std::string_view name, float s) {
  font_size_overrides_[std::string(name)] = s;
  _propagate_theme_changed();
}

void Control::add_theme_font_face_override(std::string_view name, FontFace f) {
  face_overrides_[std::string(name)] = f;
  _propagate_theme_changed();
}

void Control::remove_theme_stylebox_override(std::string_view name) {
  // Removing an override that is not there notifies nobody.
  if (auto it = box_overrides_.find(name); it != box_overrides_.end()) {
    box_overrides_.erase(it);
    _propagate_theme_changed();
  }
}

void Control::remove_theme_color_override(std::string_view name) {
  if (auto it = color_overrides_.find(name); it != color_overrides_.end()) {
    color_overrides_.erase(it);
    _propagate_theme_changed();
  }
}

bool Control::has_theme_stylebox_override(std::string_view name) const {
  return box_overrides_.find(name) != box_overrides_.end();
}
bool Control::has_theme_color_override(std::string_view name) const {
  return color_overrides_.find(name) != color_overrides_.end();
}
StyleBoxRef Control::stylebox_override(std::string_view name) const {
  auto it = box_overrides_.find(name);
  // Null can mean no override or a null one; has_theme_stylebox_override() tells them apart.
  return it == box_overrides_.end() ? nullptr : it->second;
}
std::optional<Color> Control::color_override(std::string_view name) const {
  auto it = color_overrides_.find(name);
  if (it == color_overrides_.end()) return std::nullopt;
  return it->second;
}

// --- Drag and drop -------------------------------------------------------------------------------

std::any Control::get_drag_data(vec2) { return {}; }
// By default a control gives nothing to drag and accepts no drop; a drop target overrides both
// this and drop_data().
bool Control::can_drop_data(vec2, const std::any&) { return false; }
void Control::drop_data(vec2, const std::any&) {}

void Control::set_drag_preview(std::unique_ptr<Control> preview) {
  // Without an interface the preview is not passed on and is destroyed when this returns.
  if (Gui* g = gui()) g->set_drag_preview(std::move(preview));
}

// --- Tags --------------------------------------------------------------------------------------

void Control::set_meta(std::string_view name, std::shared_ptr<void> value) {
  // An existing tag of this name is replaced, and its old object is released unless someone else
  // holds it.
  meta_[std::string(name)] = std::move(value);
}
std::shared_ptr<void> Control::meta(std::string_view name) const {
  auto it = meta_.find(name);
  return it == meta_.end() ? nullptr : it->second;
}
bool Control::has_meta(std::string_view name) const { return meta_.find(name) != meta_.end(); }
void Control::remove_meta(std::string_view name) {
  auto it = meta_.find(name);
  if (it == meta_.end()) return;
  // Keeping the object alive past the erase lets its destructor use this control's tags without
  // meeting a half-removed entry.
  auto keep = std::move(it->second);  // destroyed after the entry is gone
  meta_.erase(it);
}

// --- Lookup and tree -----------------------------------------------------------------------------

Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

// Null outside a tree, so callers here test the result before using it.
Gui* Control::gui() const { return tree() ? Gui::of(tree()) : nullptr; }

void Control::_enter_tree() {
  // New ancestors may bring other themes, so a size measured before entering cannot be kept. Only
  // the hook runs; theme_changed is not emitted.
  min_cache_.reset();
  _on_theme_changed();
}

void Control::_exit_tree() {
  // Goes through set_hovered() so that mouse_exited is emitted for a control removed under the
  // pointer. Focus is then cleared if this control owns it, so the interface does not keep it as
  // owner.
  if (hovered_) set_hovered(false);
  if (Gui* g = gui(); g && g->focus_owner() == this) g->clear_focus();
}

}  // namespace engine::ui
