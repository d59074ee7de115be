// SafeArea: the part of the view free of notches and rounded corners, as an interface element
// that covers exactly that part, and the reading the touch layer keeps its controls inside.
#pragma once

#include <optional>

#include "engine/ui/control.hpp"

namespace engine::ui {
class Gui;
}

namespace game {

class SafeArea : public engine::ui::Control {
 public:
  static constexpr double REFRESH_SECONDS = 0.25;

  SafeArea();

  // The display's safe area in window pixels, where the platform reports one (Android; a
  // simulated one for previews and tests). None elsewhere: the whole view is safe.
  static void set_display_safe_area(std::optional<engine::ui::Rect2> window_pixels);
  static const std::optional<engine::ui::Rect2>& display_safe_area();
  static bool reports_safe_area() { return display_safe_area().has_value(); }

  // The view's visible rectangle in its own (viewport) coordinates.
  static engine::ui::Rect2 visible_rect(const engine::ui::Gui& viewport);
  // The safe rectangle in viewport coordinates: the display's safe area where it reports one,
  // else the visible rectangle.
  static engine::ui::Rect2 read(const engine::ui::Gui& viewport);
  // `screen` (window pixels) mapped into viewport coordinates and intersected with the visible
  // rectangle; the whole visible rectangle when they do not overlap.
  static engine::ui::Rect2 viewport_area(const engine::ui::Gui& viewport, engine::ui::Rect2 screen);
  // Loosely equal: within a hundredth of a unit on every edge.
  static bool same_rect(const engine::ui::Rect2& a, const engine::ui::Rect2& b);

  // Fits the element to the safe rectangle read now.
  void refresh();
  // Anchored to the whole view, with offsets that make it cover exactly `area`.
  void fit_area(engine::ui::Rect2 area);
  double refresh_in() const { return refresh_in_; }

 protected:
  void _enter_tree() override;
  void _process(double dt) override;

 private:
  double refresh_in_ = 0.0;
  engine::ui::vec2 seen_size_{-1.0f};
};

}  // namespace game
