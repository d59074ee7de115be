// The dialogue styles of the style kit: flat paper, ink and amber until its painted frames exist.
#include "game/vellmar/ui/hud_art.hpp"

#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"

namespace vellmar {

namespace {

using engine::Color;
using engine::ui::StyleBox;
using engine::ui::StyleBoxRef;

// Builds the looks and bindings that a dialogue box takes as one set. dialogue_styles turns the
// colours below into boxes through this helper, whose last four arguments are the content margins,
// and adds two callbacks: one keeps a hint label's text current, the other puts a PadBadge on a
// choice button. The box invokes these on its own controls, so the style set itself holds no label
// or button.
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

class PadBadge : public engine::ui::Control {
 public:
  // Holds a plain pointer to the button; as the badge is added as that button's child, it must not
  // be moved to another parent that could outlive it.
  PadBadge(engine::ui::BaseButton* button, std::string glyph, bool focus_only)
      : Control("PadBadge"), button_(button), glyph_(std::move(glyph)), focus_only_(focus_only) {
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    // With all anchors at the bottom-right corner, the negative left and top offsets span the
    // badge: on a 100 by 40 button it starts at (80, 20). It follows the corner when the button
    // changes size.
    for (auto side : {engine::ui::SIDE_LEFT, engine::ui::SIDE_TOP, engine::ui::SIDE_RIGHT,
                      engine::ui::SIDE_BOTTOM})
      set_anchor(side, 1.0f);
    set_offset(engine::ui::SIDE_LEFT, -SIZE);
    set_offset(engine::ui::SIDE_TOP, -SIZE);
  }
  static constexpr float SIZE = 20.0f;

 protected:
  void _draw(engine::ui::Canvas& canvas) override {
    // Input mode, disabled state and focus are checked at draw time, so the badge stays in the
    // tree and just paints nothing when it doesn't apply.
    if (game::Controls::mode() != game::Controls::PAD || button_->disabled()) return;
    if (focus_only_ && !button_->has_focus()) return;
    engine::RectStyle circle;
    circle.fill = {0.12f, 0.10f, 0.09f, 0.9f};
    circle.corner_radius = SIZE / 2;
    canvas.rect({{0, 0}, {SIZE, SIZE}}, circle);
    const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, 13.0f);
    if (!font) return;
    engine::TextStyle text;
    text.size = 13.0f;
    text.color = engine::WHITE;
    const float w = font->measure(glyph_).width;
    // Centres the glyph by its measured size: one 9 px wide starts at x 5.5.
    canvas.text({(SIZE - w) / 2, (SIZE - font->line_height()) / 2}, glyph_, text);
  }

 private:
  engine::ui::BaseButton* button_;
  std::string glyph_;
  bool focus_only_;
};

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
  // Without a centre the ring leaves the button's own fill visible beneath it.
  ring.draw_center = false;
  ring.border_width = 2;
  ring.border_color = FOCUS;
  ring.corner_radius = 7;
  s.focus = engine::ui::make_style(ring);
  s.bind_choice_hint = &HudArt::bind_choice_hint;
  // Captures nothing, so the callback stays valid however long the style set is kept.
  s.bind_choice_button = [](engine::ui::Button* button, std::string_view glyph, bool focus_only) {
    pad_badge(button, glyph, focus_only);
  };
  return s;
}

void HudArt::bind_choice_hint(engine::ui::Label* label) {
  if (!label) return;
  label->set_auto_translate(false);
  const auto refresh = [label] {
    label->set_text(
        engine::tr(game::Controls::hint("CHOICE_KEYBOARD", "CHOICE_PAD", "CHOICE_TOUCH")));
  };
  // Sets the text at once, so the label is filled in without waiting for the watch to fire.
  refresh();
  game::Controls::watch(*label, refresh);
}

void HudArt::pad_badge(engine::ui::BaseButton* button, std::string_view glyph, bool focus_only) {
  if (!button) return;
  // The view is copied into a string because the badge draws long after the caller's text may be
  // gone. Each call adds another badge, so one call per button is enough.
  button->add_child(std::make_unique<PadBadge>(button, std::string(glyph), focus_only));
}

}  // namespace vellmar
