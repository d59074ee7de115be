// Press, hover and toggle logic of buttons, and how each kind draws itself.
#include "engine/ui/button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {
// Axis events are turned away before the action map is asked, so an axis never presses a button
// even if it is bound to the action.
bool is_accept(const InputEvent& e) {
  return e.type != InputType::PAD_AXIS && Input::current().map().event_is_action(e, "ui_accept");
}
}  // namespace

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
  set_focus_mode(FocusMode::ALL);
}

// Disabling during a hold cancels it: `button_up` still answers the earlier `button_down`, but
// nothing activates. The hold is cleared before the signal, so listeners already see `is_held()`
// as false.
void BaseButton::set_disabled(bool d) {
  if (disabled_ == d) return;
  disabled_ = d;
  if (d && held_) {
    held_ = false;
    held_by_key_ = false;
    button_up.emit();
  }
}

// Does not look at `toggle_mode_`, and emits only `toggled`; `pressed` and `_pressed()` belong to
// `_release`.
void BaseButton::set_pressed(bool on, bool silent) {
  if (pressed_ == on) return;
  pressed_ = on;
  if (!silent) toggled.emit(on);
}

// Disabled wins over everything, and hover looks appear only while the button is not held.
DrawMode BaseButton::draw_mode() const {
  if (disabled_) return DrawMode::DISABLED;
  if (!held_ && is_hovered()) return pressed_ ? DrawMode::HOVER_PRESSED : DrawMode::HOVER;
  bool pressing = pressed_;
  if (held_) {
    pressing = pressing_inside();
    // A toggle that is on previews its release: held with the pointer inside it looks NORMAL,
    // since letting go turns it off. Dragged outside, `pressing` is false and flips to true, so it
    // looks PRESSED again, matching the state it would keep.
    if (toggle_mode_ && pressed_) pressing = !pressing;
  }
  return pressing ? DrawMode::PRESSED : DrawMode::NORMAL;
}

// Ends a hold. The order matters to listeners: `button_up` first, then the flip with `toggled`,
// then `_pressed()`, and `pressed` last, so the final two already see the new on state.
void BaseButton::_release(bool activate) {
  held_ = false;
  held_by_key_ = false;
  button_up.emit();
  // `disabled_` is tested after the signal because a `button_up` listener may have disabled the
  // button.
  if (!activate || disabled_) return;
  if (toggle_mode_) set_pressed(!pressed_);
  _pressed();
  pressed.emit();
}

void BaseButton::_gui_input(InputEvent& e) {
  if (disabled_) {
    // Left clicks are accepted even while disabled, but they change nothing.
    if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) accept_event();
    return;
  }
  if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) {
    // A press during a key hold is ignored, and the matching mouse release does not end that hold.
    if (e.pressed && !held_) {
      held_ = true;
      held_by_key_ = false;
      button_down.emit();
    } else if (!e.pressed && held_ && !held_by_key_) {
      // Uses the position in the event rather than the hover state; releasing outside ends the
      // hold without activating.
      _release(has_point(e.position));
    }
    accept_event();
    return;
  }
  // Key repeats are skipped, so holding the key down gives a single press.
  if (is_accept(e) && !e.echo) {
    if (e.pressed && !held_) {
      held_ = true;
      held_by_key_ = true;
      button_down.emit();
      accept_event();
    } else if (!e.pressed && held_ && held_by_key_) {
      // A key hold activates wherever the pointer is.
      _release(true);
      accept_event();
    }
  }
}

void BaseButton::_on_hover_changed(bool) {}

// Hiding the button, or something above it, cancels a hold without activating it.
void BaseButton::_on_visibility_changed() {
  if (!is_visible_in_tree() && held_) {
    held_ = false;
    held_by_key_ = false;
    button_up.emit();
  }
}

// Unlike the other ways to cancel a hold, this emits no `button_up`. Clearing the flags keeps the
// button from still being held if it enters a tree again.
void BaseButton::_exit_tree() {
  held_ = false;
  held_by_key_ = false;
  Control::_exit_tree();
}

// --- Text buttons --------------------------------------------------------------------------------

Button::Button(std::string name, std::string text)
    : BaseButton(std::move(name)), text_(std::move(text)) {}

