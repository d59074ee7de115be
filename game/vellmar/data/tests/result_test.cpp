// Result: messages built from a translation key and arguments.
#include "game/vellmar/data/result.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"

namespace vellmar {
namespace {

// Checks how Result::message() fills a translation with its arguments, and that it does so from
// the fields and locale in force at each call. SetUp() selects zh_CN and registers the test keys
// before each test. The locale is shared by the whole program, so TearDown() puts zh_CN back after
// the test that switches to English.
class ResultMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::set_locale("zh_CN");
    engine::add_translation("zh_CN", "TEST_PERCENT", "完成 100%");
    engine::add_translation("zh_CN", "TEST_PAIR", "%s 换 %s");
    engine::add_translation("zh_CN", "TEST_COUNT", "还剩%d下，%02d时");
    engine::add_translation("en", "TEST_PAIR", "%s for %s");
  }
  void TearDown() override { engine::set_locale("zh_CN"); }
};

TEST_F(ResultMessage, Cases) {
  struct Case {
    Result result;
    const char* expected;
  };
  const Case cases[] = {
      {Result(true), ""},
      {Result(false, "", {"ignored"}), ""},
      {Result(true, "TEST_PERCENT"), "完成 100%"},  // no arguments: the percent sign stays
      {Result(false, "TEST_PAIR", {"木料", 3}), "木料 换 3"},
      {Result(true, "TEST_COUNT", {5, 7}), "还剩5下，07时"},
      {Result(false, "NO_SUCH_KEY"), "NO_SUCH_KEY"},
      {Result(false, "TEST_PAIR", {"only one"}), "only one 换 %s"},  // too few: the rest as written
      {Result(false, "TEST_COUNT", {1, 2, 3}), "还剩1下，02时"},     // extra arguments are ignored
  };
  // The key is printed on failure because the table has no other label for a row.
  for (const Case& c : cases) EXPECT_EQ(c.result.message(), c.expected) << c.result.key;
}

TEST_F(ResultMessage, FieldsAndLanguageChange) {
  Result r(false, "TEST_PAIR", {"a", "b"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.key, "TEST_PAIR");
  ASSERT_EQ(r.arguments.size(), 2u);
  // Changing a field after construction shows in the next message(), so no text is kept from the
  // constructor.
  r.arguments[0] = engine::FormatArg("仓房");
  EXPECT_EQ(r.message(), "仓房 换 b");
  engine::set_locale("en");
  EXPECT_EQ(r.message(), "仓房 for b");
  Result defaulted;
  EXPECT_FALSE(defaulted.ok);
  EXPECT_EQ(defaulted.message(), "");
}

}  // namespace
}  // namespace vellmar
