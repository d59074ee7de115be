// Range reduction and fixed polynomials in plain arithmetic (the build keeps contraction off), so
// every platform rounds every step the same way.
#include "engine/core/steady_math.hpp"

#include <cmath>

namespace engine {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double HALF_PI = 1.57079632679489661923;
// π/2 split so that k × the first part is exact for the k the rules meet.
constexpr double HALF_PI_HI = 1.57079632673412561417e+00;
constexpr double HALF_PI_LO = 6.07710050650619224932e-11;

// sin and cos of |r| ≤ π/4 by their Taylor series; the first left-out terms are below 1e-18.
double sin_small(double r) {
  const double r2 = r * r;
  double p = 1.0 / 355687428096000.0;     // 1/17!
  p = p * r2 - 1.0 / 1307674368000.0;      // 1/15!
  p = p * r2 + 1.0 / 6227020800.0;         // 1/13!
  p = p * r2 - 1.0 / 39916800.0;           // 1/11!
  p = p * r2 + 1.0 / 362880.0;             // 1/9!
  p = p * r2 - 1.0 / 5040.0;               // 1/7!
  p = p * r2 + 1.0 / 120.0;                // 1/5!
  p = p * r2 - 1.0 / 6.0;                  // 1/3!
  return r + r * r2 * p;
}

double cos_small(double r) {
  const double r2 = r * r;
  double p = 1.0 / 6402373705728000.0;    // 1/18!
  p = p * r2 - 1.0 / 20922789888000.0;     // 1/16!
  p = p * r2 + 1.0 / 87178291200.0;        // 1/14!
  p = p * r2 - 1.0 / 479001600.0;          // 1/12!
  p = p * r2 + 1.0 / 3628800.0;            // 1/10!
  p = p * r2 - 1.0 / 40320.0;              // 1/8!
  p = p * r2 + 1.0 / 720.0;                // 1/6!
  p = p * r2 - 1.0 / 24.0;                 // 1/4!
  p = p * r2 + 0.5;
  return 1.0 - r2 * p;
}

// The quadrant k and remainder r of x = k·π/2 + r.
double reduce(double x, long long* k) {
  const double q = std::nearbyint(x / HALF_PI);
  *k = static_cast<long long>(q);
  return (x - q * HALF_PI_HI) - q * HALF_PI_LO;
}

// atan of 0 ≤ t ≤ 1: above tan(π/12) the angle is taken from π/6 (tan π/6 = 1/√3), then the
// series over |u| ≤ tan(π/12), whose first left-out term is below 1e-15.
double atan_unit(double t) {
  constexpr double TAN_PI_12 = 0.26794919243112270647;
  constexpr double SQRT3 = 1.73205080756887729353;
  double base = 0.0;
  double u = t;
  if (t > TAN_PI_12) {
    base = PI / 6.0;
    u = (t * SQRT3 - 1.0) / (t + SQRT3);
  }
  const double u2 = u * u;
  // Horner over the odd terms: p = −1/3 + u²/5 − u⁴/7 + … ± u²⁰/23.
  double p = -1.0 / 23.0;
  for (int n = 21; n >= 3; n -= 2) p = ((n / 2) % 2 == 0 ? 1.0 : -1.0) / n + u2 * p;
  return base + u + u * u2 * p;
}

}  // namespace

double steady_sin(double x) {
  if (!std::isfinite(x)) return x - x;
  long long k = 0;
  const double r = reduce(x, &k);
  switch (((k % 4) + 4) % 4) {
    case 0: return sin_small(r);
    case 1: return cos_small(r);
    case 2: return -sin_small(r);
    default: return -cos_small(r);
  }
}

double steady_cos(double x) {
  if (!std::isfinite(x)) return x - x;
  long long k = 0;
  const double r = reduce(x, &k);
  switch (((k % 4) + 4) % 4) {
    case 0: return cos_small(r);
    case 1: return -sin_small(r);
    case 2: return -cos_small(r);
    default: return sin_small(r);
  }
}

double steady_atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (ax == 0.0 && ay == 0.0) return std::signbit(x) ? std::copysign(PI, y) : std::copysign(0.0, y);
  double a = ay <= ax ? atan_unit(ay / ax) : HALF_PI - atan_unit(ax / ay);
  if (std::signbit(x)) a = PI - a;
  return std::copysign(a, y);
}

}  // namespace engine
