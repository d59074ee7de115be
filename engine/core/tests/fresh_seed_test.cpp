// Seeds meant to differ between games come from entropy in play, and from one fixed sequence in a
// run that must repeat, so two such runs meet the same village.
#include "engine/core/fresh_seed.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
namespace {

// Two runs that repeat their seeds, one after the other in one process: 0 when they drew alike.
int two_repeating_runs() {
  engine::repeat_fresh_seeds();
  const std::uint64_t a = engine::fresh_seed();
  const std::uint64_t b = engine::fresh_seed();
  engine::repeat_fresh_seeds();
  const std::uint64_t a2 = engine::fresh_seed();
  const std::uint64_t b2 = engine::fresh_seed();
  return a == a2 && b == b2 && a != b ? 0 : 1;
}

}  // namespace
#endif

TEST(FreshSeed, EntropyInPlayTheSameSequenceInEveryRepeatingRun) {
  EXPECT_NE(engine::fresh_seed(), engine::fresh_seed());
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "no child processes in the browser build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(two_repeating_runs()),
              ::testing::ExitedWithCode(0), "");
#endif
}
