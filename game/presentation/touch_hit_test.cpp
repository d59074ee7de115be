// What lies under a finger: the topmost element, interactive elements, the list a drag scrolls,
// the scroll arithmetic with its fling, and where the touch stick may start.
#include <cmath>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/slider.hpp"
#include "game/presentation/touch_controls.hpp"
#include "game/presentation/touch_marks.hpp"

namespace game {

using engine::Node;
using engine::ui::Control;
using engine::ui::ScrollContainer;

namespace {

// Finds what lies at a canvas point by walking the scene tree from its root, and turns finger
// movement into scroll offsets. The walk for the topmost element keeps one best candidate,
// compared by layer first and then by order; that element is where the search for a scrollable
// container starts. Drags and the fling after them share one scroll step, and the caller keeps its
// sub-pixel remainder between calls.
struct Candidate {
  Control* control = nullptr;
  int layer = 0;
  int order = 0;
};

bool is_interactive(const Control* c) {
  return dynamic_cast<const engine::ui::BaseButton*>(c) ||
         dynamic_cast<const engine::ui::Slider*>(c) ||
         dynamic_cast<const engine::ui::LineEdit*>(c) || dynamic_cast<const SizeToggle*>(c);
}

}  // namespace

bool TouchControls::popup_visible() const {
  const engine::ui::Gui* g = gui();
  return g && g->has_popup();
}

// Null when the parent is no CanvasLayer; the walks' comparison with it then matches no node.
engine::ui::CanvasLayer* TouchControls::overlay_layer() const {
  return dynamic_cast<engine::ui::CanvasLayer*>(parent());
}

Control* TouchControls::_top_control_at(glm::vec2 point) const {
  if (!is_inside_tree()) return nullptr;
  const Node* own_layer = overlay_layer();
  Candidate best;
  // Our toolkit has no per-item draw order; top-level items (popups, previews) are drawn above
  // their layer's others, so they count as one order higher.
  const auto walk = [&](auto&& self, Node* n, int layer, int order) -> void {
    if (n == this || n == own_layer || n == silk_layer_) return;
    if (auto* l = dynamic_cast<engine::ui::CanvasLayer*>(n)) {
      if (!l->visible()) return;
      for (std::size_t i = 0; i < n->child_count(); ++i) self(self, n->child(i), l->layer(), 0);
      return;
    }
    if (auto* c = dynamic_cast<Control*>(n)) {
      if (!c->visible()) return;
      const int mine = c->top_level() ? order + 1 : order;
      // Disabled input rules out the whole subtree, even though it is visible.
      if (!c->input_enabled()) return;
      const engine::ui::Rect2 r = c->global_drawn_rect();
      const glm::vec2 local = point - r.position;
      const bool inside = r.has_point(point);
      // Children of a clipping element cannot be hit outside its rectangle. Without clipping they
      // are still tested, since a child may reach beyond its parent.
      if (c->clip_contents() && !inside) return;
      if (inside && c->mouse_filter() != engine::ui::MouseFilter::IGNORE && c->has_point(local)) {
        // On equal layer and order the element visited later wins, so a child beats its parent and
        // a later sibling an earlier one. Layer 1 with order 0 beats layer 0 with order 1.
        const bool wins = !best.control || layer > best.layer ||
                          (layer == best.layer && mine >= best.order);
        if (wins) best = {c, layer, mine};
      }
      for (std::size_t i = 0; i < n->child_count(); ++i) self(self, n->child(i), layer, mine);
      return;
    }
    for (std::size_t i = 0; i < n->child_count(); ++i) self(self, n->child(i), layer, order);
  };
  walk(walk, tree()->root(), 0, 0);
  return best.control;
}

// Asks whether an interactive element lies here, not whether it is on top: a button covered by a
// panel still counts.
bool TouchControls::_hits_interactive_ui(glm::vec2 point) const {
  if (!is_inside_tree()) return false;
  const Node* own_layer = overlay_layer();
  bool hit = false;
  const auto walk = [&](auto&& self, Node* n) -> void {
    if (hit || n == this || n == own_layer) return;
    if (auto* c = dynamic_cast<Control*>(n)) {
      if (!c->visible()) return;
      if (c->mouse_filter() != engine::ui::MouseFilter::IGNORE &&
          c->global_rect().has_point(point) && is_interactive(c)) {
        hit = true;
        return;
      }
    }
    for (std::size_t i = 0; i < n->child_count(); ++i) self(self, n->child(i));
  };
  walk(walk, tree()->root());
  return hit;
}

glm::vec2 TouchControls::scroll_range(const ScrollContainer& container) {
  const glm::vec2 most = container.max_scroll();
  return {container.horizontal_enabled() ? most.x : 0.0f, most.y};
}

ScrollContainer* TouchControls::_find_scroll_target(glm::vec2 point, Control* element) const {
  if (popup_visible() || !element) return nullptr;
  if (const auto* grid = dynamic_cast<const TouchItemArea*>(element)) {
    const glm::vec2 local = point - element->global_drawn_rect().position;
    if (grid->piece_at(local) || grid->touch_tool() == TouchItemArea::GROUP_SELECTION_TOOL)
      return nullptr;
  }
  // The innermost container with something to scroll wins; a list that fits its box is passed over
  // for an outer one. A slider on the way up ends the search, so that it keeps the drag.
  for (Control* c = element; c; c = c->parent_control()) {
    if (dynamic_cast<engine::ui::Slider*>(c)) return nullptr;
    if (auto* scroll = dynamic_cast<ScrollContainer*>(c)) {
      const glm::vec2 range = scroll_range(*scroll);
      if (range.x > 0.5f || range.y > 0.5f) return scroll;
    }
  }
  return nullptr;
}

glm::vec2 TouchControls::_apply_scroll_delta(ScrollContainer& container, glm::vec2 delta,
                                             glm::vec2 acc) {
  const glm::vec2 range = scroll_range(container);
  for (int axis = 0; axis < 2; ++axis) {
    if (range[axis] <= 0.5f) {
      acc[axis] = 0.0f;
      continue;
    }
    // The offset runs against the finger and moves in whole pixels. A delta of -2.6 scrolls by 2
    // and keeps 0.6; a further -0.5 makes 1.1, scrolls by 1 and keeps 0.1.
    acc[axis] -= delta[axis];
    const float whole = std::trunc(acc[axis]);
    acc[axis] -= whole;
    const float old = axis == 0 ? container.scroll_horizontal() : container.scroll_vertical();
    // Rounding up lets whole steps reach a fractional end: a range of 10.4 allows an offset of 11.
    const float next = std::clamp(old + whole, 0.0f, std::ceil(range[axis]));
    if (axis == 0) {
      container.set_scroll_horizontal(next);
    } else {
      container.set_scroll_vertical(next);
    }
    // At an end the rest is dropped; a sub-pixel remainder is kept for the next delta.
    if (whole != 0.0f && next == old) acc[axis] = 0.0f;
  }
  return acc;
}

void TouchControls::_step_scroll_inertia(double dt) {
  auto* target = dynamic_cast<ScrollContainer*>(fling_.target.get());
  if (!target) {
    fling_ = Fling{};
    return;
  }
  if (scroll_.finger >= 0 || !target->is_visible_in_tree() ||
      glm::length(fling_.velocity) < FLING_STOP_SPEED) {
    fling_ = Fling{};
    return;
  }
  const glm::vec2 before{target->scroll_horizontal(), target->scroll_vertical()};
  fling_.accumulator =
      _apply_scroll_delta(*target, -fling_.velocity * float(dt), fling_.accumulator);
  const glm::vec2 after{target->scroll_horizontal(), target->scroll_vertical()};
  // An unchanged offset alone does not mean the end was reached, as a slow fling needs several
  // frames per pixel. Only when the remainder is gone too is this axis stopped; the other one may
  // glide on.
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(fling_.velocity[axis]) > 1.0f && after[axis] == before[axis] &&
        std::fabs(fling_.accumulator[axis]) < 0.01f)
      fling_.velocity[axis] = 0.0f;
  }
  // Exponential decay makes the slowdown independent of the frame rate: speed halves about every
  // 0.107 s, so a fling at 2400 falls below the stop speed of 18 after roughly 0.75 s.
  fling_.velocity *= float(std::exp(-FLING_DECAY * dt));
}

bool TouchControls::_can_spawn_stick(glm::vec2 p) const {
  if (!show_touch_stick_ || menu_only_ || stick_finger_ >= 0 || popup_visible()) return false;
  const engine::ui::Rect2& s = safe_bounds_;
  if (!s.has_point(p) || _hits_interactive_ui(p)) return false;
  const glm::vec2 bottom_left{s.position.x, s.end().y};
  if (touch_mode_ == BUILD) {
    return p.x <= bottom_left.x + 240.0f && p.y >= bottom_left.y - 240.0f;
  }
  if (touch_mode_ == EXPEDITION) return p.x <= s.position.x + 0.52f * s.size.x;
  // In a safe rectangle of 1000 by 500 at the origin, this admits x up to 300 and y from 300 down
  // to the bottom edge.
  return p.x <= bottom_left.x + 0.3f * s.size.x && p.y >= bottom_left.y - 0.4f * s.size.y;
}

}  // namespace game
