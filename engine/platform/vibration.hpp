// Vibration of a handheld device. The desktop and web back ends have no motor to drive, so the
// call does nothing there; a handheld back end gives it a body of its own.
#pragma once

namespace engine {

// Asks the device to vibrate for `milliseconds`; returns at once.
inline void vibrate(int milliseconds) { (void)milliseconds; }

}  // namespace engine
