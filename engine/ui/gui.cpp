// Scaling, layout, drawing and input routing of the interface.
#include "engine/ui/gui.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"

namespace engine::ui {

namespace {
// Fits the interface to the window, lays out and draws the control trees of a SceneTree, and
// decides which control gets each input event. Layout, drawing and picking share the sorted list
// from _roots(): drawing walks it forwards and picking backwards, so what is drawn last is hit
// first. A press stores its target in capture_, which then receives motion and the release, and
// moving far enough can turn the press into a drag. Keys try the top popup, then the focused
// control and its parents, then focus navigation.
std::map<const SceneTree*, Gui*>& registry() {
  static std::map<const SceneTree*, Gui*> map;
  return map;
}
}  // namespace

// Keeps the raw pointer beside a weak token from the control's tracker. A null control leaves the
// token empty, and an empty weak_ptr counts as expired, so get() answers null for it as well.
ControlRef::ControlRef(Control* control)
    : control_(control), alive_(control ? control->tracker().token() : std::weak_ptr<void>()) {}

Control* ControlRef::get() const { return alive_.expired() ? nullptr : control_; }

// Registers under the tree's address so that of() can find this object from the tree alone. The
// frame signal drives process() with real time, which is what the tooltip delay counts.
Gui::Gui(SceneTree& tree) : tree_(tree) {
  registry()[&tree] = this;
  tree.set_gui_input_handler([this](InputEvent& e) { return input(e); });
  tree.frame_started.connect(tracker_, [this] { process(tree_.real_delta()); });
  _update_scale();
}

Gui::~Gui() {
  // The handler captured this, so it has to be taken back before the object goes, or the tree
  // would call into freed memory.
  tree_.set_gui_input_handler({});
  registry().erase(&tree_);
}

Gui* Gui::of(const SceneTree* tree) {
  auto it = registry().find(tree);
  return it == registry().end() ? nullptr : it->second;
}

// --- Scaling -------------------------------------------------------------------------------------

void Gui::set_window_size(vec2 pixels) {
  // A minimised window may report 0 by 0. Holding each side at 1 or more keeps scale_ above zero,
  // which matters because canvas sizes and relative motion are divided by it.
  window_ = glm::max(pixels, vec2(1.0f));
  _update_scale();
}

void Gui::set_scaling(ScaleMode mode, vec2 base) {
  mode_ = mode;
  base_ = glm::max(base, vec2(1.0f));
  _update_scale();
}

// Derives canvas_ (the size controls are laid out in), scale_ (window pixels per canvas unit) and
// offset_ from the window, base and mode. It must run after any of those three changes, which is
// why both setters end with it.
void Gui::_update_scale() {
  switch (mode_) {
    case ScaleMode::DISABLED:
      canvas_ = window_;
      scale_ = 1.0f;
      offset_ = vec2(0.0f);
      break;
    case ScaleMode::EXPAND: {
      // The tighter axis sets the scale and the other gains room. A 2560x1080 window on a 1280x720
      // base gives min(2, 1.5) = 1.5, so the canvas is about 1707x720.
      scale_ = std::min(window_.x / base_.x, window_.y / base_.y);
      canvas_ = window_ / scale_;
      offset_ = vec2(0.0f);
      break;
    }
    case ScaleMode::FIXED: {
      scale_ = std::min(window_.x / base_.x, window_.y / base_.y);
      canvas_ = base_;
      // The canvas stays at the base size and is centred. For the same 2560x1080 window the
      // picture is 1920 wide, leaving 640, so the offset is 320 across and 0 down; floor keeps it
      // on whole pixels.
      offset_ = glm::floor((window_ - base_ * scale_) * 0.5f);
      break;
    }
  }
}

// --- Layout and drawing --------------------------------------------------------------------------

namespace {
// The canvas layers inside a shown control's subtree: a layer draws, lays out and takes input on
// its own layer wherever it stands, also under a control (a screen's cut-scene frame).
void collect_nested_layers(Node* node, std::vector<CanvasLayer*>& out) {
  for (std::size_t i = 0; i < node->child_count(); ++i) {
    Node* n = node->child(i);
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) {
      out.push_back(l);
      // The search stops at a layer because _collect_roots() walks the layer's own content; going
      // on here would list deeper layers twice.
      continue;
    }
    if (auto* c = dynamic_cast<Control*>(n); c && !c->visible()) continue;
    collect_nested_layers(n, out);
  }
}
}  // namespace

