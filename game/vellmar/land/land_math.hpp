// Shaping helpers of the land's formulas: rounding half away from zero, smoothstep and lerp.
#pragma once

#include <cmath>

namespace vellmar::land_math {

// Nearest integer, halves away from zero.
inline int rounded(double v) { return static_cast<int>(std::round(v)); }

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

// 0 below a, 1 above b, and s²(3 − 2s) for s = (t − a) / (b − a) between.
inline double smoothstep(double a, double b, double t) {
  if (t <= a) return 0.0;
  if (t >= b) return 1.0;
  const double s = (t - a) / (b - a);
  return s * s * (3.0 - 2.0 * s);
}

// Floor division and non-negative remainder.
inline int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
inline int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

}  // namespace vellmar::land_math
