// The random stream's capture and strict restore, and the decimal texts behind it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/random/game_random_stream.hpp"
#include "framework/runtime/decimal_text.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::Value;

// Every text goes through both overloads of parse_decimal, since the ranges differ:
// 18446744073709551615 fits the unsigned one only, and -1 the signed one only.
TEST(DecimalText, AcceptsOnlyTheProgramsOwnForm) {
  struct Case {
    const char* text;
    bool ok_unsigned;
    bool ok_signed;
  } cases[] = {
      {"0", true, true},
      {"7", true, true},
      {"18446744073709551615", true, false},   // 2^64 - 1
      {"18446744073709551616", false, false},  // overflow
      {"99999999999999999999999", false, false},
      {"9223372036854775807", true, true},
      {"-9223372036854775808", false, true},
      {"-9223372036854775809", false, false},
      {"-1", false, true},
      {"007", false, false},
      {"-0", false, false},
      {"+7", false, false},
      {" 7", false, false},
      {"7 ", false, false},
      {"", false, false},
      {"1e3", false, false},
      {"0x10", false, false},
  };
  for (const auto& c : cases) {
    // No row holds 42, so a u that is still 42 after a refusal was left untouched.
    std::uint64_t u = 42;
    std::int64_t s = 42;
    EXPECT_EQ(parse_decimal(c.text, u), c.ok_unsigned) << c.text;
    EXPECT_EQ(parse_decimal(c.text, s), c.ok_signed) << c.text;
    if (!c.ok_unsigned) {
      EXPECT_EQ(u, 42u) << c.text;
    }
    if (c.ok_signed) {
      // Printing the number must give back the same text. A lenient parser would fail here, as 007
      // would come back as 7.
      EXPECT_EQ(std::to_string(s), c.text);
    }
  }
}

TEST(GameRandomStream, RestoredStreamRepeatsTheNumbersAfterTheCapture) {
  GameRandomStream a(-5);  // negative seeds are fine
  for (int i = 0; i < 10; ++i) a.integer(0, 100);
  Value captured = a.capture();
  ASSERT_TRUE(captured["seed"].is_string());
  // -5 wraps to 2^64 - 5. A double could not hold that value exactly, so the seed has to stay
  // text.
  EXPECT_EQ(captured["seed"], "18446744073709551611");
  std::vector<double> expected;
  // Odd steps draw a fraction and even steps an integer, so the replay covers both kinds of draw
  // in one mixed order.
  for (int i = 0; i < 20; ++i) expected.push_back(i % 2 ? a.fraction() : double(a.integer(-3, 3)));

  // The other seed makes sure that the restore replaces everything b started with.
  GameRandomStream b(99);
  ASSERT_EQ(b.restore(captured), Error::OK);
  EXPECT_EQ(b.capture(), captured);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(i % 2 ? b.fraction() : double(b.integer(-3, 3)), expected[i]) << i;
}

TEST(GameRandomStream, RestoreRefusesAnythingButExactTexts) {
  GameRandomStream s(1);
  s.integer(0, 9);
  const Value before = s.capture();
  const Value bad[] = {
      Value{{"seed", "007"}, {"state", "1"}},
      Value{{"seed", 7}, {"state", "1"}},
      Value{{"seed", "7"}, {"state", 1}},
      Value{{"seed", "7"}},
      Value{{"seed", "7"}, {"state", "18446744073709551616"}},
      Value{{"seed", "-1"}, {"state", "1"}},
      Value{{"seed", "7"}, {"state", " 1"}},
      Value::array({"7", "1"}),
      Value(),
  };
  for (const auto& b : bad) {
    EXPECT_EQ(s.restore(b), Error::ERR_INVALID_DATA) << b.dump();
    // Some rows have a good seed beside a bad state. Comparing the whole capture shows that the
    // seed is not taken over before the state is checked.
    EXPECT_EQ(s.capture(), before) << b.dump();
  }
  EXPECT_EQ(s.restore(Value{{"seed", "7"}, {"state", "1"}}), Error::OK);
  EXPECT_EQ(s.seed(), 7u);
  EXPECT_EQ(s.state(), 1u);
}

TEST(GameRandomStream, IntegersStayWithinBothBounds) {
  GameRandomStream s(3);
  bool lo = false, hi = false;
  // With five possible values, 2000 draws make it practically certain that both ends turn up.
  for (int i = 0; i < 2000; ++i) {
    auto n = s.integer(-2, 2);
    ASSERT_GE(n, -2);
    ASSERT_LE(n, 2);
    lo |= n == -2;
    hi |= n == 2;
    double f = s.fraction();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
  EXPECT_TRUE(lo && hi);
}

}  // namespace
}  // namespace framework