// Gathers the topmost controls, each with the layer it belongs to. Plain nodes pass their layer
// down, and a CanvasLayer replaces it. A control ends the descent, since it handles its own
// children, except for canvas layers nested below it, which become sources of further roots.
void Gui::_collect_roots(Node* node, int layer, std::vector<std::pair<int, Control*>>& out) const {
  for (std::size_t i = 0; i < node->child_count(); ++i) {
    Node* n = node->child(i);
    if (auto* c = dynamic_cast<Control*>(n)) {
      out.emplace_back(layer, c);
      // A hidden control is still listed, but the layers beneath it are not, so they vanish
      // together with it.
      if (!c->visible()) continue;
      std::vector<CanvasLayer*> nested;
      collect_nested_layers(c, nested);
      for (CanvasLayer* l : nested)
        if (l->visible()) _collect_roots(l, l->layer(), out);
      continue;
    }
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) {
      if (l->visible()) _collect_roots(l, l->layer(), out);
      continue;
    }
    _collect_roots(n, layer, out);
  }
}

std::vector<std::pair<int, Control*>> Gui::_roots() const {
  std::vector<std::pair<int, Control*>> roots;
  _collect_roots(tree_.root(), 0, roots);
  // The sort must be stable: roots on the same layer keep tree order, so a later sibling is drawn
  // over an earlier one and is picked first.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return roots;
}

namespace {
// Lists the visible top-level controls below c, parents before their descendants, so a nested one
// is drawn after, and over, the one that holds it. A hidden control cuts off its whole subtree.
void collect_top_level(Control* c, std::vector<Control*>& out) {
  for (std::size_t i = 0; i < c->child_count(); ++i)
    if (auto* k = dynamic_cast<Control*>(c->child(i))) {
      if (!k->visible()) continue;
      if (k->top_level()) out.push_back(k);
      collect_top_level(k, out);
    }
}
}  // namespace

void Gui::layout() {
  // Two passes: wrapped texts learn their width in the first and report their height in the
  // second.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& [layer, root] : _roots()) {
      root->layout(canvas_);
      std::vector<Control*> tops;
      collect_top_level(root, tops);
      for (Control* t : tops) t->layout(canvas_);
    }
    if (tooltip_owner_) tooltip_owner_->layout(canvas_);
    if (drag_preview_) drag_preview_->layout(canvas_);
  }
}

void Gui::draw(DrawList& list) {
  // Layout comes first so that everything below is drawn with this frame's rectangles.
  layout();
  Canvas canvas(list);
  for (auto& [layer, root] : _roots()) {
    list.set_layer(layer);
    root->draw_tree(canvas);
    std::vector<Control*> tops;
    collect_top_level(root, tops);
    for (Control* t : tops)
      if (t->is_visible_in_tree()) t->draw_tree(canvas);
  }
  // Tooltip and drag preview belong to no root, so they are drawn by hand on a very high layer.
  // The preview needs dragging_ as well: one set before a drag has begun stays unseen.
  list.set_layer(1 << 20);
  if (tooltip_owner_ && tooltip_) tooltip_owner_->draw_tree(canvas);
  if (drag_preview_ && dragging_) {
    drag_preview_->set_position(mouse_);
    drag_preview_->draw_tree(canvas);
  }
  list.set_layer(0);
}

// --- Picking -------------------------------------------------------------------------------------

Control* Gui::_pick(Control* c, vec2 point, bool inside_top_level) const {
  if (!c->visible() || !c->input_enabled()) return nullptr;
  // Top-level controls are skipped in the ordinary walk because control_at() tries them
  // separately, ahead of their root. The flag lets that call, and the one for popups, start on a
  // top-level control without being turned away.
  if (c->top_level() && !inside_top_level) return nullptr;
  const Rect2 r = c->global_drawn_rect();
  const vec2 local = point - r.position;
  const bool inside = c->has_point(local);
  // A clipping control hides children outside its area, so they can't be hit there; without
  // clipping, children sticking out can still be hit. Children are tried before the control
  // itself, last drawn first.
  if (!c->clip_contents() || inside) {
    const std::vector<Control*> order = c->children_in_draw_order();
    for (auto k = order.rbegin(); k != order.rend(); ++k)
      if (Control* hit = _pick(*k, point, false)) return hit;
  }
  if (c->mouse_filter() != MouseFilter::IGNORE && inside) return c;
  return nullptr;
}

