// Marks interface elements carry for the touch layer: raw touches, long-press inspection, and
// what the layer asks of item grids and resizable panels.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

namespace engine {
struct InputEvent;
namespace ui {
class Control;
}
}  // namespace engine

namespace game {

// Receives every touch and drag of a finger that started on the element, in local coordinates.
using DirectTouch = std::function<void(engine::InputEvent&)>;
// Shows details of what lies at a local point after a long press; true when it showed something.
using InspectItem = std::function<bool(glm::vec2)>;
// Hides what InspectItem showed.
using DismissItem = std::function<void()>;

void set_direct_touch(engine::ui::Control& element, DirectTouch fn);
void set_inspect_item(engine::ui::Control& element, InspectItem fn);
void set_dismiss_item(engine::ui::Control& element, DismissItem fn);
// The element's mark, or nullptr.
const DirectTouch* direct_touch(const engine::ui::Control& element);
const InspectItem* inspect_item(const engine::ui::Control& element);
const DismissItem* dismiss_item(const engine::ui::Control& element);

// An item grid: a finger on one of its pieces, or any finger while its group-selection tool is on,
// is the grid's own and never scrolls the list around it.
class TouchItemArea {
 public:
  static constexpr int GROUP_SELECTION_TOOL = 3;
  virtual ~TouchItemArea() = default;
  // True when an item lies at the local point.
  virtual bool piece_at(glm::vec2 local) const = 0;
  virtual int touch_tool() const { return 0; }
};

// An element that grows and shrinks on a tap (the expedition's minimap): it counts as interactive.
class SizeToggle {
 public:
  virtual ~SizeToggle() = default;
  virtual void toggle_size() = 0;
};

}  // namespace game
