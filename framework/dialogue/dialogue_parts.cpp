// Drawing of the dialogue box's parts and the choice buttons' input filter.
#include "framework/dialogue/dialogue_parts.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_layout.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/ui_actions.hpp"
#include "framework/settings/host_platform.hpp"

namespace framework {

using engine::ui::Rect2;
using engine::ui::vec2;

void BubbleShadow::draw(engine::ui::Canvas& canvas, vec2 size) const {
  // The inset below takes 4 px off each dimension, so tiny owners are skipped.
  if (size.x <= 8.0f || size.y <= 8.0f) return;
  engine::ui::StyleBox box;
  // Only the shadow is wanted; the owner paints its own surface afterwards.
  box.draw_center = false;
  box.corner_radius = radius;
  box.shadow_color = {0.0f, 0.0f, 0.0f, opacity};
  box.shadow_size = spread;
  box.shadow_offset = {0.0f, drop};
  canvas.style(box, {{2.0f, 2.0f}, size - vec2(4.0f)});
}

PaperSheet::PaperSheet(std::string name) : Control(std::move(name)) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void PaperSheet::_draw(engine::ui::Canvas& canvas) {
  if (style) canvas.style(*style, {{0, 0}, size()});
  // An empty grain size would also keep the tiling loops below from advancing.
  if (!grain || grain.size.x <= 0 || grain.size.y <= 0) return;
  const Rect2 area{{4.0f, 4.0f}, size() - vec2(8.0f)};
  if (area.size.x <= 0 || area.size.y <= 0) return;
  // Tiles are drawn whole, so the last row and column overrun the area and are cut here: 100 px
  // tiles over 250 px need three, the third half hidden.
  canvas.push_clip(area);
  const engine::Color tint{1.0f, 1.0f, 1.0f, 0.85f};
  for (float y = area.position.y; y < area.end().y; y += grain.size.y)
    for (float x = area.position.x; x < area.end().x; x += grain.size.x)
      canvas.texture({{x, y}, grain.size}, grain.id, grain.uv, tint);
  canvas.pop_clip();
}

SpeechCard::SpeechCard(std::string name) : Control(std::move(name)) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void SpeechCard::_draw(engine::ui::Canvas& canvas) {
  // Cards taller than 60 px get 34 px shadow corners, lower ones 12, and the shadow is painted
  // before the style so that it stays underneath.
  BubbleShadow shadow{size().y > 60.0f ? 34.0f : 12.0f, 14.0f, 5.0f, 0.28f};
  shadow.draw(canvas, size());
  if (style) canvas.style(*style, {{0, 0}, size()});
}

Backdrop::Backdrop(std::string name) : Control(std::move(name)) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void Backdrop::_draw(engine::ui::Canvas& canvas) {
  // Android phones get the plain dim: a full-screen read-back costs too much there.
  if (host_platform() == HostPlatform::ANDROID) {
    canvas.rect({{0, 0}, size()}, DIM);
    return;
  }
  // The blur goes straight to the draw list, so the local rectangle is first moved by the canvas
  // origin.
  const Rect2 r = Rect2{{0, 0}, size()}.moved(canvas.origin());
  canvas.list().add_backdrop_blur(r.to_rect(), BLUR_RADIUS, WASH, DIM);
}

ChoiceButton::ChoiceButton(DialogueBox* box, std::string id, std::string text)
    : Button("Choice", std::move(text)), box_(box), id_(std::move(id)) {
  // Choice texts arrive ready to show, so a text that happens to match a translation key must not
  // be replaced.
  set_auto_translate(false);
}

void ChoiceButton::_draw(engine::ui::Canvas& canvas) {
  // Drawn first, so the button's face covers the shadow's inner part.
  BubbleShadow{}.draw(canvas, size());
  Button::_draw(canvas);
}

// Offers a left press or an accept press to the box before the button sees it. If _choice_trigger
// returns true, the event is consumed and no choice is pressed; otherwise it goes on to Button. A
// disabled button does not ask the box.
void ChoiceButton::_gui_input(engine::InputEvent& e) {
  const bool left_press = e.type == engine::InputType::MOUSE_BUTTON &&
                          e.button == engine::MOUSE_BUTTON_LEFT && e.pressed;
  if ((left_press || is_accept_press(e)) && !disabled() && box_ && box_->_choice_trigger()) {
    accept_event();
    return;
  }
  Button::_gui_input(e);
}

float wrapped_text_height(const engine::ui::Label& label, float width) {
  const engine::Font* font = label.theme_font();
  if (!font) return 0.0f;
  const float outline = label.theme_constant("outline_size");
  // An empty label still counts as one line, without the outline.
  if (label.text().empty()) return font->line_height();
  const auto lines = engine::ui::break_lines(label.shown_text(), *font, width);
  const float spacing = label.theme_constant("line_spacing");
  // There is one gap fewer than lines: three lines of 20 px with a spacing of 4 make 68, and an
  // outline of 1 makes 70.
  const float h = lines.size() * font->line_height() + (lines.size() - 1) * spacing;
  return std::ceil(h + outline * 2);
}

}  // namespace framework