// Popups are asked first, newest first, whatever their layer. A miss falls through to the roots,
// so an open popup doesn't by itself block what lies beside it. For each root, the top-level
// controls go before the root's own tree.
Control* Gui::control_at(vec2 point) const {
  auto roots = _roots();
  if (!popups_.empty()) {
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it)
      if (Control* p = it->control.get(); p && p->is_visible_in_tree())
        if (Control* hit = _pick(p, point, true)) return hit;
  }
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    std::vector<Control*> tops;
    collect_top_level(it->second, tops);
    for (auto t = tops.rbegin(); t != tops.rend(); ++t)
      if ((*t)->is_visible_in_tree() && (*t)->is_input_enabled_in_tree())
        if (Control* hit = _pick(*t, point, true)) return hit;
    if (Control* hit = _pick(it->second, point, false)) return hit;
  }
  return nullptr;
}

bool Gui::is_pointer_inside(const Control* c) const {
  // Until the first pointer event arrives mouse_ holds no real position, so nothing counts as
  // under it.
  if (!mouse_known_ || !c) return false;
  return c->has_point(mouse_ - c->global_drawn_rect().position);
}

CursorShape Gui::cursor_shape() const {
  if (pointer_present_ && !pointer_present_()) return CursorShape::ARROW;
  const Control* h = hover_.get();
  // A control hidden, disabled or moved away since the last motion no longer holds the pointer.
  if (!h || !h->is_visible_in_tree() || !h->is_input_enabled_in_tree() || !is_pointer_inside(h))
    return CursorShape::ARROW;
  return h->cursor_shape();
}

void Gui::_set_hover(Control* c) {
  Control* old = hover_.get();
  if (old == c) return;
  // hover_ changes before either control is told, so code run by set_hovered() already sees the
  // new state. Each change also drops the tooltip and restarts its delay.
  hover_ = c;
  if (old) old->set_hovered(false);
  if (c) c->set_hovered(true);
  _hide_tooltip();
  hover_time_ = 0.0;
}

// Repeats the pick at the last known position, for when controls moved, opened or closed under a
// resting pointer.
void Gui::update_hover() {
  if (!mouse_known_) return;
  _set_hover(control_at(mouse_));
}

// --- Focus ---------------------------------------------------------------------------------------

void Gui::set_focus(Control* c, bool shown) {
  Control* old = focus_.get();
  if (old == c) {
    // Refocusing the same control changes only whether focus is shown. Listeners of focus_changed
    // hear of it, but the control gets no exit or enter signal, because it never lost focus.
    if (c && focus_shown_ != shown) {
      focus_shown_ = shown;
      focus_changed.emit(c);
    }
    return;
  }
  // The new state is stored before any callback runs, so handlers of the old control's
  // focus_exited already see the new focus. The order is exit, enter, then focus_changed, which
  // also reports null when focus is cleared.
  focus_ = c;
  focus_shown_ = shown;
  if (old) {
    old->_on_focus_changed(false);
    old->focus_exited.emit();
  }
  if (c) {
    c->_on_focus_changed(true);
    c->focus_entered.emit();
  }
  focus_changed.emit(c);
}

void Gui::clear_focus() { set_focus(nullptr); }

bool Gui::focus_is_text_entry() const {
  const Control* c = focus_.get();
  return c != nullptr && c->is_text_entry();
}

namespace {
// Key navigation accepts FocusMode::ALL only, while a click in input() takes any mode but NONE. A
// control with another mode can therefore be focused by clicking yet is passed over here.
bool focusable(const Control* c) {
  return c && c->focus_mode() == FocusMode::ALL && c->is_visible_in_tree() &&
         c->is_input_enabled_in_tree();
}

void collect_focusable(Node* n, std::vector<Control*>& out) {
  if (auto* c = dynamic_cast<Control*>(n)) {
    // A hidden or disabled control removes its whole subtree from the order, not just itself.
    if (!c->visible() || !c->input_enabled()) return;
    if (focusable(c)) out.push_back(c);
  }
  if (auto* l = dynamic_cast<CanvasLayer*>(n); l && !l->visible()) return;
  for (std::size_t i = 0; i < n->child_count(); ++i) collect_focusable(n->child(i), out);
}
}  // namespace

