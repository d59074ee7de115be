// Work spread over frames measures its slices by real time, or in a counted run by a clock that
// moves a fixed step each read, so a slice holds the same work on any machine.
#include "engine/core/work_clock.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(WorkClock, RealUntilCountedThenAFixedStepEachRead) {
  const std::int64_t a = engine::work_clock_us();
  EXPECT_GE(engine::work_clock_us(), a);
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "no child processes in the browser build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine::count_work_clock();
        const std::int64_t first = engine::work_clock_us();
        const std::int64_t second = engine::work_clock_us();
        // A 4 ms slice read before and after each unit takes the same number of units each time.
        int units = 0;
        for (const std::int64_t start = engine::work_clock_us();
             engine::work_clock_us() - start < 4000;)
          ++units;
        std::exit(second - first == engine::COUNTED_WORK_STEP_US && units == 15 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}
