// The clock that work spread over frames (a town built a slice a frame, the ground sampled row by
// row) measures its slices by.
#pragma once

#include <cstdint>

namespace engine {

// Microseconds: real time, or once counted a clock that moves one fixed step each time it is
// read, so a slice holds the same work on a busy machine as on an idle one.
std::int64_t work_clock_us();

// A run that counts its frames counts its work too: the same script then meets the same frames
// (a load behind a fan ending on one frame here and three later there would part two runs).
void count_work_clock();

// What one read of the counted clock takes.
inline constexpr std::int64_t COUNTED_WORK_STEP_US = 250;

}  // namespace engine