Control* Gui::next_focus(Control* from, bool forward) const {
  // An explicit path wins if it leads to a focusable control; otherwise the search falls back to
  // tree order. neighbor_focus() differs: there an explicit but unusable neighbour ends the search
  // with null.
  if (from) {
    const std::string& path = forward ? from->focus_next() : from->focus_previous();
    if (!path.empty())
      if (auto* c = dynamic_cast<Control*>(from->get_node(path)); focusable(c)) return c;
  }
  std::vector<Control*> all;
  // Inside an open popup, focus stays in it.
  if (!popups_.empty() && popups_.back().control.get())
    collect_focusable(popups_.back().control.get(), all);
  else
    collect_focusable(tree_.root(), all);
  if (all.empty()) return nullptr;
  auto it = std::find(all.begin(), all.end(), from);
  // With no current control, or one outside the candidates such as behind an open popup, focus
  // enters at the first or last end.
  if (it == all.end()) return forward ? all.front() : all.back();
  const std::size_t i = std::size_t(it - all.begin());
  // Wraps at both ends. Adding the size before subtracting avoids unsigned underflow: with 3
  // controls, going back from 0 gives (0 + 3 - 1) % 3 = 2.
  return forward ? all[(i + 1) % all.size()] : all[(i + all.size() - 1) % all.size()];
}

// Without an explicit neighbour, compares centre points: a candidate must lie ahead in the asked
// direction, and the lowest score wins. Unlike next_focus() it does not wrap, so at the edge of a
// screen it answers null.
Control* Gui::neighbor_focus(Control* from, int side) const {
  if (!from) return next_focus(nullptr, true);
  if (Control* c = from->focus_neighbor_control(Side(side))) return focusable(c) ? c : nullptr;
  const std::string& path = from->focus_neighbor(Side(side));
  if (!path.empty()) {
    auto* c = dynamic_cast<Control*>(from->get_node(path));
    return focusable(c) ? c : nullptr;
  }
  std::vector<Control*> all;
  if (!popups_.empty() && popups_.back().control.get())
    collect_focusable(popups_.back().control.get(), all);
  else
    collect_focusable(tree_.root(), all);
  const vec2 dir = side == SIDE_LEFT    ? vec2(-1, 0)
                   : side == SIDE_RIGHT ? vec2(1, 0)
                   : side == SIDE_TOP   ? vec2(0, -1)
                                        : vec2(0, 1);
  const Rect2 fr = from->global_drawn_rect();
  Control* best = nullptr;
  float best_score = 1e30f;
  for (Control* c : all) {
    if (c == from) continue;
    const Rect2 r = c->global_drawn_rect();
    const vec2 d = r.center() - fr.center();
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 0.5f) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Prefer controls straight ahead: sideways distance counts double.
    const float score = along + 2.0f * across;
    if (score < best_score) {
      best_score = score;
      best = c;
    }
  }
  return best;
}

// --- Popups, tooltips, drag and drop -------------------------------------------------------------

void Gui::open_popup(Control* popup, std::function<void()> on_close) {
  if (!popup) return;
  // Reopening a popup first closes its earlier entry, which runs that entry's on_close, so it
  // stands in the stack once and on top.
  close_popup(popup);
  popups_.push_back({popup, std::move(on_close)});
  popup->show();
  _set_hover(nullptr);
  update_hover();
}

void Gui::close_popup(Control* popup) {
  for (auto it = popups_.begin(); it != popups_.end(); ++it) {
    if (it->control.get() != popup) continue;
    // The callback is moved out and the entry erased before it runs. It may open or close popups
    // itself, which would invalidate the iterator, and it must find this popup already gone.
    auto done = std::move(it->on_close);
    popups_.erase(it);
    if (popup) popup->hide();
    if (done) done();
    update_hover();
    return;
  }
}

void Gui::set_drag_preview(std::unique_ptr<Control> preview) {
  drag_preview_ = std::move(preview);
  if (drag_preview_) {
    // The preview sits right under the pointer; ignoring the mouse keeps it from becoming the
    // target itself.
    drag_preview_->set_mouse_filter(MouseFilter::IGNORE);
    drag_preview_->set_top_level(true);
  }
}

