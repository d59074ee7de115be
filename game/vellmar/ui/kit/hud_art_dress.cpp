// Dressed buttons, toggles and popups, the pad badge, the choice hint, backdrop dismissal and
// the page shortcut buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;
using game::Controls;

namespace {

// Gives buttons, toggles and popups their look by theme overrides on the control itself, and ties
// some controls to the input mode. The dress functions share one helper that sets faces, inks,
// focus ring and shadow; the close button and the toggle are variations laid over such a look. The
// choice hint and the pad badge register with Controls and refresh themselves when it reports a
// change. The backdrop helper waits for a press outside a card and then runs the caller's
// callback.
constexpr Color DISABLED_TINT{0.78f, 0.76f, 0.72f, 0.62f};
constexpr const char* FACES[] = {"normal", "hover", "pressed", "hover_pressed"};
constexpr const char* INKS[] = {"font_color", "font_hover_color", "font_pressed_color",
                                "font_hover_pressed_color", "font_focus_color"};

// Works on a copy, because dress hands one and the same face to several states and a tint must not
// spread to the others.
HudArt::StyleBoxRef tinted(const engine::ui::StyleBoxRef& base, Color m) {
  engine::ui::StyleBox copy = *base;
  copy.texture_modulate = copy.texture_modulate * m;
  copy.bg_color = copy.bg_color * m;
  return engine::ui::make_style(copy);
}

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Sets each state anew, including the pressed ones, so whatever varies the look, such as
// dress_toggle, has to come after it.
void dress(engine::ui::Button* b, std::string_view texture, Color ink, vec2 margins,
           bool shadow) {
  const auto face = HudArt::frame(texture, margins);
  for (const char* state : FACES) b->add_theme_stylebox_override(state, face);
  b->add_theme_stylebox_override("disabled", tinted(face, DISABLED_TINT));
  for (const char* c : INKS) b->add_theme_color_override(c, ink);
  b->add_theme_color_override("font_disabled_color", faded(ink, 0.48f));
  b->add_theme_stylebox_override("focus", HudArt::focus_ring());
  HudArt::button_shadow(b, shadow);
  // The drop-down list is a control of its own and needs its own overrides.
  if (auto* option = dynamic_cast<engine::ui::OptionButton*>(b))
    HudArt::dress_popup(option->find<engine::ui::Control>("List"));
}

}  // namespace

void HudArt::dress_button(engine::ui::Button* b, bool dark, vec2 margins, bool shadow) {
  if (!b) return;
  dress(b, dark ? JADE : AMBER, dark ? PEARL : INK, margins, shadow);
}

void HudArt::dress_gold_button(engine::ui::Button* b, vec2 margins, bool shadow) {
  if (!b) return;
  dress(b, GOLD, INK, margins, shadow);
}

void HudArt::dress_close_button(engine::ui::Button* b, vec2 margins) {
  if (!b) return;
  dress(b, AMBER, INK, margins, true);
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
    // dress has just set an override for each of these five states, so there is a box to read
    // back. The disabled one already carries DISABLED_TINT; the red multiplies with it, and the
    // button stays paler than the others.
    const auto face = b->stylebox_override(state);
    const bool hover = std::string_view(state) == "hover";
    b->add_theme_stylebox_override(
        state, tinted(face, hover ? Color::rgb8(0xA04E4C) : Color::rgb8(0x813E41)));
  }
  for (const char* c : INKS) b->add_theme_color_override(c, PEARL);
  b->add_theme_color_override("font_disabled_color", faded(INK, 0.48f));
}

// Changes only the pressed states, which toggle mode holds while the button is on; the off look
// stays what the button had. Call it after dress_button, which would otherwise put its own face
// back on the pressed states.
void HudArt::dress_toggle(engine::ui::Button* b) {
  if (!b) return;
  b->set_toggle_mode(true);
  const auto dark = frame(JADE, {8, 4});
  b->add_theme_stylebox_override("pressed", dark);
  b->add_theme_stylebox_override("hover_pressed", dark);
  b->add_theme_color_override("font_pressed_color", PEARL);
  b->add_theme_color_override("font_hover_pressed_color", PEARL);
}

