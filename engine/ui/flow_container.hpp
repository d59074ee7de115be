// Wrapping rows and focus-following scrolls: the row container that breaks its children onto new
// lines as its width runs out, and the scroll area that keeps the focused descendant in view.
#pragma once

#include "engine/ui/containers.hpp"

namespace engine::ui {

// Lays its children left to right at their minimum sizes, starting a new line when the next one
// would pass the right edge; "h_separation" between children of a line, "v_separation" between
// lines. Its minimum height is that of the lines at its current width.
class FlowContainer : public Container {
 public:
  explicit FlowContainer(std::string name = {});
  std::vector<std::string_view> theme_types() const override { return {"FlowContainer"}; }
  void set_separation(float across, float down);
  // The number of lines at the current width (after a layout).
  int line_count() const { return lines_; }

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;

 private:
  // Places (when `apply`) the children at `width`; answers the height of the lines.
  float _flow(float width, bool apply, int* lines) const;
  float across_ = 4.0f, down_ = 4.0f;
  int lines_ = 0;
};

// A scroll area that, while it is in a tree, scrolls each newly focused descendant into view.
class FollowScrollContainer : public ScrollContainer {
 public:
  explicit FollowScrollContainer(std::string name = {}) : ScrollContainer(std::move(name)) {}

 protected:
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  Connection focus_;
};

}  // namespace engine::ui
