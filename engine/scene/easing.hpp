// Easing curves for tweens and for any code that shapes a 0..1 progress.
#pragma once

namespace engine {

enum TransitionType { TRANS_LINEAR, TRANS_SINE, TRANS_QUAD, TRANS_CUBIC };
enum EaseType { EASE_IN, EASE_OUT, EASE_IN_OUT, EASE_OUT_IN };

// The curve's value at progress t (clamped to 0..1); 0 at t = 0 and exactly 1 at t = 1.
double ease(TransitionType trans, EaseType type, double t);

}  // namespace engine