void HudArt::dress_popup(engine::ui::Control* popup) {
  if (!popup) return;
  popup->add_theme_stylebox_override("panel", frame(PAPER, {10, 8}));
  engine::ui::StyleBox hover;
  hover.bg_color = Color::rgb8(0xCFE0C4);
  hover.corner_radius = 5;
  popup->add_theme_stylebox_override("hover", engine::ui::make_style(hover));
  for (const char* c : {"font_color", "font_hover_color", "font_accelerator_color",
                        "font_selected_color"})
    popup->add_theme_color_override(c, INK);
  popup->add_theme_color_override("font_disabled_color", faded(INK, 0.45f));
  // Rows 8 px further apart than the base list's.
  popup->add_theme_constant_override("item_height", popup->theme_constant("item_height") + 8);
}

// --- Input-mode helpers --------------------------------------------------------------------------

void HudArt::bind_backdrop_dismiss(engine::ui::Control* backdrop, engine::ui::Control* card,
                                   std::function<void()> on_dismiss, std::function<bool()> guard) {
  if (!backdrop) return;
  // A reference that can turn null: the card may be gone while the backdrop still listens. With
  // the card gone or hidden, a press anywhere on the backdrop dismisses.
  engine::ui::ControlRef card_ref(card);
  backdrop->gui_input.connect(backdrop->tracker(), [=](const engine::InputEvent& e) {
    if (e.type != engine::InputType::MOUSE_BUTTON || !e.pressed ||
        e.button != engine::MOUSE_BUTTON_LEFT)
      return;
    if (engine::ui::Gui* gui = backdrop->gui(); gui && gui->dragging()) return;
    if (guard && !guard()) return;
    if (engine::ui::Control* shield = card_ref.get(); shield && shield->is_visible_in_tree()) {
      // The event position is local to the backdrop. Adding the backdrop's origin makes it global,
      // and taking off the card's makes it local to the card: a press at (300, 200) on a backdrop
      // at (0, 0) is (50, 50) for a card at (250, 150).
      const vec2 at = backdrop->global_drawn_rect().position + e.position;
      if (shield->has_point(at - shield->global_drawn_rect().position)) return;
    }
    // Taken before the callback, which may remove the backdrop; nothing here touches it
    // afterwards.
    backdrop->accept_event();
    if (on_dismiss) on_dismiss();
  });
}

void HudArt::bind_choice_hint(engine::ui::Label* label) {
  if (!label) return;
  // The text is set already translated, so the label must not translate it again.
  label->set_auto_translate(false);
  const auto refresh = [label] {
    label->set_text(
        engine::tr(Controls::hint("CHOICE_KEYBOARD", "CHOICE_PAD", "CHOICE_TOUCH")));
  };
  refresh();
  Controls::watch(*label, refresh);
}

namespace {

// A child of the button it marks. Besides drawing the glyph, it widens that button to keep the
// caption clear of the disc.
class PadBadge : public engine::ui::Control {
 public:
  static constexpr float SIZE = 20.0f;
  PadBadge(engine::ui::BaseButton* button, std::string glyph, bool focus_only)
      : Control("PadBadge"), button_(button), glyph_(std::move(glyph)), focus_only_(focus_only) {
    // Presses on the corner have to reach the button underneath.
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    // With all four anchors at 1, the offsets count from the button's bottom-right corner: -21 to
    // -1 makes a 20 px square that follows the corner when the button is resized.
    for (auto side : {engine::ui::SIDE_LEFT, engine::ui::SIDE_TOP, engine::ui::SIDE_RIGHT,
                      engine::ui::SIDE_BOTTOM})
      set_anchor(side, 1.0f);
    set_offset(engine::ui::SIDE_LEFT, -SIZE - 1);
    set_offset(engine::ui::SIDE_TOP, -SIZE - 1);
    set_offset(engine::ui::SIDE_RIGHT, -1);
    set_offset(engine::ui::SIDE_BOTTOM, -1);
    const auto refresh = [this] { _refresh(); };
    button->focus_entered.connect(tracker(), refresh);
    button->focus_exited.connect(tracker(), refresh);
    button->minimum_size_changed.connect(tracker(), [this] { _fit(); });
    Controls::watch(*this, refresh);
    _refresh();
    _fit();
  }

