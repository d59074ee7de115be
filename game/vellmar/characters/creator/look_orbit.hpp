// The look screens' stage motion, kept apart from drawing so it can be checked: the turntable's
// exact exponential spin, the zoom ease, the camera rule that frames body or face, the display
// pose's fade, and the creator's undo history.
#pragma once

#include <cstddef>
#include <deque>
#include <numbers>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"

namespace vellmar {

inline constexpr float DEGREES = std::numbers::pi_v<float> / 180.0f;

struct Turntable {
  static constexpr float MAX_YAW_SPEED = 310.0f * DEGREES;  // radians a second
  static constexpr float DRAG_RESPONSE = 38.0f, STOP_RESPONSE = 40.0f;
  static constexpr float MAX_STEP = 0.08f, STOP_BELOW = 0.002f;
  static constexpr float POINTER_GAIN = -10.8f;  // per screen height a second

  float yaw = 0.13f;
  float velocity = 0.0f;  // radians a second
  float gathered = 0.0f;  // horizontal pointer pixels since the last step
  int button_turn = 0;    // -1, 0, +1
  float button_speed = 90.0f * DEGREES;
  bool dragging = false;

  // Something still drives or carries the turn.
  bool moving() const { return gathered != 0.0f || button_turn != 0 || velocity != 0.0f; }
  // One frame: false (nothing done) for a step of 0 or less or when nothing moves.
  bool step(float frame_seconds, float view_height);
  // Everything stops at once (a new press, or the window losing focus).
  void stop();
};

// The camera rule: how close the view is, what it aims at and how much it sees.
struct OrbitFrame {
  engine::Vec3 aim, position;
  float size = 1.0f;  // orthographic height
};
struct OrbitCamera {
  static constexpr float PITCH = 0.075f, EYE_DISTANCE = 4.5f;
  static constexpr float FAR = 2.78f, NEAR = 1.16f;  // distances of full body and full face
  static constexpr float MIN_ZOOM = 1.02f, MAX_ZOOM = 3.4f, ZOOM_SECONDS = 0.25f;
  static constexpr float BODY_VIEW = 2.78f, FACE_VIEW = 1.34f, EXPRESSION_VIEW = 1.38f;
  // 0 at the full body (distance 2.78 or more) to 1 at the face (1.16 or less).
  static float closeness(float distance);
  static OrbitFrame frame(float yaw, float distance);
};

// A value eased (sine, in and out) from where it is to a target over a fixed time.
struct Ease {
  float from = 0.0f, to = 0.0f, seconds = 0.0f, elapsed = 0.0f;
  bool running = false;
  void start(float current, float target, float duration);
  // Advances; answers the value now (the target once done).
  float advance(float dt);
};

// The zoom: its target kept in range, the distance eased toward it.
struct Zoom {
  float distance = OrbitCamera::FAR, target = OrbitCamera::FAR;
  Ease ease;
  void request(float target);
  void wheel(bool up) { request(target * (up ? 0.89f : 1.12f)); }
  void pinch(float factor);
  // Advances the ease; true while the distance changed.
  bool advance(float dt);
  // Jumps there with no ease.
  void set(float d);
};

// The creator's undo: deep copies of looks, newest last, at most LIMIT.
class LookHistory {
 public:
  static constexpr std::size_t LIMIT = 32;
  // Keeps a copy unless the newest entry already equals it.
  void push(const engine::Value& look);
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  // The newest entry, removed (none when empty: the caller does nothing).
  bool pop(engine::Value& out);
  void clear() { entries_.clear(); }

 private:
  std::deque<engine::Value> entries_;
};

}  // namespace vellmar
