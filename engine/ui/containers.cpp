// Layout rules of the containers.
#include "engine/ui/containers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"

namespace engine::ui {

// Sizes and places child controls in two passes that must agree. _minimum_size adds up or takes
// the largest of the children's combined minimum sizes, and _layout_children then divides the
// container's actual size by the same rule and hands each child a rectangle, mostly through
// _fit_child. Both passes start from _placed_children, so a child skipped in one is skipped in the
// other. The scroll container differs: it lets its content be larger than itself and moves it by
// scroll_, which its setters and its layout keep within max_scroll.
Container::Container(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::PASS);
}

// Leaves out hidden children, top-level ones and nodes that are not controls, so they take no
// space and no separation. The order is child order, which lets the flow and the grid pair
// children with slots by index.
std::vector<Control*> Container::_placed_children() const {
  std::vector<Control*> out;
  for (std::size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible() && !c->top_level())
      out.push_back(c);
  return out;
}

void Container::_fit_child(Control* child, const Rect2& rect) {
  const vec2 min = child->combined_minimum_size();
  Rect2 r = rect;
  // Handles one axis. SIZE_FILL is tested first and wins over the shrink flags; with no flag the
  // child sits at the start. In a slot 100 long, a child wanting 40 moves by 30 when centred and
  // by 60 at the end. A child wanting more than the slot is cut to it.
  auto place = [](float& pos, float& size, float want, int flags) {
    if (flags & SIZE_FILL) return;
    const float w = std::min(want, size);
    if (flags & SIZE_SHRINK_CENTER)
      pos += std::floor((size - w) / 2);
    else if (flags & SIZE_SHRINK_END)
      pos += size - w;
    size = w;
  };
  place(r.position.x, r.size.x, min.x, child->size_flags_horizontal());
  place(r.position.y, r.size.y, min.y, child->size_flags_vertical());
  child->fit_rect(r);
}

// --- Boxes ---------------------------------------------------------------------------------------

BoxContainer::BoxContainer(std::string name, bool vertical)
    : Container(std::move(name)), vertical_(vertical) {}

vec2 BoxContainer::_minimum_size() const {
  const auto kids = _placed_children();
  const float sep = theme_constant("separation");
  float along = 0.0f, across = 0.0f;
  for (Control* c : kids) {
    const vec2 m = c->combined_minimum_size();
    along += vertical_ ? m.y : m.x;
    across = std::max(across, vertical_ ? m.x : m.y);
  }
  // The test also covers an empty list, where the unsigned size() - 1 would wrap to a huge number.
  if (kids.size() > 1) along += sep * float(kids.size() - 1);
  return vertical_ ? vec2(across, along) : vec2(along, across);
}

// Gives each child its minimum length, then splits what is left among the expanding ones by
// stretch ratio. With 300 units, two minimums of 50 and a separation of 10, 190 are left; ratios 1
// and 3 add 47 and 142, and rounding down leaves one unit unused.
void BoxContainer::_layout_children() {
  const auto kids = _placed_children();
  if (kids.empty()) return;
  const float sep = theme_constant("separation");
  const float total = vertical_ ? size().y : size().x;
  const float cross = vertical_ ? size().x : size().y;
  float needed = sep * float(kids.size() - 1);
  float ratio_sum = 0.0f;
  for (Control* c : kids) {
    const vec2 m = c->combined_minimum_size();
    needed += vertical_ ? m.y : m.x;
    const int flags = vertical_ ? c->size_flags_vertical() : c->size_flags_horizontal();
    if (flags & SIZE_EXPAND) ratio_sum += c->stretch_ratio();
  }
  // With too little room nothing shrinks: children keep their minimum and run past the end.
  const float extra = std::max(0.0f, total - needed);
  float pos = 0.0f;
  // Alignment matters only when no child takes up the spare length. Expanding children whose
  // ratios sum to zero also end here, and the same test below avoids a division by zero.
  if (ratio_sum == 0.0f) {
    if (align_ == BoxAlign::CENTER)
      pos = std::floor(extra / 2);
    else if (align_ == BoxAlign::END)
      pos = extra;
  }
  for (Control* c : kids) {
    const vec2 m = c->combined_minimum_size();
    float len = vertical_ ? m.y : m.x;
    const int flags = vertical_ ? c->size_flags_vertical() : c->size_flags_horizontal();
    if ((flags & SIZE_EXPAND) && ratio_sum > 0.0f)
      len += std::floor(extra * c->stretch_ratio() / ratio_sum);
    const Rect2 r = vertical_ ? Rect2{{0.0f, pos}, {cross, len}} : Rect2{{pos, 0.0f}, {len, cross}};
    _fit_child(c, r);
    pos += len + sep;
  }
}