 protected:
  // The constructor ran before the badge was added to the button, so visibility and width are
  // worked out again here.
  void _enter_tree() override {
    Control::_enter_tree();
    _refresh();
    _fit();
  }
  void _draw(engine::ui::Canvas& canvas) override {
    // Asked at each drawing and not in _refresh: a badge on a disabled button stays visible as a
    // control but paints nothing.
    if (button_->disabled()) return;
    engine::RectStyle disc;
    disc.fill = Color::rgba8(0x30302EEA);
    disc.corner_radius = 9;
    canvas.rect({{1, 1}, {18, 18}}, disc);
    const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, 12.0f);
    if (!font) return;
    engine::TextStyle text;
    text.size = 12.0f;
    text.color = engine::WHITE;
    const engine::TextSize ts = font->measure(glyph_);
    // Whole pixels keep the glyph sharp: a 7 by 15 glyph goes to (6.5, 2.5), rounded to (7, 3).
    canvas.text({std::round((SIZE - ts.width) / 2), std::round((SIZE - ts.height) / 2)}, glyph_,
                text);
  }

 private:
  void _refresh() {
    set_visible(Controls::mode() == Controls::PAD && (!focus_only_ || button_->has_focus()));
  }
  // The badge lies over the button's bottom-right corner, so the button is made wide enough
  // that its centred text ends CLEAR pixels left of the disc. The width is kept in every input
  // mode, so that switching to the pad moves nothing. A minimum the caller sets wins when larger.
  void _fit() {
    auto* b = dynamic_cast<engine::ui::Button*>(button_);
    // Setting the minimum below can raise minimum_size_changed, which calls this method again;
    // fitting_ ends that round at once.
    if (!b || fitting_) return;
    fitting_ = true;
    // A minimum other than the one last set here comes from the caller and is remembered apart
    // from the widened one. So the button can shrink again when its caption gets shorter, down to
    // the caller's own width.
    if (b->custom_minimum_size() != applied_) caller_min_ = b->custom_minimum_size();
    vec2 want = caller_min_;
    const engine::Font* font = b->theme_font();
    const std::string shown = b->translated(b->text());
    if (font && !shown.empty()) {
      const engine::ui::StyleBoxRef face = b->theme_stylebox("normal");
      // Unequal side margins shift the centred text by half their difference, so the width has to
      // grow by the whole of it.
      const float skew = face ? face->content_margin[0] - face->content_margin[2] : 0.0f;
      const float disc = SIZE;  // from the disc's left edge to the button's right edge
      // Twice the space, because centred text leaves the same on both sides. A caption 51 wide
      // with equal margins needs 51 + 2 * (20 + 3) = 97: it ends at 48.5 + 25.5 = 74, and the disc
      // starts at 97 - 20 = 77.
      want.x = std::max(want.x, std::ceil(font->measure(shown).width) + skew + 2 * (disc + CLEAR));
    }
    applied_ = want;
    if (want != b->custom_minimum_size()) b->set_custom_minimum_size(want);
    fitting_ = false;
  }
  static constexpr float CLEAR = 3.0f;
  engine::ui::BaseButton* button_;
  std::string glyph_;
  bool focus_only_;
  bool fitting_ = false;
  // applied_ starts at -1 so that the first fit takes the button's current minimum, even zero, for
  // the caller's.
  vec2 caller_min_{0.0f}, applied_{-1.0f};
};

}  // namespace

void HudArt::pad_badge(engine::ui::BaseButton* button, std::string_view glyph, bool focus_only) {
  if (!button) return;
  // The button owns the badge, so the badge's plain pointer back to it stays valid. Each call adds
  // another badge.
  button->add_child(std::make_unique<PadBadge>(button, std::string(glyph), focus_only));
}

}  // namespace vellmar