void Button::set_text(std::string text) {
  // Unchanged text skips a new layout measurement.
  if (text == text_) return;
  text_ = std::move(text);
  invalidate_minimum_size();
}

void Button::set_icon(TextureInfo icon) {
  icon_ = icon;
  invalidate_minimum_size();
}

StyleBoxRef Button::_face() const {
  switch (draw_mode()) {
    case DrawMode::PRESSED:
      return theme_stylebox("pressed");
    case DrawMode::HOVER:
      return theme_stylebox("hover");
    case DrawMode::HOVER_PRESSED:
      return theme_stylebox("hover_pressed");
    case DrawMode::DISABLED:
      return theme_stylebox("disabled");
    default:
      return theme_stylebox("normal");
  }
}

Color Button::_text_color() const {
  switch (draw_mode()) {
    case DrawMode::PRESSED:
      return theme_color("font_pressed_color");
    case DrawMode::HOVER:
      return theme_color("font_hover_color");
    case DrawMode::HOVER_PRESSED:
      return theme_color("font_hover_pressed_color");
    case DrawMode::DISABLED:
      return theme_color("font_disabled_color");
    default:
      // Focus colours the text only in the NORMAL look; the other modes keep their own colour.
      return has_focus() ? theme_color("font_focus_color") : theme_color("font_color");
  }
}

Color Button::_icon_color() const {
  switch (draw_mode()) {
    case DrawMode::PRESSED:
      return theme_color("icon_pressed_color");
    case DrawMode::HOVER:
      return theme_color("icon_hover_color");
    case DrawMode::HOVER_PRESSED:
      return theme_color("icon_hover_pressed_color");
    case DrawMode::DISABLED:
      return theme_color("icon_disabled_color");
    default:
      return theme_color("icon_normal_color");
  }
}

vec2 Button::_minimum_size() const {
  // Measured with the "normal" box whatever the draw mode, so hovering or pressing does not resize
  // the button.
  const StyleBoxRef face = theme_stylebox("normal");
  vec2 m = face->minimum_size();
  const Font* font = theme_font();
  float w = _leading_width(), h = 0.0f;
  if (font && !text_.empty()) {
    const TextSize ts = font->measure(translated(text_));
    w += std::ceil(ts.width);
    h = std::max(h, std::ceil(ts.height));
  } else if (font) {
    // An empty label still reserves one line of height.
    h = font->line_height();
  }
  if (icon_) {
    // The gap is added only between an icon and text. With no leading width, a 16 wide icon, a gap
    // of 4 and text 40.2 wide (rounded up to 41) give 61, plus the face's own minimum.
    w += icon_.size.x + (text_.empty() ? 0.0f : theme_constant("h_separation"));
    h = std::max(h, icon_.size.y);
  }
  return m + vec2(w, h);
}

void Button::_draw(Canvas& canvas) {
  const Rect2 box{{0, 0}, size()};
  const StyleBoxRef face = _face();
  // The style box draws into the raw list, so the canvas origin is added by hand; the canvas calls
  // below take local coordinates.
  face->draw(canvas.list(), box.moved(canvas.origin()));
  if (has_focus() && draw_mode() != DrawMode::DISABLED)
    canvas.style(*theme_stylebox("focus"), box.grown(3.0f));
  const StyleBoxRef normal = theme_stylebox("normal");
  // Content is placed by the "normal" box in every mode, so the label does not shift when another
  // face has different margins.
  const Rect2 content = normal->content_rect(box);
  Font* font = theme_font();
  const std::string shown = translated(text_);
  const float text_w = font && !shown.empty() ? font->measure(shown).width : 0.0f;
  const float icon_w =
      icon_ ? icon_.size.x + (shown.empty() ? 0.0f : theme_constant("h_separation")) : 0.0f;
  const float lead = _leading_width();
  const float total = lead + icon_w + text_w;
  float x = content.position.x;
  // Centring a total of 60 in a content width of 100 puts the start 20 in from the left; the floor
  // keeps that offset whole.
  if (align_ == 0)
    x = content.position.x + std::floor((content.size.x - total) / 2);
  else if (align_ > 0)
    x = content.end().x - total;
  x += lead;
  if (icon_) {
    const float iy = content.position.y + (content.size.y - icon_.size.y) / 2;
    canvas.texture({{x, std::round(iy)}, icon_.size}, icon_.id, icon_.uv, _icon_color());
    x += icon_w;
  }
  if (font && !shown.empty()) {
    TextStyle style;
    style.face = font->face();
    style.size = font->size();
    style.color = _text_color();
    const float ty = content.position.y + (content.size.y - font->measure(shown).height) / 2;
    canvas.text({std::round(x), std::round(ty)}, shown, style);
  }
}

