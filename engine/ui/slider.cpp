// Slider input and drawing.
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

// Turns pointer positions and arrow keys into a value within a range and draws the track, fill and
// grabber from it. All input goes through set_value, which clamps, snaps and emits, so the drawing
// only has to read ratio(). A press starts a drag that motion continues until the release.
Slider::Slider(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::ALL); }

void Slider::set_range(double min, double max, double step) {
  min_ = min;
  // A maximum below the minimum collapses the range to one value, which keeps the clamps in
  // set_value valid.
  max_ = std::max(min, max);
  step_ = step;
  set_value(value_, true);
}

void Slider::set_value(double v, bool silent) {
  v = std::clamp(v, min_, max_);
  // Steps count from min_, not from zero. The second clamp matters when the range is no whole
  // number of steps: for 0 to 10 by 4, 9 snaps to 8, while 10 rounds to 12 and is brought back to
  // 10.
  if (step_ > 0) v = std::clamp(min_ + std::round((v - min_) / step_) * step_, min_, max_);
  if (v == value_) return;
  value_ = v;
  if (!silent) value_changed.emit(v);
}

double Slider::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

vec2 Slider::_minimum_size() const {
  const float r = theme_constant("grabber_radius");
  return {r * 4, r * 2 + 4};
}

void Slider::_set_from_x(float x) {
  const float r = theme_constant("grabber_radius");
  // Inverse of the mapping in _draw: the grabber's centre travels from r to width - r. With a
  // width of 220 and r = 10, x = 110 gives 100 / 200, the middle.
  const float span = std::max(1.0f, size().x - 2 * r);
  set_value(min_ + (max_ - min_) * std::clamp((x - r) / span, 0.0f, 1.0f));
}

void Slider::_gui_input(InputEvent& e) {
  if (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) {
    if (e.pressed) {
      dragging_ = true;
      _set_from_x(e.position.x);
    } else if (dragging_) {
      dragging_ = false;
      drag_ended.emit(true);
    }
    accept_event();
  } else if (e.type == InputType::MOUSE_MOTION && dragging_) {
    _set_from_x(e.position.x);
    accept_event();
  } else if (e.pressed && (e.type == InputType::KEY || e.type == InputType::PAD_BUTTON)) {
    const InputMap& map = Input::current().map();
    // Without a step, a key press moves a twentieth of the range.
    const double s = step_ > 0 ? step_ : (max_ - min_) / 20.0;
    if (map.event_is_action_pressed(e, "ui_left", true)) {
      set_value(value_ - s);
      accept_event();
    } else if (map.event_is_action_pressed(e, "ui_right", true)) {
      set_value(value_ + s);
      accept_event();
    }
  }
}

void Slider::_draw(Canvas& canvas) {
  const float r = theme_constant("grabber_radius");
  const float th = theme_constant("track_height");
  const float cy = size().y / 2;
  const float x0 = r, x1 = size().x - r;
  const float gx = x0 + float(ratio()) * (x1 - x0);
  RectStyle track;
  track.fill = theme_color("track_color");
  track.corner_radius = th / 2;
  canvas.rect({{x0, cy - th / 2}, {x1 - x0, th}}, track);
  RectStyle fill = track;
  fill.fill = theme_color("fill_color");
  canvas.rect({{x0, cy - th / 2}, {gx - x0, th}}, fill);
  RectStyle grab;
  grab.fill = theme_color("grabber_color");
  grab.corner_radius = r;
  grab.border_width = 2.0f;
  grab.border_color =
      has_focus() ? theme_color("focus_color") : theme_color("grabber_border_color");
  canvas.rect({{gx - r, cy - r}, {2 * r, 2 * r}}, grab);
}

}  // namespace engine::ui
