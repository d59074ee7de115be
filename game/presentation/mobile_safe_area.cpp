// Reading the display's safe area into viewport coordinates, and the element that follows it.
#include "game/presentation/mobile_safe_area.hpp"

#include <cmath>

#include "engine/ui/gui.hpp"

namespace game {

using engine::ui::Rect2;
using engine::ui::vec2;

namespace {
// Maps the display's safe area from window pixels to viewport coordinates and keeps a control
// fitted to it. One process-wide optional holds the reported area, so every SafeArea element reads
// the same value. While it is set, a change of canvas size or a run-out timer leads to refresh,
// which reads the rectangle and passes it to fit_area as offsets.
std::optional<Rect2>& display_area() {
  static std::optional<Rect2> area;
  return area;
}
}  // namespace

SafeArea::SafeArea() : Control("SafeArea") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

void SafeArea::set_display_safe_area(std::optional<Rect2> window_pixels) {
  display_area() = window_pixels;
}

const std::optional<Rect2>& SafeArea::display_safe_area() { return display_area(); }

Rect2 SafeArea::visible_rect(const engine::ui::Gui& viewport) {
  return {vec2(0.0f), viewport.canvas_size()};
}

Rect2 SafeArea::read(const engine::ui::Gui& viewport) {
  if (const auto& area = display_area()) return viewport_area(viewport, *area);
  return visible_rect(viewport);
}

Rect2 SafeArea::viewport_area(const engine::ui::Gui& viewport, Rect2 screen) {
  const Rect2 visible = visible_rect(viewport);
  const vec2 a = viewport.to_canvas(screen.position);
  const vec2 b = viewport.to_canvas(screen.end());
  const Rect2 mapped = Rect2{a, b - a}.intersection(visible);
  if (mapped.size.x <= 0.0f || mapped.size.y <= 0.0f) return visible;
  return mapped;
}

bool SafeArea::same_rect(const Rect2& a, const Rect2& b) {
  const auto near = [](float x, float y) { return std::fabs(x - y) < 0.01f; };
  return near(a.position.x, b.position.x) && near(a.position.y, b.position.y) &&
         near(a.size.x, b.size.x) && near(a.size.y, b.size.y);
}

void SafeArea::_enter_tree() {
  Control::_enter_tree();
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // No real canvas has a negative size, so the first _process with a Gui fits again, even if none
  // was there for the refresh below.
  seen_size_ = vec2(-1.0f);
  refresh_in_ = 0.0;
  if (reports_safe_area()) refresh();
}

void SafeArea::_process(double dt) {
  if (!reports_safe_area()) return;
  if (const engine::ui::Gui* g = gui(); g && g->canvas_size() != seen_size_) {
    seen_size_ = g->canvas_size();
    refresh();
  }
  // The timer catches a changed safe area that leaves the canvas size as it was.
  refresh_in_ -= dt;
  if (refresh_in_ <= 0.0) {
    refresh_in_ = REFRESH_SECONDS;
    refresh();
  }
}

void SafeArea::refresh() {
  if (const engine::ui::Gui* g = gui()) fit_area(read(*g));
}

void SafeArea::fit_area(Rect2 area) {
  const engine::ui::Gui* g = gui();
  // Without a Gui the area's own end stands in for the view, which makes the right and bottom
  // offsets zero.
  const vec2 view = g ? g->canvas_size() : area.end();
  set_anchors_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_offset(engine::ui::SIDE_LEFT, area.position.x);
  set_offset(engine::ui::SIDE_TOP, area.position.y);
  // Right and bottom offsets count from the far edges, so they are negative for an inset: an area
  // ending at 760 in a view 800 wide gives -40.
  set_offset(engine::ui::SIDE_RIGHT, area.end().x - view.x);
  set_offset(engine::ui::SIDE_BOTTOM, area.end().y - view.y);
}

}  // namespace game