// --- Flow ----------------------------------------------------------------------------------------

float HFlowContainer::_gap(std::string_view name) const {
  return has_theme_constant(name) ? theme_constant(name) : theme_constant("separation");
}

// Places children left to right at their minimum size and starts a new row when the next would
// pass width. With width 100, gaps of 10 and 5, and three children of 40 by 20, the third goes to
// (0, 25) and height becomes 45.
std::vector<Rect2> HFlowContainer::_rows(float width, float& height) const {
  const float across = _gap("h_separation"), down = _gap("v_separation");
  std::vector<Rect2> out;
  float x = 0.0f, y = 0.0f, row = 0.0f;
  for (Control* c : _placed_children()) {
    const vec2 m = c->combined_minimum_size();
    // The x > 0 test keeps a child wider than the container from leaving an empty row before it.
    if (x > 0.0f && x + m.x > width) {
      x = 0.0f;
      y += row + down;
      row = 0.0f;
    }
    out.push_back({{x, y}, m});
    x += m.x + across;
    row = std::max(row, m.y);
  }
  height = out.empty() ? 0.0f : y + row;
  return out;
}

vec2 HFlowContainer::_minimum_size() const {
  float widest = 0.0f, all = 0.0f;
  for (Control* c : _placed_children()) {
    const float w = c->combined_minimum_size().x;
    widest = std::max(widest, w);
    all += w;
  }
  // Before it has a width it asks for one row.
  float height = 0.0f;
  // The extra 1e6 leaves room for the gaps, which the sum of widths does not include.
  _rows(size().x > 0.0f ? size().x : all + 1e6f, height);
  return {widest, height};
}

void HFlowContainer::_layout_children() {
  float height = 0.0f;
  const std::vector<Rect2> rects = _rows(size().x, height);
  const auto kids = _placed_children();
  for (std::size_t i = 0; i < kids.size(); ++i) _fit_child(kids[i], rects[i]);
  // Height depends on width, and the minimum may have been measured at another width. Asking for a
  // new measure lets the parent give the right height; the half-unit tolerance keeps rounding from
  // causing endless layouts.
  if (std::abs(height - combined_minimum_size().y) > 0.5f) invalidate_minimum_size();
}

// --- Grid ----------------------------------------------------------------------------------------

void GridContainer::set_columns(int columns) {
  columns_ = std::max(1, columns);
  invalidate_minimum_size();
}

void GridContainer::_measure(std::vector<float>& widths, std::vector<float>& heights) const {
  const auto kids = _placed_children();
  const int cols = std::max(1, columns_);
  widths.assign(cols, 0.0f);
  // Rounds up, so a partly filled last row counts: 7 children in 3 columns make 3 rows.
  heights.assign((kids.size() + cols - 1) / cols, 0.0f);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const vec2 m = kids[i]->combined_minimum_size();
    widths[i % cols] = std::max(widths[i % cols], m.x);
    heights[i / cols] = std::max(heights[i / cols], m.y);
  }
}

vec2 GridContainer::_minimum_size() const {
  std::vector<float> w, h;
  _measure(w, h);
  const float hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
  vec2 m{0.0f};
  for (float x : w) m.x += x;
  for (float y : h) m.y += y;
  // widths has an entry for every column, even an empty one, so the gaps of unused columns count
  // here as they do in the layout.
  if (w.size() > 1) m.x += hs * float(w.size() - 1);
  if (h.size() > 1) m.y += vs * float(h.size() - 1);
  return m;
}

void GridContainer::_layout_children() {
  const auto kids = _placed_children();
  std::vector<float> w, h;
  _measure(w, h);
  const float hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
  const int cols = std::max(1, columns_);
  // Columns holding a horizontally expanding child share the spare width.
  std::vector<bool> expand(cols, false);
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i]->size_flags_horizontal() & SIZE_EXPAND) expand[i % cols] = true;
  float used = hs * float(cols - 1);
  for (float x : w) used += x;
  const int n_expand = int(std::count(expand.begin(), expand.end(), true));
  if (n_expand > 0) {
    // Expanding columns share equally; stretch ratios play no part. Three columns of 50 with gaps
    // of 10 use 170 of 200, so two expanding columns gain 15 each. Spare height stays below the
    // last row.
    const float spare = std::max(0.0f, size().x - used) / float(n_expand);
    for (int c = 0; c < cols; ++c)
      if (expand[c]) w[c] += std::floor(spare);
  }
  float y = 0.0f;
  for (std::size_t row = 0; row < h.size(); ++row) {
    float x = 0.0f;
    for (int col = 0; col < cols; ++col) {
      const std::size_t i = row * cols + col;
      if (i < kids.size()) _fit_child(kids[i], {{x, y}, {w[col], h[row]}});
      x += w[col] + hs;
    }
    y += h[row] + vs;
  }
}