void Gui::cancel_drag() {
  // drag_ended is emitted only if a drag was under way, so calling this while idle merely drops
  // leftover data and preview.
  const bool was = dragging_;
  dragging_ = false;
  drag_data_.reset();
  drag_preview_.reset();
  if (was) drag_ended.emit();
}

void Gui::_end_drag() {
  dragging_ = false;
  drag_data_.reset();
  drag_preview_.reset();
  drag_ended.emit();
}

void Gui::_hover_drop(vec2 point) {
  // Offers the data to the control under the pointer and then to its parents, until one accepts or
  // a STOP filter ends the walk. Nothing is dropped here; _finish_drag() repeats the same walk on
  // release.
  for (Control* c = control_at(point); c; c = c->parent_control()) {
    if (c->can_drop_data(point - c->global_drawn_rect().position, drag_data_)) return;
    if (c->mouse_filter() == MouseFilter::STOP) return;
  }
}

void Gui::_start_drag_if_needed() {
  Control* source = capture_.get();
  if (dragging_ || !source) return;
  // Both points are in canvas units, so the distance in window pixels grows with scale_. Below the
  // threshold the press remains an ordinary click.
  if (glm::length(mouse_ - press_point_) < DRAG_THRESHOLD) return;
  for (Control* c = source; c; c = c->parent_control()) {
    // The data is asked for at the press point, not the current one, so the item grabbed is the
    // one first touched. If no control answers, the next motion past the threshold asks again.
    std::any data = c->get_drag_data(press_point_ - c->global_drawn_rect().position);
    if (data.has_value()) {
      dragging_ = true;
      drag_success_ = false;
      drag_data_ = std::move(data);
      _hide_tooltip();
      return;
    }
    if (c->mouse_filter() == MouseFilter::STOP) break;
  }
}

void Gui::_finish_drag(vec2 point) {
  if (!dragging_) return;
  bool taken = false;
  for (Control* c = control_at(point); c; c = c->parent_control()) {
    const vec2 local = point - c->global_drawn_rect().position;
    if (c->can_drop_data(local, drag_data_)) {
      c->drop_data(local, drag_data_);
      taken = true;
      break;
    }
    if (c->mouse_filter() == MouseFilter::STOP) break;
  }
  // The result is stored before _end_drag() emits drag_ended, so listeners can already read
  // whether the drop was taken. The data is cleared only after drop_data() has used it.
  drag_success_ = taken;
  _end_drag();
}

void Gui::_hide_tooltip() {
  tooltip_ = nullptr;
  tooltip_owner_.reset();
  tooltip_source_ = nullptr;
  tooltip_text_.clear();
}

void Gui::process(double real_dt) {
  Control* h = hover_.get();
  // The delay doesn't advance during a drag or while a button holds the capture, so no tooltip
  // pops up in the middle of a press.
  if (!h || dragging_ || capture_.get()) return;
  if (tooltip_.get()) return;
  hover_time_ += real_dt;
  if (hover_time_ < tooltip_delay) return;
  const std::string text = h->tooltip_at(mouse_ - h->global_drawn_rect().position);
  if (text.empty()) return;
  auto panel = std::make_unique<PanelContainer>("Tooltip");
  panel->set_theme_type("TooltipPanel");
  panel->set_mouse_filter(MouseFilter::IGNORE);
  panel->set_top_level(true);
  auto* label = panel->add_child(std::make_unique<Label>("TooltipLabel"));
  label->set_theme_type("TooltipLabel");
  label->set_auto_translate(h->auto_translate());
  label->set_text(text);
  tooltip_text_ = text;
  // Laid out twice for the same reason as layout(): a wrapping text knows its height only after
  // its width is settled, and the size is needed right below.
  panel->layout(canvas_);
  panel->layout(canvas_);
  vec2 at = mouse_ + vec2(14.0f, 20.0f);
  const vec2 size = panel->size();
  // Keeps the tooltip on the canvas. At width 1280 with the pointer at 1250, a tooltip 100 wide
  // moves from 1264 to 1176. If it would pass the bottom it flips above the pointer, and the final
  // max stops it leaving the top or left.
  at.x = std::min(at.x, canvas_.x - size.x - 4.0f);
  if (at.y + size.y > canvas_.y) at.y = mouse_.y - size.y - 8.0f;
  panel->set_position(glm::max(at, vec2(0.0f)));
  tooltip_ = panel.get();
  tooltip_source_ = h;
  tooltip_owner_ = std::move(panel);
}

