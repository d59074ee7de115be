// The day record's number texts and the daily rolls made without building the hashed list.
#include "game/vellmar/expedition/survey_keys.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"

namespace vellmar {
namespace {

using engine::Value;

TEST(SurveyKeys, RollsHashTheSameListAsTheStableHash) {
  const std::int64_t big = 9007199254740991LL;
  EXPECT_EQ(SurveyKeys::roll({4242, 3, 17}, "lanes"),
            engine::stable_hash_of({Value(4242), Value(3), Value(17), Value("lanes")}));
  EXPECT_EQ(SurveyKeys::roll({-5, 0, big}, "east chest"),
            engine::stable_hash_of({Value(-5), Value(0), Value(big), Value("east chest")}));
  EXPECT_EQ(SurveyKeys::roll({}, "valley"), engine::stable_hash_of({Value("valley")}));
  // Beyond the safe range and with a quote in the tag the general path gives the same answer.
  EXPECT_EQ(SurveyKeys::roll({big + 2}, "a\"b"),
            engine::stable_hash_of({Value(big + 2), Value("a\"b")}));
}

TEST(SurveyKeys, OnlyTheWrittenFormOfANumberReadsAsOne) {
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {{"7", 7},
               {"120", 120},
               {"0", 0},
               {"-28", -28},
               {"07", std::nullopt},
               {"+7", std::nullopt},
               {"-0", std::nullopt},
               {"", std::nullopt},
               {"7a", std::nullopt},
               {" 7", std::nullopt},
               {"1e3", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(SurveyKeys::number(c.text), c.value) << c.text;
  EXPECT_EQ(SurveyKeys::parts("7/-3/12").size(), 3u);
  EXPECT_EQ(SurveyKeys::parts("7").size(), 1u);
  EXPECT_TRUE(SurveyKeys::whole(Value(4.0)));
  EXPECT_FALSE(SurveyKeys::whole(Value(4.5)));
  EXPECT_FALSE(SurveyKeys::whole(Value(9007199254740992.0)));
}

}  // namespace
}  // namespace vellmar
