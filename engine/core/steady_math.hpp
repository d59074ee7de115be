// Trigonometry that gives the same bits on every compiler and C library: the rules store angles
// and positions in saves and golden fights, and libm's sin, cos and atan2 may differ in the last
// bit between the desktop and the browser build. Accurate to a few units in the last place.
#pragma once

namespace engine {

double steady_sin(double x);
double steady_cos(double x);
// The angle of (x, y) from the x axis, in (−π, π], as std::atan2(y, x) answers it.
double steady_atan2(double y, double x);

}  // namespace engine