// --- Margins, centring, panels -------------------------------------------------------------------

void MarginContainer::set_margins(float l, float t, float r, float b) {
  add_theme_constant_override("margin_left", l);
  add_theme_constant_override("margin_top", t);
  add_theme_constant_override("margin_right", r);
  add_theme_constant_override("margin_bottom", b);
}

vec2 MarginContainer::_minimum_size() const {
  vec2 m{0.0f};
  // Children share one rectangle and overlap, so the largest on each axis decides.
  for (Control* c : _placed_children()) m = glm::max(m, c->combined_minimum_size());
  return m + vec2(theme_constant("margin_left") + theme_constant("margin_right"),
                  theme_constant("margin_top") + theme_constant("margin_bottom"));
}

void MarginContainer::_layout_children() {
  const Rect2 r = Rect2{{0, 0}, size()}.grown(
      -theme_constant("margin_left"), -theme_constant("margin_top"),
      -theme_constant("margin_right"), -theme_constant("margin_bottom"));
  for (Control* c : _placed_children()) _fit_child(c, r);
}

vec2 CenterContainer::_minimum_size() const {
  vec2 m{0.0f};
  for (Control* c : _placed_children()) m = glm::max(m, c->combined_minimum_size());
  return m;
}

void CenterContainer::_layout_children() {
  for (Control* c : _placed_children()) {
    const vec2 m = c->combined_minimum_size();
    // Bypasses _fit_child, so size flags have no effect. A child larger than the container gets a
    // negative position and sticks out on both sides.
    c->fit_rect({glm::floor((size() - m) * 0.5f), m});
  }
}

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
  // Replaces the PASS filter that the base constructor has just set.
  set_mouse_filter(MouseFilter::STOP);
}

vec2 PanelContainer::_minimum_size() const {
  vec2 m{0.0f};
  for (Control* c : _placed_children()) m = glm::max(m, c->combined_minimum_size());
  return m + theme_stylebox("panel")->minimum_size();
}

void PanelContainer::_layout_children() {
  const Rect2 r = theme_stylebox("panel")->content_rect({{0, 0}, size()});
  for (Control* c : _placed_children()) _fit_child(c, r);
}

void PanelContainer::_draw(Canvas& canvas) {
  canvas.style(*theme_stylebox("panel"), {{0, 0}, size()});
}

// --- Scrolling -----------------------------------------------------------------------------------

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  // The content is placed at a negative offset and may be larger than the view, so it must be
  // clipped.
  set_clip_contents(true);
  set_mouse_filter(MouseFilter::STOP);
}

// Only the first placed child scrolls; the layout does not place any others.
Control* ScrollContainer::_content() const {
  auto kids = _placed_children();
  return kids.empty() ? nullptr : kids.front();
}

vec2 ScrollContainer::_minimum_size() const {
  const Control* c = _content();
  if (!c) return vec2(0.0f);
  const vec2 m = c->combined_minimum_size() + theme_stylebox("panel")->minimum_size();
  // Height asks for nothing, since the content can scroll; width must fit the content unless that
  // scrolls too.
  return {horizontal_ ? 0.0f : m.x, 0.0f};
}

Rect2 ScrollContainer::_inner() const {
  return theme_stylebox("panel")->content_rect({{0.0f, 0.0f}, size()});
}

vec2 ScrollContainer::max_scroll() const {
  const Control* c = _content();
  if (!c) return vec2(0.0f);
  const vec2 m = glm::max(c->combined_minimum_size() - _inner().size, vec2(0.0f));
  return {m.x, vertical_ ? m.y : 0.0f};
}

void ScrollContainer::set_vertical_enabled(bool on) {
  if (vertical_ == on) return;
  vertical_ = on;
  if (!on) scroll_.y = 0.0f;
  _layout_children();
}

void ScrollContainer::set_scroll_vertical(float v) {
  scroll_.y = std::clamp(v, 0.0f, max_scroll().y);
  _layout_children();
}

