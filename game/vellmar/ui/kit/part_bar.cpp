/*
 * Draws a fixed fraction as two stacked rounded rectangles, the fill over a full-width track; the
 * fraction is set at construction and has no setter.
 */
#include "game/vellmar/ui/kit/part_bar.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"

namespace vellmar {

PartBar::PartBar(std::string name, double part, float height, float radius)
    : Control(std::move(name)), part_(std::clamp(part, 0.0, 1.0)), radius_(radius) {
  set_custom_minimum_size({0, height});
  set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void PartBar::_draw(engine::ui::Canvas& c) {
  const engine::ui::vec2 s = size();
  c.rect({{0, 0}, s}, engine::RectStyle{engine::Color::rgb8(0xE2D6BD), radius_});
  // At 200 wide, a part of 0.25 fills 50; zero draws the track alone.
  if (part_ > 0.0)
    c.rect({{0, 0}, {float(s.x * part_), s.y}},
           engine::RectStyle{engine::Color::rgb8(0x5B9666), radius_});
}

}  // namespace vellmar