// --- Check boxes ---------------------------------------------------------------------------------

CheckBox::CheckBox(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
  set_toggle_mode(true);
  // Left alignment starts the label at the content's left edge, where `_draw` puts the box.
  set_alignment(-1);
}

float CheckBox::_leading_width() const {
  // Reserves the box's width, plus a gap only when text follows it.
  return theme_constant("box_size") + (text().empty() ? 0.0f : theme_constant("h_separation") + 4);
}

void CheckBox::_draw(Canvas& canvas) {
  // The face, icon and text come first; the box then goes into the leading space they left free.
  Button::_draw(canvas);
  const float s = theme_constant("box_size");
  const Rect2 content = theme_stylebox("normal")->content_rect({{0, 0}, size()});
  // Centred on the full height and rounded to a whole pixel: height 31 with a box of 16 gives 7.5,
  // so y = 8.
  const Rect2 box{{content.position.x, std::round((size().y - s) / 2)}, {s, s}};
  RectStyle frame;
  frame.fill = theme_color("box_color");
  frame.border_width = 2.0f;
  frame.border_color = theme_color("box_border_color");
  frame.corner_radius = 3.0f;
  if (disabled()) frame.fill.a *= 0.5f;
  canvas.rect(box, frame);
  // The committed state shows while held, as the pressed look of the face would.
  const DrawMode mode = draw_mode();
  // DISABLED hides the on state in the draw mode, so it is read directly there. For an unchecked
  // box held under the pointer the mode is already PRESSED, so the mark appears before release.
  const bool on = mode == DrawMode::PRESSED || mode == DrawMode::HOVER_PRESSED ||
                  (mode == DrawMode::DISABLED && button_pressed());
  if (on) {
    RectStyle mark;
    mark.fill = theme_color("check_color");
    mark.corner_radius = 2.0f;
    // Inset by 6 on each side, so a box of 18 gets a mark of 6.
    canvas.rect(box.grown(-6.0f), mark);
  }
}

// --- Texture buttons -----------------------------------------------------------------------------

TextureButton::TextureButton(std::string name) : BaseButton(std::move(name)) {}

// Only the normal texture feeds the minimum size, so the other texture setters need no
// invalidation.
void TextureButton::set_texture_normal(TextureInfo t) {
  normal_ = t;
  invalidate_minimum_size();
}

void TextureButton::set_ignore_texture_size(bool on) {
  ignore_size_ = on;
  invalidate_minimum_size();
}

// Missing textures fall back towards the normal one; HOVER_PRESSED tries pressed, then hover, then
// normal. The result refers to a member, so setting that texture changes what the caller sees.
const TextureInfo& TextureButton::current_texture() const {
  switch (draw_mode()) {
    case DrawMode::PRESSED:
    case DrawMode::HOVER_PRESSED:
      if (pressed_tex_) return pressed_tex_;
      if (draw_mode() == DrawMode::HOVER_PRESSED && hover_) return hover_;
      return normal_;
    case DrawMode::HOVER:
      return hover_ ? hover_ : normal_;
    case DrawMode::DISABLED:
      return disabled_tex_ ? disabled_tex_ : normal_;
    default:
      return normal_;
  }
}

vec2 TextureButton::_minimum_size() const { return ignore_size_ ? vec2(0.0f) : normal_.size; }

void TextureButton::_draw(Canvas& canvas) {
  const TextureInfo& t = current_texture();
  // Stretched over the whole button; with no texture nothing is drawn.
  if (t) canvas.texture({{0, 0}, size()}, t.id, t.uv);
}

}  // namespace engine::ui
