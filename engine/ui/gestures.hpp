// Two-finger pinch as a zoom gesture, and the soft-edged fan drawn controls build sectors from.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/render/types.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/geometry.hpp"

namespace engine::ui {

// Follows the fingers on the screen; while exactly two are down, each drag answers the factor
// by which their distance grew since the previous event (above 1 spreading, below 1 pinching).
class PinchGesture {
 public:
  // The pinch factor this event makes, or nothing (one finger, a touch going down or up).
  std::optional<float> feed(const InputEvent& event);
  int fingers() const { return int(points_.size()); }
  void reset() { points_.clear(); }

 private:
  float _spread() const;
  std::map<int, vec2> points_;
};

// A filled fan: the triangles from `centre` to each pair of neighbouring `arc` points, with a
// one-pixel feather outside the arc so its curved edge reads smooth.
void soft_fan(Canvas& canvas, vec2 centre, const std::vector<vec2>& arc, Color color);

// The arc points of a sector of the circle, from fraction `from` to `to` of a turn clockwise
// from the top: ceil(72 x (to - from)) + 1 points.
std::vector<vec2> sector_arc(vec2 centre, float radius, float from, float to);

}  // namespace engine::ui
