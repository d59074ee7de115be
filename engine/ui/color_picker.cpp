// The colour picker popup: its two fields, their drawing and their input.
#include "engine/ui/color_picker.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/input/input.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"

namespace engine::ui {

// Turns pointer and key input into hue, saturation and value, and draws the popup from that state.
// The popup stores HSV rather than RGB, because RGB loses the hue of a grey or of black. Its two
// child areas map a position or an arrow key to 0..1 and call pick_hue or pick_sv, which clamp,
// store and emit color_changed. set_color changes the same state from outside without emitting.
Hsv to_hsv(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  Hsv out{0.0f, mx > 0.0f ? d / mx : 0.0f, mx};
  if (d <= 0.0f) return out;
  float h;
  if (mx == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2.0f;
  else
    h = (c.r - c.g) / d + 4.0f;
  out.h = h / 6.0f;
  return out;
}

// Hue wraps, so 1.0 gives the same red as 0.0. i picks the sixth of the circle and f is the way
// through it: hue 0.25 makes h = 1.5, so i = 1 and f = 0.5, and full s and v give {0.5, 1, 0}.
Color from_hsv(Hsv hsv) {
  const float h = (hsv.h - std::floor(hsv.h)) * 6.0f;
  // For a tiny negative hue the subtraction above can round to 1, making h exactly 6; the modulo
  // brings that back to sector 0.
  const int i = int(h) % 6;
  const float f = h - std::floor(h);
  const float v = hsv.v, p = v * (1 - hsv.s), q = v * (1 - hsv.s * f),
              t = v * (1 - hsv.s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

std::string to_hex(Color c) {
  auto byte = [](float x) { return int(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

std::optional<Color> from_hex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  // Checked after the # is dropped, so six digits fill 24 bits and value cannot overflow.
  if (hex.size() != 6) return std::nullopt;
  unsigned value = 0;
  for (char ch : hex) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + unsigned(d);
  }
  return Color::rgb8(value);
}

namespace {

constexpr float PAD = 12.0f;
constexpr Rect2 FIELD{{PAD, PAD}, {204, 160}};
constexpr Rect2 HUE{{232, PAD}, {24, 160}};
constexpr float KEY_STEP = 1.0f / 32.0f;

// One of the two areas: takes the pointer and, with the focus, the arrow keys.
class PickArea : public Control {
 public:
  PickArea(std::string name, ColorPickerPopup* owner, bool hue)
      : Control(std::move(name)), owner_(owner), hue_(hue) {
    set_focus_mode(FocusMode::ALL);
    set_cursor_shape(CursorShape::POINTING_HAND);
  }

 protected:
  void _gui_input(InputEvent& e) override {
    if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) {
      dragging_ = e.pressed;
      if (e.pressed) _at(e.position);
      accept_event();
    } else if (e.type == InputType::MOUSE_MOTION && dragging_) {
      _at(e.position);
      accept_event();
    } else if (e.pressed && (e.type == InputType::KEY || e.type == InputType::PAD_BUTTON)) {
      const InputMap& map = Input::current().map();
      const Hsv c = to_hsv(owner_->color());
      const float dx = map.event_is_action_pressed(e, "ui_right", true)  ? KEY_STEP
                       : map.event_is_action_pressed(e, "ui_left", true) ? -KEY_STEP
                                                                         : 0.0f;
      const float dy = map.event_is_action_pressed(e, "ui_down", true) ? KEY_STEP
                       : map.event_is_action_pressed(e, "ui_up", true) ? -KEY_STEP
                                                                       : 0.0f;
      // The hue bar takes up and down; left and right leave it for the field.
      if (hue_ && dy != 0.0f) {
        // Steps from hue_value_, not c.h: read back from RGB, a grey has hue 0 and a hue of 1
        // becomes 0, so the bar would jump.
        owner_->pick_hue(std::clamp(hue_value_ + dy, 0.0f, 1.0f));
        accept_event();
      } else if (!hue_ && (dx != 0.0f || dy != 0.0f)) {
        // Leaving the field's right edge moves the focus to the hue bar.
        if (dx > 0.0f && c.s >= 1.0f) return;
        owner_->pick_sv(std::clamp(c.s + dx, 0.0f, 1.0f), std::clamp(c.v - dy, 0.0f, 1.0f));
        accept_event();
      }
    }
  }
  void _draw(Canvas& canvas) override {
    if (has_focus()) {
      RectStyle ring;
      ring.fill = TRANSPARENT;
      ring.border_width = 2;
      ring.border_color = Color::rgb8(0xA17744);
      ring.corner_radius = 4;
      canvas.rect({{-3, -3}, size() + vec2(6)}, ring);
    }
  }

 public:
  // A copy of the popup's hue, which color() cannot give back for a grey. set_color and pick_hue
  // must both write it, or the next arrow key steps from an old hue.
  float hue_value_ = 0.0f;

 private:
  // The clamps hold a drag that runs past an edge at the limit. On the 204 by 160 field, (51, 40)
  // gives x = 0.25 and y = 0.25, so s = 0.25 and v = 0.75.
  void _at(vec2 p) {
    const float x = std::clamp(p.x / std::max(size().x, 1.0f), 0.0f, 1.0f);
    const float y = std::clamp(p.y / std::max(size().y, 1.0f), 0.0f, 1.0f);
    if (hue_)
      owner_->pick_hue(y);
    else
      owner_->pick_sv(x, 1.0f - y);
  }
  ColorPickerPopup* owner_;
  bool hue_;
  bool dragging_ = false;
};

}  // namespace

ColorPickerPopup::ColorPickerPopup(std::string name) : Control(std::move(name)) {
  set_top_level(true);
  set_mouse_filter(MouseFilter::STOP);
  set_custom_minimum_size(SIZE);
  set_size(SIZE);
  auto f = std::make_unique<PickArea>("Field", this, false);
  f->set_position(FIELD.position);
  f->set_size(FIELD.size);
  field_ = add_child(std::move(f));
  auto h = std::make_unique<PickArea>("Hue", this, true);
  h->set_position(HUE.position);
  h->set_size(HUE.size);
  // hue_ must stay a PickArea, since set_color and pick_hue static_cast it.
  hue_ = add_child(std::move(h));
  hide();
}

void ColorPickerPopup::set_color(Color c) {
  const Hsv next = to_hsv(c);
  // A grey has no hue of its own: keep the bar where the player left it.
  hsv_ = {next.s > 0.0f ? next.h : hsv_.h, next.s, next.v};
  static_cast<PickArea*>(hue_)->hue_value_ = hsv_.h;
}

void ColorPickerPopup::pick_hue(float h) {
  hsv_.h = std::clamp(h, 0.0f, 1.0f);
  static_cast<PickArea*>(hue_)->hue_value_ = hsv_.h;
  color_changed.emit(color());
}

void ColorPickerPopup::pick_sv(float s, float v) {
  hsv_.s = std::clamp(s, 0.0f, 1.0f);
  hsv_.v = std::clamp(v, 0.0f, 1.0f);
  color_changed.emit(color());
}

void ColorPickerPopup::popup(vec2 at) {
  // Without a gui the upper limit equals the request, so only the clamp to zero applies. In an 800
  // by 600 window, a request for (700, 500) lands at (532, 374).
  vec2 window = gui() ? gui()->window_size() : at + SIZE;
  // The inner max keeps the upper bound at zero or more when the window is smaller than the popup.
  at = glm::clamp(at, vec2(0.0f), glm::max(window - SIZE, vec2(0.0f)));
  set_anchors_preset(LayoutPreset::TOP_LEFT);
  set_position(at);
  set_size(SIZE);
  open_ = true;
  show();
  field_->grab_focus();
}

void ColorPickerPopup::close() {
  if (!open_) return;
  // Cleared before the signal, so a handler that calls close() again returns at once and
  // popup_hidden is not emitted twice.
  open_ = false;
  hide();
  popup_hidden.emit();
}

void ColorPickerPopup::_gui_input(InputEvent& e) {
  // Presses on the frame stay in the popup.
  if (e.type == InputType::MOUSE_BUTTON) accept_event();
}

void ColorPickerPopup::_draw(Canvas& canvas) {
  RectStyle back;
  back.fill = Color::rgb8(0xFFF8E8);
  back.corner_radius = 10;
  back.border_width = 1;
  back.border_color = Color::rgb8(0xB6AA93);
  canvas.rect({{0, 0}, size()}, back);
  const vec2 o = canvas.origin();
  // Draws a rectangle with one colour per corner as two triangles. It writes to the draw list
  // directly, so it must add the canvas origin itself, as canvas.rect does for its callers.
  auto quad = [&](Rect2 r, Color tl, Color tr, Color br, Color bl) {
    const vec2 a = r.position + o, b = a + vec2(r.size.x, 0), c = a + r.size,
               d = a + vec2(0, r.size.y);
    canvas.list().add_triangles(
        {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {a.x, a.y}, {c.x, c.y}, {d.x, d.y}},
        {tl, tr, br, tl, br, bl});
  };
  // The field: white to the full hue across, black downward (two blended layers).
  const Color pure = from_hsv({hsv_.h, 1, 1});
  quad(FIELD, WHITE, pure, pure, WHITE);
  // At height v the black covers 1 - v, which scales the layer below by v and so matches from_hsv.
  quad(FIELD, TRANSPARENT, TRANSPARENT, BLACK, BLACK);
  // The hue bar in six bands.
  for (int i = 0; i < 6; ++i) {
    // Within a sixth of the hue circle one channel changes, and linearly, so blending corner
    // colours gives the exact hue. The last band ends at hue 1, which wraps to red.
    const Color a = from_hsv({i / 6.0f, 1, 1}), b = from_hsv({(i + 1) / 6.0f, 1, 1});
    const Rect2 band{{HUE.position.x, HUE.position.y + HUE.size.y * i / 6.0f},
                     {HUE.size.x, HUE.size.y / 6.0f}};
    quad(band, a, a, b, b);
  }
  // Markers.
  const vec2 m = FIELD.position + vec2(hsv_.s * FIELD.size.x, (1 - hsv_.v) * FIELD.size.y);
  // Dark on the bright upper half and white on the lower, so the ring stays visible. Its centre
  // inverts PickArea::_at: s = 0.25, v = 0.75 gives (63, 52).
  canvas.ring(m, 6, 2.0f, hsv_.v > 0.5f ? Color::rgb8(0x302a26) : WHITE);
  const float hy = HUE.position.y + hsv_.h * HUE.size.y;
  canvas.rect({{HUE.position.x - 3, hy - 2}, {HUE.size.x + 6, 4}}, Color::rgb8(0x302a26));
  // The colour and its hex.
  RectStyle chip;
  chip.fill = color();
  chip.corner_radius = 6;
  chip.border_width = 1;
  chip.border_color = Color::rgb8(0x8A7E6E);
  canvas.rect({{PAD, 182}, {56, 30}}, chip);
  TextStyle ts;
  ts.size = 17;
  ts.color = Color::rgb8(0x3E3532);
  std::string hex = "#" + to_hex(color());
  // toupper needs a value in the unsigned char range, hence the cast.
  for (char& ch : hex) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  canvas.text({PAD + 68, 186}, hex, ts);
}

}  // namespace engine::ui