void ScrollContainer::set_scroll_horizontal(float v) {
  scroll_.x = horizontal_ ? std::clamp(v, 0.0f, max_scroll().x) : 0.0f;
  _layout_children();
}

void ScrollContainer::_layout_children() {
  Control* c = _content();
  if (!c) return;
  const vec2 m = c->combined_minimum_size();
  // Clamped again here because the content may have shrunk or the view grown since the last
  // scroll.
  scroll_ = glm::clamp(scroll_, vec2(0.0f), max_scroll());
  const Rect2 inner = _inner();
  // On a scrolling axis the content gets at least the view's size, so short content still fills
  // it.
  const vec2 s{horizontal_ ? std::max(m.x, inner.size.x) : inner.size.x,
               vertical_ ? std::max(m.y, inner.size.y) : inner.size.y};
  c->fit_rect({inner.position - scroll_, s});
}

// Scrolls by just the distance the control sticks out: with a view from 100 to 400 and a control
// from 380 to 430, scroll_.y grows by 30. A control already inside causes no scroll.
void ScrollContainer::ensure_visible(const Control* d) {
  if (!d) return;
  const Rect2 r = d->global_rect();
  const Rect2 me = global_rect();
  if (r.position.y < me.position.y)
    set_scroll_vertical(scroll_.y - (me.position.y - r.position.y));
  else if (r.end().y > me.end().y)
    set_scroll_vertical(scroll_.y + (r.end().y - me.end().y));
  if (!horizontal_) return;
  const Rect2 h = d->global_rect();
  if (h.position.x < me.position.x)
    set_scroll_horizontal(scroll_.x - (me.position.x - h.position.x));
  else if (h.end().x > me.end().x)
    set_scroll_horizontal(scroll_.x + (h.end().x - me.end().x));
}

void ScrollContainer::reveal(const Control* control) {
  if (!control) return;
  // Works from the innermost container outward. Each step reads the control's global rectangle
  // afresh, so an outer container sees where the inner one has moved it.
  for (Control* c = control->parent_control(); c; c = c->parent_control())
    if (auto* scroll = dynamic_cast<ScrollContainer*>(c)) scroll->ensure_visible(control);
}

void ScrollContainer::_draw(Canvas& canvas) {
  canvas.style(*theme_stylebox("panel"), {{0.0f, 0.0f}, size()});
  const vec2 ms = max_scroll();
  // Also guards the division by ms.y below.
  if (ms.y <= 0.0f) return;
  const float track = size().y;
  // The bar's share of the track is the view's share of the content, but at least 24 units. With a
  // height of 300 and 200 to scroll it is 180 long, and at scroll 100 it starts at 60.
  const float bar = std::max(24.0f, track * size().y / (size().y + ms.y));
  const float y = (track - bar) * scroll_.y / ms.y;
  RectStyle s;
  s.fill = theme_color("bar_color");
  s.corner_radius = 3.0f;
  canvas.rect({{size().x - 6.0f, y}, {4.0f, bar}}, s);
}

void ScrollContainer::_gui_input(InputEvent& e) {
  if (e.type == InputType::MOUSE_BUTTON && e.pressed) {
    if (vertical_ && (e.button == MOUSE_BUTTON_WHEEL_UP || e.button == MOUSE_BUTTON_WHEEL_DOWN)) {
      // A missing or negative factor counts as one full step of 48; a factor of 0.5 moves 24.
      const float step = 48.0f * (e.factor > 0 ? e.factor : 1.0f);
      set_scroll_vertical(scroll_.y + (e.button == MOUSE_BUTTON_WHEEL_DOWN ? step : -step));
      accept_event();
      return;
    }
    // The strip that takes the press is 12 units wide, more than the 4-unit bar, so it is easier
    // to hit.
    if (e.button == MOUSE_BUTTON_LEFT && e.position.x >= size().x - 12.0f && max_scroll().y > 0) {
      dragging_bar_ = true;
      accept_event();
    }
  } else if (e.type == InputType::MOUSE_BUTTON && !e.pressed && e.button == MOUSE_BUTTON_LEFT) {
    dragging_bar_ = false;
  } else if (e.type == InputType::MOUSE_MOTION && dragging_bar_) {
    // Turns pointer travel into content travel. With a height of 300 and 200 to scroll, the ratio
    // is 500 / 300, so 120 units of drag cover the full 200.
    const float ratio = (size().y + max_scroll().y) / std::max(1.0f, size().y);
    set_scroll_vertical(scroll_.y + e.relative.y * ratio);
    accept_event();
  }
}

}  // namespace engine::ui