// --- Input ---------------------------------------------------------------------------------------

namespace {
bool is_pointer(const InputEvent& e) {
  return e.type == InputType::MOUSE_BUTTON || e.type == InputType::MOUSE_MOTION ||
         e.type == InputType::SCREEN_TOUCH || e.type == InputType::SCREEN_DRAG;
}
}  // namespace

// Offers the event to the target and then its parents until one accepts it. Each gets a fresh copy
// with the position relative to itself, so neither the shift nor an edit by one control reaches
// the next.
bool Gui::_route_pointer(Control* target, InputEvent& event) {
  const glm::vec2 canvas_pos = event.position;
  const bool wheel = event.type == InputType::MOUSE_BUTTON && event.button >= MOUSE_BUTTON_WHEEL_UP;
  for (Control* c = target; c; c = c->parent_control()) {
    if (c->mouse_filter() == MouseFilter::IGNORE) continue;
    InputEvent local = event;
    local.position = canvas_pos - c->global_drawn_rect().position;
    if (c->deliver_input(local)) return true;
    if (c->mouse_filter() == MouseFilter::STOP) {
      // A wheel that a row of the list left alone turns the list it stands in, as it does over
      // the gaps between the rows; it goes no further than that list.
      if (wheel)
        for (Control* p = c->top_level() ? nullptr : c->parent_control(); p;
             p = p->parent_control()) {
          if (auto* scroll = dynamic_cast<ScrollContainer*>(p)) {
            InputEvent at_list = event;
            at_list.position = canvas_pos - scroll->global_drawn_rect().position;
            scroll->deliver_input(at_list);
            break;
          }
          if (p->top_level()) break;
        }
      // STOP consumes the event even though no handler took it, so nothing behind the control
      // reacts.
      return true;
    }
    // A top-level control ends the climb, which keeps pointer events inside a popup from reaching
    // the control that owns it.
    if (c->top_level()) break;
  }
  return false;
}

