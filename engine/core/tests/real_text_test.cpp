// Shortest real text: one layout everywhere, and the portable digit search agrees with to_chars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/hash.hpp"
#include "engine/core/real_text.hpp"

// Checks the text of chosen doubles, then compares two digit searches over generated ones and
// reads each finished text back to the very same double. The fixed seed brings a failing value up
// again on the next run.
TEST(RealText, LayoutFollowsOneRule) {
  struct Case {
    double value;
    const char* text;
  };
  // Exponent form starts between 123456789012345680000 and 1e21 at the top, and between 0.000001
  // and 1e-7 at the bottom.
  const Case cases[] = {
      {0.1, "0.1"},           {-2.5, "-2.5"},       {1.0 / 3.0, "0.3333333333333333"},
      {1e21, "1e+21"},        {1.5e300, "1.5e+300"}, {123456789012345680000.0, "123456789012345680000"},
      {0.000001, "0.000001"}, {1e-7, "1e-7"},        {1.25e-8, "1.25e-8"},
      {5e-324, "5e-324"},     {100.0, "100"},        {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::shortest_real(c.value), c.text) << c.text;
}

TEST(RealText, PortableDigitsMatchTheFastPathAndReadBack) {
  engine::Rng rng(2024);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = (std::uint64_t(rng.next_u32()) << 32) | rng.next_u32();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // Random bits can also encode infinity, NaN or zero.
    if (!std::isfinite(v) || v == 0) continue;
    if (i % 3 == 1) v = rng.fraction() * std::pow(10.0, double(rng.range_int(-10, 10)));
    // The factor is the smallest double, so the product is a whole count of such units below 2^32.
    if (i % 3 == 2) v = double(rng.next_u32()) * 4.9406564584124654e-324;  // subnormals
    std::string d1, d2;
    int e1 = 0, e2 = 0;
    engine::shortest_digits_portable(v, d1, e1);
    engine::shortest_digits_fast(v, d2, e2);
    ASSERT_EQ(d1, d2) << v;
    ASSERT_EQ(e1, e2) << v;
    std::string text = engine::shortest_real(v);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}
