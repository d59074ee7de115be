// The dialogue styles of the style kit: flat paper, ink and amber until its painted frames exist.
#include "game/vellmar/ui/hud_art.hpp"

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"

namespace vellmar {

namespace {

using engine::Color;
using engine::ui::StyleBox;
using engine::ui::StyleBoxRef;

StyleBoxRef frame(Color fill, float border, Color edge, float radius, float l, float t, float r,
                  float b) {
  StyleBox box;
  box.bg_color = fill;
  box.border_width = border;
  box.border_color = edge;
  box.corner_radius = radius;
  box.content_margin = {l, t, r, b};
  return engine::ui::make_style(box);
}

constexpr Color PAPER = Color::rgb8(0xF3E9D2);
constexpr Color PAPER_EDGE = Color::rgb8(0xB59A6A);
constexpr Color AMBER = Color::rgb8(0xEBCD94);
constexpr Color AMBER_EDGE = Color::rgb8(0xC9A468);
constexpr Color FOCUS = Color::rgb8(0xA17744);
constexpr Color PLAQUE = Color::rgb8(0x8E3B2F);
constexpr Color BUBBLE{0.243f, 0.208f, 0.196f, 0.94f};  // INK, a little translucent

}  // namespace

framework::DialogueStyles HudArt::dialogue_styles() {
  framework::DialogueStyles s;
  s.paper = frame(PAPER, 2, PAPER_EDGE, 6, 0, 0, 0, 0);
  s.card = frame(BUBBLE, 2, Color::rgb8(0x2A2320), 18, 36, 24, 36, 24);
  s.compact_card = frame(Color::rgb8(0xF7F0DE), 2, PAPER_EDGE, 8, 16, 13, 16, 13);
  s.name = frame(PLAQUE, 1, Color::rgb8(0x5E241B), 4, 20, 5, 20, 5);
  s.ink = INK;
  s.featured_ink = PEARL;
  s.primary = frame(AMBER, 1, AMBER_EDGE, 8, 14, 6, 14, 6);
  s.normal = frame(AMBER, 1, AMBER_EDGE, 8, 14, 6, 14, 6);
  s.primary_ink = INK;
  StyleBox ring;
  ring.draw_center = false;
  ring.border_width = 2;
  ring.border_color = FOCUS;
  ring.corner_radius = 7;
  s.focus = engine::ui::make_style(ring);
  s.bind_choice_hint = &HudArt::bind_choice_hint;
  return s;
}

void HudArt::bind_choice_hint(engine::ui::Label* label) {
  if (!label) return;
  // Input modes (pad, touch) choose their own texts once the input layer reports them.
  label->set_auto_translate(true);
  label->set_text("CHOICE_KEYBOARD");
}

}  // namespace vellmar
