// Texts of configuration values: reals are written as std::to_chars writes them, on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/vellmar/generated/schema_read.hpp"

#if !defined(__EMSCRIPTEN__)
#include <charconv>
#endif

namespace vellmar::schema {
namespace {

// Checks that real_text() gives the same text as std::to_chars, first on a fixed table and then on
// random values. The random comparison needs <charconv> and is left out of Emscripten builds,
// where the table alone holds the format.
TEST(SchemaText, RealsAreShortestAndLaidOutLikeToChars) {
  struct Case {
    double value;
    const char* want;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {0.1, "0.1"},
      {100.0, "100"},
      {1e5, "1e+05"},
      {123456.0, "123456"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.0001, "1e-04"},
      {0.00012, "0.00012"},
      {1e-5, "1e-05"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.30000000000000004, "0.30000000000000004"},
      {2.0 / 3.0, "0.6666666666666666"},
      {3.4975415786960301e+17, "349754157869603008"},
      {1e20, "1e+20"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  // The shorter layout wins: 1e5 becomes "1e+05" because "100000" is one character longer. On a
  // tie the plain form is kept, as for 0.00012, where both take seven.
  for (const Case& c : cases) EXPECT_EQ(real_text(c.value), c.want) << c.want;
  EXPECT_EQ(integer_text(-9007199254740991LL), "-9007199254740991");
}

#if !defined(__EMSCRIPTEN__)
TEST(SchemaText, RandomRealsMatchToChars) {
  std::mt19937_64 rng(20261231);
  std::uniform_real_distribution<double> exponent(-30.0, 30.0);
  for (int i = 0; i < 20000; ++i) {
    double v = 0;
    if (i % 3 == 0) {
      v = std::pow(10.0, exponent(rng)) * (rng() % 2 ? 1 : -1);
    } else if (i % 3 == 1) {
      // The subtraction wraps in unsigned arithmetic and the cast brings the negative value back:
      // a remainder of 0 gives -1000000, hence -10000.00.
      v = double(std::int64_t(rng() % 2000001) - 1000000) / 100.0;
    } else {
      const std::uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
      // Random bits can form an infinity or a NaN; only finite values are compared here.
      if (!std::isfinite(v)) continue;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // std::to_chars writes no terminating zero, so r.ptr marks the end of the text.
    ASSERT_EQ(real_text(v), std::string(buf, r.ptr)) << "bits of the value: " << v;
  }
}
#endif

}  // namespace
}  // namespace vellmar::schema
