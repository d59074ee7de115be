// The turntable, the camera rule, the eases and the undo history of the look screens.
#include "game/vellmar/characters/creator/look_orbit.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/easing.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"

namespace vellmar {

bool Turntable::step(float frame_seconds, float view_height) {
  if (frame_seconds <= 0.0f || !moving()) return false;
  // Pointer travel becomes screen heights a second, so the feel does not depend on resolution.
  // With 10 pixels in 0.016 s on a view 1000 high this is 0.625; the gain makes it -6.75, which
  // the clamp below limits to about -5.41 radians a second.
  const float pointer_speed = gathered / (std::max(view_height, 1.0f) * frame_seconds);
  gathered = 0.0f;
  const float drive = POINTER_GAIN * pointer_speed + float(button_turn) * button_speed;
  const float dt = std::min(frame_seconds, MAX_STEP);
  const float target = std::clamp(drive, -MAX_YAW_SPEED, MAX_YAW_SPEED);
  const float response = drive != 0.0f ? DRAG_RESPONSE : STOP_RESPONSE;
  const float blend = 1.0f - std::exp(-response * dt);
  // The velocity approaches the target exponentially; the step is its exact integral over dt.
  const float turned = target * dt + (velocity - target) * blend / response;
  velocity += (target - velocity) * blend;
  constexpr float PI = std::numbers::pi_v<float>;
  // Wraps the angle into -π to π, so long spinning costs no precision.
  yaw = std::remainder(yaw + turned, 2.0f * PI);
  // The exponential never quite reaches zero, so without this cut moving() would stay true.
  if (drive == 0.0f && std::abs(velocity) < STOP_BELOW) velocity = 0.0f;
  return true;
}

void Turntable::stop() {
  dragging = false;
  button_turn = 0;
  gathered = 0.0f;
  velocity = 0.0f;
}

float OrbitCamera::closeness(float distance) {
  return std::clamp((FAR - distance) / (FAR - NEAR), 0.0f, 1.0f);
}

// The view is orthographic, so size does the zooming while the eye stays at a fixed distance from
// the aim. At distance 1.97 closeness is 0.5, and the aim lies midway between body and face.
OrbitFrame OrbitCamera::frame(float yaw, float distance) {
  const float close = closeness(distance);
  const float body = 1.02f * Stature::HEIGHT_RATIO;
  const float face = Stature::head_point({0.0f, 1.6f, 0.0f}).y;
  OrbitFrame f;
  f.aim = {0.0f, body + (face - body) * close, 0.0f};
  f.size =
      distance * (Stature::HEIGHT_RATIO + (Stature::HEAD_SCALE.y - Stature::HEIGHT_RATIO) * close);
  f.position = {f.aim.x + EYE_DISTANCE * std::sin(yaw) * std::cos(PITCH),
                f.aim.y + EYE_DISTANCE * std::sin(PITCH),
                f.aim.z + EYE_DISTANCE * std::cos(yaw) * std::cos(PITCH)};
  return f;
}

void Ease::start(float current, float target, float duration) {
  from = current;
  to = target;
  seconds = duration;
  elapsed = 0.0f;
  running = true;
}

float Ease::advance(float dt) {
  if (!running) return to;
  elapsed += std::max(dt, 0.0f);
  // A duration of 0 ends here at once, before the division below.
  if (seconds <= 0.0f || elapsed >= seconds) {
    running = false;
    return to;
  }
  const double t = engine::ease(engine::TRANS_SINE, engine::EASE_IN_OUT, elapsed / seconds);
  return from + (to - from) * float(t);
}

void Zoom::request(float t) {
  // Wheel and pinch scale the target, not the eased distance, so quick notches add up: 2.78, 2.47,
  // 2.20.
  target = std::clamp(t, OrbitCamera::MIN_ZOOM, OrbitCamera::MAX_ZOOM);
  ease.start(distance, target, OrbitCamera::ZOOM_SECONDS);
}

void Zoom::pinch(float factor) { request(target / std::max(factor, 0.01f)); }

bool Zoom::advance(float dt) {
  if (!ease.running) return false;
  distance = ease.advance(dt);
  return true;
}

void Zoom::set(float d) {
  distance = target = std::clamp(d, OrbitCamera::MIN_ZOOM, OrbitCamera::MAX_ZOOM);
  // A running ease would overwrite the new distance at the next advance.
  ease.running = false;
}

void LookHistory::push(const engine::Value& look) {
  // Repeated pushes of one look would otherwise make undo seem to do nothing.
  if (!entries_.empty() && entries_.back() == look) return;
  entries_.push_back(look);
  while (entries_.size() > LIMIT) entries_.pop_front();
}

bool LookHistory::pop(engine::Value& out) {
  if (entries_.empty()) return false;
  out = std::move(entries_.back());
  entries_.pop_back();
  return true;
}

}  // namespace vellmar
