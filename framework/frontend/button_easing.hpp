// The three sampled easing curves of the button motions (33 samples, t = i / 32, 7 decimals).
#pragma once

#include <array>

namespace framework::Curves {

using Table = std::array<double, 33>;

// Cubic ease-out 1 - (1 - t)^3: the lift toward the hover state.
extern const Table LIFT;
// Quadratic ease-in-out: the sink toward the pressed state.
extern const Table PRESS;
// Quadratic ease-out 1 - (1 - t)^2: the settle back to rest.
extern const Table REST;

// The curve at t in [0, 1], linear between samples: a = 32 t, i = min(floor(a), 31).
double sample(const Table& curve, double t);

}  // namespace framework::Curves
