// Drawing the colour chips of the look screens.
#include "game/vellmar/characters/creator/swatch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "engine/ui/color_picker.hpp"
#include "engine/ui/gestures.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

// Turns a button into a colour chip: mount blanks the button's own face and adds a Swatch
// stretched over it, and _draw paints that child from its colours, wheel flag and selected state.
// The chip ignores the mouse, so clicks are left to the button. Discs are painted from the largest
// inwards, each covering the middle of the one before, so the order of the draw calls is what
// leaves the rings visible.
Swatch::Swatch() : Control("Swatch") { set_mouse_filter(engine::ui::MouseFilter::IGNORE); }

Swatch* Swatch::mount(engine::ui::Button* button, std::vector<Color> colors, bool active,
                      bool wheel) {
  if (!button) return nullptr;
  Color own = button->self_modulate();
  own.a = 0.0f;
  button->set_self_modulate(own);
  const auto empty = engine::ui::make_style(engine::ui::StyleBox{.draw_center = false});
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "focus"})
    button->add_theme_stylebox_override(state, empty);
  button->set_focus_mode(engine::ui::FocusMode::ALL);
  button->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  auto chip = std::make_unique<Swatch>();
  chip->colors = std::move(colors);
  chip->wheel = wheel;
  chip->set_selected(active);
  chip->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // The button owns the chip from here on; the returned pointer is only a handle for changing it
  // later.
  return button->add_child(std::move(chip));
}

float Swatch::radius_for(vec2 size) {
  return std::min(18.0f, std::min(size.x, size.y) * 0.5f - 2.0f);
}

void Swatch::_draw(engine::ui::Canvas& canvas) {
  const float radius = radius_for(size());
  // The empty check also guards the reads of colors[0] below.
  if (radius < 3.0f || colors.empty()) return;
  const vec2 c = size() * 0.5f;
  // The chip has no face of its own, so the focus shows as a ring around it.
  if (auto* owner = dynamic_cast<engine::ui::Control*>(parent()); owner && owner->has_focus())
    canvas.ring(c, radius + 2.0f, 2.0f, Color::rgb8(0xA17744));
  canvas.disc(c, radius, selected_ ? SELECTED_RING : RING);
  // The paper gap is 1.3 wide either way (3.0 - 1.7 or 2.0 - 0.7); only the outer ring grows, from
  // 0.7 to 1.7.
  canvas.disc(c, radius - (selected_ ? 1.7f : 0.7f), PAPER);
  const float r = radius - (selected_ ? 3.0f : 2.0f);
  canvas.disc(c, r, colors[0]);
  if (wheel) {
    // Each sector is a 36th of the turn and of the hue range. fmod wraps the last hues: i = 35
    // gives 0.07 + 0.972 = 1.042, so 0.042.
    for (int i = 0; i < 36; ++i) {
      const float hue = std::fmod(0.07f + float(i) / 36.0f, 1.0f);
      const Color h = engine::ui::from_hsv({hue, 0.48f, 0.83f});
      engine::ui::soft_fan(canvas, c, engine::ui::sector_arc(c, r, i / 36.0f, (i + 1) / 36.0f), h);
    }
    // Covers the inner part of the fans, leaving the hues as a band around the first colour.
    canvas.disc(c, 0.62f * r, colors[0]);
    // The dropper: its tip low on the left, its bulb up on the right, a drop under the tip.
    auto at = [&](float x, float y) { return c + vec2(x * r, y * r); };
    const vec2 tip = at(-0.36f, 0.35f), bulb = at(0.3f, -0.31f);
    canvas.polyline({tip, bulb}, PAPER, 0.4f * r);
    canvas.polyline({tip, bulb}, DROPPER, 0.21f * r);
    canvas.disc(bulb, 0.21f * r, DROPPER);
    canvas.disc(at(-0.44f, 0.46f), 0.09f * r, DROPPER);
    return;
  }
  if (colors.size() >= 4) {
    // Fractions of a turn that bound the fans of colours 1 to 3, which take 0.28, 0.17 and 0.09 of
    // the circle. The remaining 0.46 keeps the disc of colour 0. With two or three colours only
    // the first is shown.
    const float cuts[4] = {0.46f, 0.74f, 0.91f, 1.0f};
    for (int s = 0; s < 3; ++s)
      engine::ui::soft_fan(canvas, c, engine::ui::sector_arc(c, r, cuts[s], cuts[s + 1]),
                           colors[std::size_t(s) + 1]);
  }
}

}  // namespace vellmar
