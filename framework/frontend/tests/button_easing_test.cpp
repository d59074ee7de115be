// The sampled easing tables of the button motions.
#include "framework/frontend/button_easing.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace framework {
namespace {

// Checks the easing tables against the curves they sample, then the interpolation between samples.
// A table has 33 entries: entry i holds the curve at i / 32, rounded to seven decimals. The fixed
// numbers in the cases pin three entries independently of the formulas.
TEST(ButtonEasingTest, TablesMatchTheirCurvesToSevenDecimals) {
  struct Case {
    const char* name;
    const Curves::Table& table;
    double (*f)(double);
    double at1, at16, at31;
  };
  const Case cases[] = {
      {"LIFT", Curves::LIFT, [](double t) { return 1 - std::pow(1 - t, 3); }, 0.0908508, 0.875,
       0.9999695},
      {"PRESS", Curves::PRESS,
       [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }, 0.0019531, 0.5,
       0.9980469},
      {"REST", Curves::REST, [](double t) { return 1 - (1 - t) * (1 - t); }, 0.0615234, 0.75,
       0.9990234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table.front(), 0.0);
    EXPECT_EQ(c.table.back(), 1.0);
    EXPECT_DOUBLE_EQ(c.table[1], c.at1);
    EXPECT_DOUBLE_EQ(c.table[16], c.at16);
    EXPECT_DOUBLE_EQ(c.table[31], c.at31);
    for (int i = 0; i <= 32; ++i) {
      const double exact = c.f(i / 32.0);
      // For REST at i = 1 the curve gives 1 - (31/32)² = 0.0615234375, which rounds to the
      // 0.0615234 listed above.
      EXPECT_DOUBLE_EQ(c.table[i], std::round(exact * 1e7) / 1e7) << i;
    }
  }
}

TEST(ButtonEasingTest, SamplingInterpolatesBetweenEntries) {
  EXPECT_EQ(Curves::sample(Curves::LIFT, 0.0), 0.0);
  EXPECT_EQ(Curves::sample(Curves::LIFT, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(Curves::sample(Curves::LIFT, 0.5), 0.875);
  // Halfway between samples 1 and 2.
  EXPECT_DOUBLE_EQ(Curves::sample(Curves::REST, 1.5 / 32), (Curves::REST[1] + Curves::REST[2]) / 2);
  // Positions outside 0 to 1 give the end values instead of reading past the table.
  EXPECT_EQ(Curves::sample(Curves::PRESS, 2.0), 1.0);
  EXPECT_EQ(Curves::sample(Curves::PRESS, -1.0), 0.0);
}

}  // namespace
}  // namespace framework
