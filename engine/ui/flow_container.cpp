// Wrapping rows and the scroll area that follows the focus.
#include "engine/ui/flow_container.hpp"

#include <algorithm>

#include "engine/ui/gui.hpp"

namespace engine::ui {

FlowContainer::FlowContainer(std::string name) : Container(std::move(name)) {}

void FlowContainer::set_separation(float across, float down) {
  across_ = across;
  down_ = down;
  invalidate_minimum_size();
}

float FlowContainer::_flow(float width, bool apply, int* lines) const {
  float x = 0.0f, y = 0.0f, line_height = 0.0f;
  int count = 0;
  std::vector<std::pair<Control*, vec2>> line;
  auto finish = [&] {
    if (line.empty()) return;
    if (apply) {
      float cx = 0.0f;
      for (auto& [c, m] : line) {
        _fit_child(c, {{cx, y}, {m.x, line_height}});
        cx += m.x + across_;
      }
    }
    y += line_height + down_;
    line.clear();
    line_height = 0.0f;
    x = 0.0f;
    ++count;
  };
  for (Control* c : _placed_children()) {
    const vec2 m = c->combined_minimum_size();
    if (!line.empty() && x + m.x > width) finish();
    line.emplace_back(c, m);
    x += m.x + across_;
    line_height = std::max(line_height, m.y);
  }
  finish();
  if (lines) *lines = count;
  return count ? y - down_ : 0.0f;
}

vec2 FlowContainer::_minimum_size() const {
  float widest = 0.0f;
  for (Control* c : _placed_children()) widest = std::max(widest, c->combined_minimum_size().x);
  // Before the first layout the width is unknown: measure as one column would need.
  const float width = size().x > 0.0f ? std::max(size().x, widest) : widest;
  return {widest, _flow(width, false, nullptr)};
}

void FlowContainer::_layout_children() {
  const float before = _flow(size().x, false, nullptr);
  _flow(size().x, true, &lines_);
  // The height follows the width, so a new width may change what the parent must give.
  if (before != size().y) invalidate_minimum_size();
}

void FollowScrollContainer::_enter_tree() {
  ScrollContainer::_enter_tree();
  Gui* g = gui();
  if (!g) return;
  focus_ = g->focus_changed.connect(tracker(), [this](Control* focused) {
    if (focused && is_ancestor_of(focused) && focused->is_visible_in_tree())
      ensure_visible(focused);
  });
}

void FollowScrollContainer::_exit_tree() {
  focus_.disconnect();
  ScrollContainer::_exit_tree();
}

}  // namespace engine::ui