bool Gui::input(InputEvent& event) {
  accepted_ = false;
  if (!is_pointer(event)) return _route_key(event);

  // Touch counts as the left mouse button.
  InputEvent e = event;
  const bool touch = e.type == InputType::SCREEN_TOUCH || e.type == InputType::SCREEN_DRAG;
  if (touch && !touch_as_mouse_) return false;
  if (e.type == InputType::SCREEN_TOUCH) {
    if (e.index != 0) return false;
    e.type = InputType::MOUSE_BUTTON;
    e.button = MOUSE_BUTTON_LEFT;
  } else if (e.type == InputType::SCREEN_DRAG) {
    if (e.index != 0) return false;
    e.type = InputType::MOUSE_MOTION;
    e.button_mask = 1;
  }
  // From here on positions are in canvas units, the space that rectangles, press_point_ and mouse_
  // share. Relative motion is a distance, so it takes the scale but not the offset.
  e.position = to_canvas(event.position);
  e.relative = event.relative / scale_;
  mouse_ = e.position;
  mouse_known_ = true;

  if (e.type == InputType::MOUSE_MOTION) {
    // The drag check runs before hovering and routing, so the very motion that starts a drag is
    // already handled as one and isn't delivered to the captured control.
    if (capture_.get()) _start_drag_if_needed();
    update_hover();
    if (Control* shown = tooltip_source_.get(); tooltip_.get()) {
      // A control with tooltips per point drops its tooltip when the point's text changes.
      if (hover_.get() != shown ||
          shown->tooltip_at(mouse_ - shown->global_drawn_rect().position) != tooltip_text_) {
        _hide_tooltip();
        hover_time_ = 0.0;
      }
    }
    if (dragging_) {
      _hover_drop(mouse_);
      drag_moved.emit(mouse_);
      return true;
    }
    // A captured control keeps receiving motion after the pointer leaves it, as sliders need.
    Control* target = capture_.get() ? capture_.get() : hover_.get();
    return target ? _route_pointer(target, e) : false;
  }

  // Mouse buttons.
  const bool wheel = e.button >= MOUSE_BUTTON_WHEEL_UP;
  // A press outside the top popup closes that one only and is used up, so it can't also activate
  // what lies below. The wheel is exempt.
  if (e.pressed && !wheel && !popups_.empty()) {
    Control* top = popups_.back().control.get();
    if (top && !top->global_drawn_rect().has_point(e.position)) {
      close_popup(top);
      return true;
    }
  }
  if (e.pressed) {
    _hide_tooltip();
    update_hover();
    Control* target = control_at(e.position);
    // The first button down decides capture and focus; another pressed while it is held changes
    // neither. A left click on a control with no focusable parent clears focus, but one on empty
    // space leaves it alone.
    if (!wheel && !capture_.get()) {
      capture_ = target;
      press_point_ = e.position;
      if (e.button == MOUSE_BUTTON_LEFT) {
        Control* focus_to = nullptr;
        for (Control* c = target; c; c = c->parent_control()) {
          if (c->focus_mode() != FocusMode::NONE) {
            focus_to = c;
            break;
          }
          if (c->mouse_filter() == MouseFilter::STOP) break;
        }
        if (focus_to)
          set_focus(focus_to, false);
        else if (target)
          clear_focus();
      }
    }
    return target ? _route_pointer(target, e) : false;
  }
  // Release.
  Control* target = capture_.get();
  // A wheel step has no hold phase, so its release goes to whatever is under the pointer rather
  // than to the captured control.
  if (wheel) target = control_at(e.position);
  bool taken = false;
  if (dragging_ && !wheel) {
    _finish_drag(e.position);
    taken = true;
    // The source still gets its release after a drop, since it saw the press and may be waiting
    // for the matching end.
    if (target) _route_pointer(target, e);
  } else if (target) {
    taken = _route_pointer(target, e);
  }
  // Capture ends when no other button remains in the mask. Releasing button 1 with mask 3 leaves
  // 2, so the capture stays; with mask 1 or 0 it is let go.
  if (!wheel && (e.button_mask & ~(1 << (e.button - 1))) == 0) capture_ = nullptr;
  update_hover();
  return taken;
}

// The top popup sees the event before the focused control does, and an unused cancel press closes
// it. Axis events can't close it. Anything else goes on to the focus chain, which stops at a
// top-level control.
bool Gui::_route_key(InputEvent& event) {
  if (!popups_.empty()) {
    Control* top = popups_.back().control.get();
    if (top) {
      if (top->deliver_input(event)) return true;
      if (event.type != InputType::PAD_AXIS &&
          Input::current().map().event_is_action_pressed(event, "ui_cancel", true)) {
        close_popup(top);
        return true;
      }
    }
  }
  for (Control* c = focus_.get(); c; c = c->parent_control()) {
    if (c->deliver_input(event)) return true;
    if (c->top_level()) break;
  }
  return _navigate(event);
}

bool Gui::_navigate(const InputEvent& event) {
  // Keys and buttons only: a stick's motion events are not presses of their own (the input
  // layer turns a held stick into taps of the D-pad).
  if (!event.pressed || (event.type != InputType::KEY && event.type != InputType::PAD_BUTTON))
    return false;
  const InputMap& map = Input::current().map();
  const auto is = [&](std::string_view action, bool exact = false) {
    return map.event_is_action_pressed(event, action, true, exact);
  };
  Control* from = focus_.get();
  Control* to = nullptr;
  // The previous action is tested first and with the exact flag, so an event matching both it and
  // the next action moves backwards.
  if (is("ui_focus_prev", true))
    to = next_focus(from, false);
  else if (is("ui_focus_next"))
    to = next_focus(from, true);
  else if (is("ui_left"))
    to = neighbor_focus(from, SIDE_LEFT);
  else if (is("ui_right"))
    to = neighbor_focus(from, SIDE_RIGHT);
  else if (is("ui_up"))
    to = neighbor_focus(from, SIDE_TOP);
  else if (is("ui_down"))
    to = neighbor_focus(from, SIDE_BOTTOM);
  else
    return false;
  if (to) set_focus(to);
  // With a focused control the event is used up even if there is nowhere to go, so pressing
  // against an edge doesn't leak to the game.
  return from != nullptr || to != nullptr;
}

}  // namespace engine::ui
