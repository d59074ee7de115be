// Real or counted time for work spread over frames.
#include "engine/core/work_clock.hpp"

#include <atomic>
#include <chrono>

namespace engine {

namespace {

std::atomic<bool> counted{false};
std::atomic<std::int64_t> counted_us{0};

}  // namespace

std::int64_t work_clock_us() {
  if (counted) return counted_us += COUNTED_WORK_STEP_US;
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void count_work_clock() { counted = true; }

}  // namespace engine
