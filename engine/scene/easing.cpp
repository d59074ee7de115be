// The classic Penner easing curves: each "in" curve, its mirror "out", and their halves joined.
#include "engine/scene/easing.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

double ease_in(TransitionType trans, double t) {
  switch (trans) {
    case TRANS_LINEAR:
      return t;
    case TRANS_SINE:
      return 1.0 - std::cos(t * std::numbers::pi / 2.0);
    case TRANS_QUAD:
      return t * t;
    case TRANS_CUBIC:
      return t * t * t;
  }
  return t;
}

double ease_out(TransitionType trans, double t) { return 1.0 - ease_in(trans, 1.0 - t); }

}  // namespace

double ease(TransitionType trans, EaseType type, double t) {
  if (!(t > 0.0)) return 0.0;  // also catches NaN
  if (t >= 1.0) return 1.0;
  switch (type) {
    case EASE_IN:
      return ease_in(trans, t);
    case EASE_OUT:
      return ease_out(trans, t);
    case EASE_IN_OUT:
      return t < 0.5 ? ease_in(trans, 2.0 * t) / 2.0 : 0.5 + ease_out(trans, 2.0 * t - 1.0) / 2.0;
    case EASE_OUT_IN:
      return t < 0.5 ? ease_out(trans, 2.0 * t) / 2.0 : 0.5 + ease_in(trans, 2.0 * t - 1.0) / 2.0;
  }
  return t;
}

}  // namespace engine
